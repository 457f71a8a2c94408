/*
 * Builds the subscriber fields once in TUserDjFields and shares them between Tfrm_UserDj (a new
 * subscriber, with installation fees on a second page) and Tfrm_UserOld (a legacy subscriber on
 * one page, with an editable date and no fee frame). Each form calls Show from FormShow. On save,
 * each form runs CheckValue (the TSQLGenerator column check) and CheckRequired
 * (TRegistration::Check), builds a TRegistrationInput with Input, and adds its own part: the
 * discount picked, or the legacy flag. Register then attaches the fee frame's save input when a
 * frame is given and runs TRegistration::Register through SaveThrough. On success it puts the
 * stored number and key in place of the ones shown.
 */
#include "Tfrm_UserDj.h"

#include "CableDb.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TCableStates.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TFrameSf.h"
#include "TOpsCheck.h"
#include "TRefusal.h"
#include "TSQLGenerator.h"
#include "TSubscriberRules.h"
#include "TTvDbgCombobox.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"
#include "TZqDezuApp.h"
#include "TZqSerGen.h"
#include "TZqTvTree.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kHint = QStringLiteral("提示");

} // namespace

// The fields object is parented to the page and the generator to the fields object, so both go
// with the page.
TUserDjFields::TUserDjFields(QWidget* page, bool dateEditable)
    : QObject(page), m_check(new TSQLGenerator(this))
{
    YH_NO = NamedEdit(page, QStringLiteral("YH_NOW"), QString(), true);
    YH_NAME = NamedEdit(page, QStringLiteral("YH_NAMEW"));
    BZ_DATE = new TZqDateEdit(page);
    BZ_DATE->setObjectName(QStringLiteral("BZ_DATEW"));
    // The new-subscriber dialog passes false and the legacy dialog passes true, so only a legacy
    // registration can change its date.
    BZ_DATE->setEnabled(dateEditable);
    Area = new TTvDbgCombobox(page);
    Area->setObjectName(QStringLiteral("cbArea"));
    Area->SetZqResultType(TTvDbgCombobox::TreeView);
    Area->SetZqTvReadFullPath(true);
    // Because the edit is read-only, only a choice in the drop-down changes its text and so
    // triggers AreaChosen.
    Area->setReadOnly(true);
    AreaTree = new QTreeWidget(page);
    AreaTree->setObjectName(QStringLiteral("TvArea"));
    AreaTree->setHeaderHidden(true);
    // The tree stays hidden in the layout; the drop-down shows it when opened.
    AreaTree->hide();
    Area->SetZqTreeView(AreaTree);
    SFZHM = NamedEdit(page, QStringLiteral("SFZHMW"));
    YHLB = new QComboBox(page);
    YHLB->setObjectName(QStringLiteral("YHLBW"));
    LXDH = NamedEdit(page, QStringLiteral("LXDHW"));
    BZDZ = NamedEdit(page, QStringLiteral("BZDZW"));
    BZCS = new QSpinBox(page);
    BZCS->setObjectName(QStringLiteral("BZCSW"));
    // The outlet count stays between 1 and TSubscriberRules::kMostOutlets and starts at 1.
    BZCS->setRange(1, TSubscriberRules::kMostOutlets);
    BZCS->setValue(1);
    REMARK = new TCommonWordMemo(page);
    REMARK->setObjectName(QStringLiteral("REMARKW"));
    ControlProps::SetHint(REMARK, QStringLiteral("用户登记说明用语"));
    JBR = NamedEdit(page, QStringLiteral("JBRw"), QString(), true);
    Tree = new TZqTvTree(this);
    Tree->SetZqTvTreeType(QStringLiteral("AREA"));
    // The area tree object fills AreaTree with the nodes of type "AREA".
    Tree->SetZqTvTmp(AreaTree);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户编号："), YH_NO);
    form->addRow(QStringLiteral("用户名称："), YH_NAME);
    form->addRow(QStringLiteral("报装日期："), BZ_DATE);
    form->addRow(QStringLiteral("所属区域："), Area);
    form->addRow(QStringLiteral("身 份 证："), SFZHM);
    form->addRow(QStringLiteral("用户类别："), YHLB);
    form->addRow(QStringLiteral("联系电话："), LXDH);
    form->addRow(QStringLiteral("报装地址："), BZDZ);
    form->addRow(QStringLiteral("报装插数："), BZCS);
    form->addRow(QStringLiteral("附加说明："), REMARK);
    form->addRow(QStringLiteral("经办人："), JBR);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);

    m_check->SetControlOwner(page);
    m_check->Columns().Add(QStringLiteral("YHGL_ID"), dtNumber, QStringLiteral("用户"), true);
    m_check->Columns().Add(QStringLiteral("YH_NAME"), dtString, QStringLiteral("用户名称"), true);
    m_check->Columns().Add(QStringLiteral("BZDZ"), dtString, QStringLiteral("报装地址"), true);
    m_check->Columns().Add(QStringLiteral("YHLB"), dtString, QStringLiteral("用户类别"), true);
    m_check->SetAllControl();

    // The drop-down writes the picked node's path into its text; the edit is read-only, so
    // nothing else changes it.
    connect(Area, &QLineEdit::textChanged, this, &TUserDjFields::AreaChosen);
    // The tree data is read again each time the drop-down is about to show the tree.
    connect(Area, &TTvDbgCombobox::OnShowTree, this, [this] {
        Tree->GetTreeData();
        AreaTree->expandToDepth(0); // the areas under each root are what is chosen from
    });
}

void TUserDjFields::Show(TZqForm_Jb* form)
{
    TZq_DataEntity_Jb* entity = form->DataEntity();
    Area->ResetTreeView();
    // A blank or non-numeric key gives 0.
    userId = entity->KeyValue.trimmed().toLongLong();
    entity->SetEdit(YH_NO);
    // The chosen category is kept across shows: the list is refilled from DEZU_JB_YHLBGL, and the
    // earlier text is chosen again. On the first show it defaults to "一般户". When the text is not
    // in the list, the combobox keeps the first item that QComboBox selects on filling.
    const QString current = YHLB->currentText();
    YHLB->clear();
    YHLB->addItems(
        CableDb().GetDbFileValueToItems(QStringLiteral("DEZU_JB_YHLBGL"), QStringLiteral("YHLB"), QString()));
    const QString wanted = current.isEmpty() ? QStringLiteral("一般户") : current;
    if (YHLB->findText(wanted) >= 0)
        YHLB->setCurrentIndex(YHLB->findText(wanted));
    // The clerk and date are filled in only when the form adds.
    if (form->FormAction() == raAdd) {
        JBR->setText(CurrentOperatorName());
        BZ_DATE->SetDate(QDate::currentDate());
    }
}

void TUserDjFields::AreaChosen()
{
    // The key comes from the node chosen in the tree. An address already typed is never
    // overwritten; only an empty one takes the area's path.
    areaId = Tree->GetTvId().trimmed().toLongLong();
    if (BZDZ->text().trimmed().isEmpty())
        BZDZ->setText(Area->text());
}

TRegistrationInput TUserDjFields::Input() const
{
    TRegistrationInput input;
    input.userId = userId;
    input.name = YH_NAME->text();
    input.address = BZDZ->text();
    input.areaId = areaId;
    // An unchecked date gives a null QDate.
    input.date = BZ_DATE->Checked() ? BZ_DATE->Date() : QDate();
    input.idCard = SFZHM->text();
    input.category = YHLB->currentText();
    input.phone = LXDH->text();
    input.outlets = BZCS->value();
    input.remark = REMARK->toPlainText();
    input.clerk = JBR->text();
    return input;
}

bool TUserDjFields::CheckRequired() const
{
    try {
        // TRegistration::Check signals a refusal by throwing TRefusal. The focus then goes to the
        // likely missing field. For example, with the name empty and the area 0, the focus goes to
        // the name, because the area branch needs a name. With the name given and the area 0, it
        // goes to the area; otherwise it goes to the address.
        TRegistration::Check(Input());
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), kHint);
        if (Input().areaId <= 0 && !Input().name.trimmed().isEmpty())
            Area->setFocus();
        else if (Input().name.trimmed().isEmpty())
            YH_NAME->setFocus();
        else
            BZDZ->setFocus();
        return false;
    }
    return true;
}

bool TUserDjFields::Register(TZqForm_Jb* form, TRegistrationInput input, TFrameSf* frame)
{
    // The number flag comes from the form's data entity, not from the fields.
    input.numberFlag = form->DataEntity()->NumberFlag;
    if (frame) {
        std::optional<TFeeSaveInput> fee = frame->SaveInput();
        // When the frame has no save input, nothing is registered.
        if (!fee)
            return false;
        input.fee = fee;
    }
    // The number shown is kept so it can be compared with the one stored.
    const QString shown = YH_NO->text();
    TRegistered done;
    // When SaveThrough fails, the number, key and frame are left as they were.
    if (!form->SaveThrough([&] { done = TRegistration::Register(input); }))
        return false;
    YH_NO->setText(done.number);
    TellStoredNumber(shown, done.number, form);
    userId = done.userId;
    // The entity's key becomes the stored one, so a later Show reads the stored subscriber's key.
    form->DataEntity()->KeyValue = QString::number(done.userId);
    // The frame is told of the fee save only when it has a frame and the registration returned a
    // fee result.
    if (frame && done.fee)
        frame->Saved(*done.fee);
    return true;
}

bool TUserDjFields::CheckValue()
{
    m_check->ValuesRead = false;
    return m_check->CheckValue();
}

Tfrm_UserDj::Tfrm_UserDj(QWidget* parent) : TZqForm_Jb(parent)
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto* userPage = new QWidget(m_pages);
    // False: the new registration's date is not editable.
    m_fields = new TUserDjFields(userPage, false);
    m_feePage = new QWidget(m_pages);
    m_feePage->setObjectName(QStringLiteral("TabSheet2"));
    m_feePage->setWindowTitle(QStringLiteral("收费项目"));
    m_pages->addWidget(userPage);
    m_pages->addWidget(m_feePage);

    m_prior = NamedButton(this, QStringLiteral("btnPrior"), QStringLiteral("上一步[&P]"));
    m_prior->setEnabled(false);
    m_next = NamedButton(this, QStringLiteral("btnNext"), QStringLiteral("下一步[&N]"));
    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    m_discount = NamedButton(this, QStringLiteral("btnYhui"), QStringLiteral("启用优惠"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_discount);
    buttons->addStretch();
    buttons->addWidget(m_prior);
    buttons->addWidget(m_next);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(m_prior, &QPushButton::clicked, this, &Tfrm_UserDj::Prior);
    connect(m_next, &QPushButton::clicked, this, &Tfrm_UserDj::Next);
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
    connect(m_discount, &QPushButton::clicked, this, &Tfrm_UserDj::PickDiscount);
    FinishSetup();
}

Tfrm_UserDj::~Tfrm_UserDj() = default;

void Tfrm_UserDj::FormShow()
{
    m_fields->Show(this);
    m_pages->setCurrentIndex(0);
    // The fee frame is created on the first show only and reused afterwards.
    if (!m_frame)
        m_frame = TFrameSf::FrameShow(m_feePage, faAdd);
}

void Tfrm_UserDj::Prior()
{
    m_pages->setCurrentIndex(0);
    m_prior->setEnabled(false);
    m_next->setText(QStringLiteral("下一步[&N]"));
}

void Tfrm_UserDj::Next()
{
    if (m_pages->currentIndex() == 1) {
        Save();
        return;
    }
    // Nothing is collected for a registration that could not be saved.
    if (!m_fields->CheckValue() || !m_fields->CheckRequired())
        return;
    // A non-empty text means the address is refused; the focus then goes to the address.
    const QString taken = TOpsCheck::AddressRefusal(m_fields->BZDZ->text());
    if (!taken.isEmpty()) {
        Msg::Warn(taken, kHint, this);
        m_fields->BZDZ->setFocus();
        return;
    }
    m_pages->setCurrentIndex(1);
    m_prior->setEnabled(true);
    m_next->setText(QStringLiteral("保存[&S]"));
    // A new subscriber has no balance yet.
    m_frame->InitShow(QStringLiteral("报装"), QString::number(m_fields->userId),
                      m_fields->YHLB->currentText(), m_fields->YH_NAME->text(), QStringLiteral("0"));
    // A category without a standard (a new one) gives an empty fee page: said, not left to be
    // found as a registration stored with nothing due.
    const QString noStandard = m_frame->NoStandardText();
    if (!noStandard.isEmpty())
        Msg::Warn(noStandard, kHint, this);
}

void Tfrm_UserDj::PickDiscount()
{
    try {
        std::unique_ptr<DataSet> query(CableDb().CreateDataSet());
        TZqSerGen lookup;
        // Only an approved discount that no subscriber has used yet is offered.
        if (!lookup.ExectSerGen(query.get(), QStringLiteral("优惠申请"), QStringLiteral("YHUIGL_ID"),
                                QStringLiteral("select * from DEZU_YW_YHUIGL where STATE=%1")
                                    .arg(int(TRecordState::Approved))))
            return;
        // The state of the row picked is checked again; on a refusal, the discount picked earlier
        // stays.
        const QString why = TRegistration::DiscountRefusal(
            static_cast<TRecordState>(query->Value(QStringLiteral("STATE")).toInt()));
        if (!why.isEmpty()) {
            Msg::Warn(why, kHint, this);
            return;
        }
        // Nothing in this dialog sets this back to 0; only picking another discount replaces it.
        m_discountId = query->Value(QStringLiteral("YHUIGL_ID")).toLongLong();
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
    }
}

void Tfrm_UserDj::Save()
{
    // The checks run again at save time, so the input is validated as the fields stand then.
    if (!m_fields->CheckValue() || !m_fields->CheckRequired())
        return;
    TRegistrationInput input = m_fields->Input();
    // 0 is passed when no discount was picked.
    input.discountId = m_discountId;
    m_fields->Register(this, input, m_frame);
}

Tfrm_UserOld::Tfrm_UserOld(QWidget* parent) : TZqForm_Jb(parent)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    page->setWindowTitle(QStringLiteral("基本信息"));
    // True: a legacy subscriber's date may be changed.
    m_fields = new TUserDjFields(page, true);
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &Tfrm_UserOld::Save);
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
    FinishSetup();
}

Tfrm_UserOld::~Tfrm_UserOld() = default;

void Tfrm_UserOld::FormShow()
{
    m_fields->Show(this);
}

void Tfrm_UserOld::Save()
{
    if (!m_fields->CheckValue() || !m_fields->CheckRequired())
        return;
    TRegistrationInput input = m_fields->Input();
    // No frame is passed, so no fee is attached to a legacy registration.
    input.legacy = true;
    m_fields->Register(this, input, nullptr);
}
