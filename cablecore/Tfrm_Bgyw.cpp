#include "Tfrm_Bgyw.h"

#include "CableDb.h"
#include "CableFormParts.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TChangeOps.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TFrameSf.h"
#include "TSQLGenerator.h"
#include "TSubscriberRules.h"
#include "TTvDbgCombobox.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"
#include "TZqDezuYwAction.h"
#include "TZqSerGen.h"
#include "TZqTvTree.h"
#include "Tfrm_UserDj.h"
#include "UserLookup.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("提示");

QString PanelCaption(const QString& field)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("YH_NO"), QStringLiteral("用户编号：")},
        {QStringLiteral("YH_NAME"), QStringLiteral("用户名称：")},
        {QStringLiteral("BZDZ"), QStringLiteral("报装地址：")},
        {QStringLiteral("YHLB"), QStringLiteral("用户类别：")},
        {QStringLiteral("YX_DATE"), QStringLiteral("有效日期：")},
        {QStringLiteral("YXCS"), QStringLiteral("有效插数：")},
        {QStringLiteral("BT_JBR"), QStringLiteral("经 办 人：")},
        {QStringLiteral("BT_DATE"), QStringLiteral("报停日期：")},
        {QStringLiteral("BT_CS"), QStringLiteral("报停插数：")},
    };
    return captions.value(field, field);
}

QSpinBox* Outlets(QWidget* parent, const QString& name, int minimum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, TSubscriberRules::kMostOutlets);
    spin->setValue(1);
    return spin;
}

// A check of the dialog's fields. Its first column stands for the row's key, which a check
// passes over.
TSQLGenerator* NewCheck(QWidget* owner)
{
    auto* check = new TSQLGenerator(owner);
    check->SetControlOwner(owner);
    check->Columns().Add(QStringLiteral("KEY"), dtNumber, QString(), true);
    return check;
}

// A required field of the dialog's own check, named in its message by `label`.
void Require(TSQLGenerator* check, const QString& column, const QString& label)
{
    check->Columns().Add(column, dtString, label, false);
}

bool Checked(TSQLGenerator* check)
{
    check->ValuesRead = false;
    return check->CheckValue();
}

} // namespace

TfrmBgywBase::TfrmBgywBase(bool paid, const QString& numberName, QWidget* parent)
    : TZqForm_Jb(parent), m_paid(paid), m_check(NewCheck(this))
{
    m_user = new DataSet(&CableDb(), this);
    m_user->setObjectName(QStringLiteral("qrUser"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_dataPage = new QWidget(m_pages);
    m_dataPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* dataLayout = new QVBoxLayout(m_dataPage);
    m_rows = new QFormLayout;
    dataLayout->addLayout(m_rows);
    m_feePage = new QWidget(m_pages);
    m_feePage->setObjectName(QStringLiteral("TabSheet2"));
    m_pages->addWidget(m_dataPage);
    m_pages->addWidget(m_feePage);
    m_number = NamedEdit(m_dataPage, numberName);
    m_find = NamedButton(m_dataPage, QStringLiteral("btnFind"), QStringLiteral("查询[&F]"));
    m_number->hide();
    m_find->hide();
    if (paid) {
        m_prior = NamedButton(this, QStringLiteral("btnPrior"), QStringLiteral("上一步[&P]"));
        m_prior->setEnabled(false);
        connect(m_prior, &QPushButton::clicked, this, &TfrmBgywBase::Prior);
    }
    m_next = NamedButton(this, QStringLiteral("btnNext"),
                         paid ? QStringLiteral("下一步[&N]") : QStringLiteral("保存[&S]"));
    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(m_next, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Next(); }, this); });
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
    connect(m_find, &QPushButton::clicked, this, &TfrmBgywBase::PickUser);
    connect(m_number, &QLineEdit::returnPressed, this, &TfrmBgywBase::FindByNumber);
}

void TfrmBgywBase::AddUserPanel(const QString& title, const QStringList& fields)
{
    auto* group = new QGroupBox(title, m_dataPage);
    auto* rows = new QFormLayout(group);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(m_find);
    m_number->show();
    m_find->show();
    rows->addRow(QStringLiteral("用户编号："), numberRow);
    for (const QString& field : fields) {
        auto* value = new QLabel(group);
        value->setObjectName(QStringLiteral("lb") + field);
        rows->addRow(PanelCaption(field), value);
        m_panel.insert(field, value);
    }
    m_panelFields = fields;
    m_panelRows = rows;
    static_cast<QVBoxLayout*>(m_dataPage->layout())->insertWidget(0, group);
}

void TfrmBgywBase::Finish()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (m_prior)
        buttons->addWidget(m_prior);
    buttons->addWidget(m_next);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    FinishSetup();
}

QString TfrmBgywBase::Shown(const QString& field) const
{
    const QLabel* label = m_panel.value(field);
    return label ? label->text() : QString();
}

void TfrmBgywBase::ShowPanel(const std::function<QString(const QString&)>& value)
{
    for (const QString& field : m_panelFields)
        m_panel.value(field)->setText(value(field));
}

void TfrmBgywBase::FormShow()
{
    m_recordKey = DataEntity()->KeyValue.toLongLong();
    m_pages->setCurrentIndex(0);
    if (m_paid && !m_frame)
        m_frame = TFrameSf::FrameShow(m_feePage, faAdd);
}

QString TfrmBgywBase::UserText(const QString& field) const
{
    if (!m_user->Active() || m_user->IsEmpty() || m_user->Eof() || !m_user->HasField(field))
        return QString();
    return m_user->Value(field).toString();
}

void TfrmBgywBase::PickUser()
{
    GuardedSlot(
        [this] {
            TZqSerGen lookup;
            if (!lookup.ExectSerGen(m_user, QStringLiteral("有效户资料"), QStringLiteral("YHGL_ID"),
                                    TZqDezuYwAction::GetYxUserDataSql()))
                return;
            m_number->setText(UserText(QStringLiteral("YH_NO")));
            ShowPanel([this](const QString& f) { return UserText(f); });
            m_pickedUser = UserText(QStringLiteral("YHGL_ID")).toLongLong();
            Picked();
        },
        this);
}

void TfrmBgywBase::FindByNumber()
{
    GuardedSlot(
        [this] {
            const bool found = ReadUserOfNumber(m_number, m_user, this, [this] {
                // The subscriber picked before goes: the number box now names another one.
                m_pickedUser = 0;
                ShowPanel([this](const QString& f) { return UserText(f); });
            });
            if (!found)
                return;
            // Enter takes the subscriber shown as the pick does; the save checks its state.
            m_pickedUser = UserText(QStringLiteral("YHGL_ID")).toLongLong();
            Picked();
        },
        this);
}

void TfrmBgywBase::Prior()
{
    m_pages->setCurrentIndex(0);
    m_prior->setEnabled(false);
    m_next->setText(QStringLiteral("下一步[&N]"));
}

void TfrmBgywBase::Next()
{
    if (!m_paid || m_pages->currentIndex() == 1) {
        Save();
        return;
    }
    if (!DataPageDone())
        return;
    m_pages->setCurrentIndex(1);
    m_prior->setEnabled(true);
    m_next->setText(QStringLiteral("保存[&S]"));
    // The subscriber read again for the data page may hold another balance than the fee page
    // showed before.
    const QString changed = ReckonFee();
    if (!changed.isEmpty())
        Msg::Warn(changed, kHint, this);
}

QString TfrmBgywBase::ReckonFee()
{
    const TFrameSf::Shown before = m_frame->ShownMoney();
    InitFee();
    return TFrameSf::ChangesText(m_frame->ChangedSince(before));
}

bool TfrmBgywBase::Passes(const QString& refusal, QWidget* focus)
{
    if (refusal.isEmpty())
        return true;
    Msg::Warn(refusal, kHint, this);
    if (focus)
        focus->setFocus();
    return false;
}

bool TfrmBgywBase::SavePaid(const std::function<std::optional<TFeeSaveResult>(const TFeeSaveInput&)>& save,
                            qint64 user)
{
    const std::optional<TFeeSaveInput> fee = m_frame->SaveInput();
    if (!fee)
        return false;
    std::optional<TFeeSaveResult> saved;
    // The balance, state and amounts as stored now, and told, before the clerk saves again.
    if (!SaveThrough([&] { saved = save(*fee); }, [&] { return RefreshUser(user); }))
        return false;
    if (saved)
        m_frame->Saved(*saved);
    return true;
}

QString TfrmBgywBase::RefreshUser(qint64 user)
{
    QString changed;
    GuardedSlot(
        [&] {
            if (user <= 0)
                return;
            m_user->SetSQL(QStringLiteral("select * from V_DEZU_YW_YHGL where YHGL_ID=?"), {user});
            m_user->Open();
            ShowPanel([this](const QString& f) { return m_user->HasField(f) ? UserText(f) : Shown(f); });
            if (m_paid && m_pages->currentIndex() == 1)
                changed = ReckonFee();
        },
        this);
    return changed;
}

bool TfrmBgywBase::CheckUser(qint64 user)
{
    if (user > 0)
        return true;
    Msg::Warn(QStringLiteral("请选择正确的用户资料！"), kHint, this);
    if (m_number->isVisible() || m_pages->currentIndex() == 0)
        m_number->setFocus();
    return false;
}

// ---- suspension

Tfrm_Btgl::Tfrm_Btgl(QWidget* parent) : TfrmBgywBase(true, QStringLiteral("YH_NOW"), parent)
{
    QWidget* page = DataPage();
    page->setWindowTitle(QStringLiteral("报停情况"));
    AddUserPanel(QStringLiteral("用户资料"),
                 {QStringLiteral("YH_NAME"), QStringLiteral("BZDZ"), QStringLiteral("YHLB"),
                  QStringLiteral("YX_DATE"), QStringLiteral("YXCS")});
    BT_DATE = DateField(page, QStringLiteral("BT_DATEW"));
    BT_CS = Outlets(page, QStringLiteral("BT_CSW"), 1);
    BT_REMARK = PhraseMemo(page, QStringLiteral("BT_REMARKW"), QStringLiteral("报停说明用语"));
    BT_JBR = NamedEdit(page, QStringLiteral("BT_JBRW"), QString(), true);
    Rows()->addRow(QStringLiteral("报停日期："), BT_DATE);
    Rows()->addRow(QStringLiteral("报停插数："), BT_CS);
    Rows()->addRow(QStringLiteral("报停说明："), BT_REMARK);
    Rows()->addRow(QStringLiteral("经 办 人："), BT_JBR);
    Require(Check(), QStringLiteral("YH_NO"), QStringLiteral("用户"));
    Check()->SetAllControl();
    Finish();
}

void Tfrm_Btgl::FormShow()
{
    TfrmBgywBase::FormShow();
    if (FormAction() == raAdd) {
        BT_JBR->setText(CurrentOperatorName());
        BT_DATE->SetDate(QDate::currentDate());
    }
}

void Tfrm_Btgl::Picked()
{
    BT_DATE->setFocus();
}

bool Tfrm_Btgl::DataPageDone()
{
    return CheckUser(PickedUser()) && Passes(TChangeOps::SuspendRefusal(PickedUser(), BT_CS->value()), BT_CS);
}

void Tfrm_Btgl::InitFee()
{
    FeeFrame()->InitShow(QStringLiteral("报停"), QString::number(PickedUser()),
                         UserText(QStringLiteral("YHLB")), UserText(QStringLiteral("YH_NAME")),
                         UserText(QStringLiteral("YE")));
}

void Tfrm_Btgl::Save()
{
    if (!Checked(Check()) || !CheckUser(PickedUser()))
        return;
    const TChangeOps::Suspension value{
        RecordKey(), PickedUser(), BT_DATE->Date(), BT_CS->value(), BT_REMARK->toPlainText(), BT_JBR->text(),
        {}};
    SavePaid(
        [&](const TFeeSaveInput& fee) {
            TChangeOps::Suspension paid = value;
            paid.fee = fee;
            return TChangeOps::Suspend(paid);
        },
        value.user);
}

// ---- reopening

Tfrm_BtKtgl::Tfrm_BtKtgl(QWidget* parent) : TfrmBgywBase(true, QStringLiteral("YH_NOW"), parent)
{
    QWidget* page = DataPage();
    page->setWindowTitle(QStringLiteral("报停开通情况"));
    AddUserPanel(QStringLiteral("用户资料"), {QStringLiteral("YH_NAME"), QStringLiteral("BT_JBR"),
                                              QStringLiteral("BT_DATE"), QStringLiteral("BT_CS")});
    // The subscriber is the list row's: nothing to pick.
    NumberBox()->setReadOnly(true);
    FindButton()->hide();
    KT_DATE = DateField(page, QStringLiteral("KT_DATEW"));
    // Who asks for the reopening: the subscriber unless the clerk types another.
    KT_JBR = NamedEdit(page, QStringLiteral("KT_JBRW"));
    KT_CS = Outlets(page, QStringLiteral("KT_CSW"), 1);
    KT_REMARK = PhraseMemo(page, QStringLiteral("KT_REMARKW"), QStringLiteral("报停开通用语"));
    Rows()->addRow(QStringLiteral("申请日期："), KT_DATE);
    Rows()->addRow(QStringLiteral("申 请 人："), KT_JBR);
    Rows()->addRow(QStringLiteral("开通插数："), KT_CS);
    Rows()->addRow(QStringLiteral("附加说明："), KT_REMARK);
    Require(Check(), QStringLiteral("KT_JBR"), QStringLiteral("申请人"));
    Check()->SetAllControl();
    Finish();
}

QString Tfrm_BtKtgl::RowText(const QString& field) const
{
    DataSet* list = DataEntity() ? DataEntity()->ZqQuery() : nullptr;
    if (!list || !list->Active() || list->IsEmpty() || list->Eof() || !list->HasField(field))
        return QString();
    return list->Value(field).toString();
}

void Tfrm_BtKtgl::FormShow()
{
    TfrmBgywBase::FormShow();
    NumberBox()->setText(RowText(QStringLiteral("YH_NO")));
    ShowPanel([this](const QString& f) { return RowText(f); });
    KT_JBR->setText(RowText(QStringLiteral("YH_NAME")));
    KT_DATE->SetDate(QDate::currentDate());
    if (RowText(QStringLiteral("KT_CS")).isEmpty())
        KT_CS->setValue(1);
    const int suspended = RowText(QStringLiteral("BT_CS")).toInt();
    KT_CS->setMaximum(suspended > 0 ? suspended : TSubscriberRules::kMostOutlets);
}

bool Tfrm_BtKtgl::DataPageDone()
{
    // Read when the page opens: the subscriber as stored, not as the list showed him.
    RefreshUser(RowText(QStringLiteral("YHGL_ID")).toLongLong());
    return Passes(TChangeOps::ReopenRefusal(RecordKey()), KT_CS);
}

void Tfrm_BtKtgl::InitFee()
{
    FeeFrame()->InitShow(QStringLiteral("报停开通"), RowText(QStringLiteral("YHGL_ID")),
                         UserText(QStringLiteral("YHLB")), UserText(QStringLiteral("YH_NAME")),
                         UserText(QStringLiteral("YE")));
}

void Tfrm_BtKtgl::Save()
{
    if (!Checked(Check()))
        return;
    const TChangeOps::Reopening value{
        RecordKey(), KT_DATE->Date(), KT_CS->value(), KT_REMARK->toPlainText(), KT_JBR->text(), {}};
    SavePaid(
        [&](const TFeeSaveInput& fee) {
            TChangeOps::Reopening paid = value;
            paid.fee = fee;
            return TChangeOps::Reopen(paid).fee;
        },
        RowText(QStringLiteral("YHGL_ID")).toLongLong());
}

// ---- outlets

Tfrm_Zjzdgl::Tfrm_Zjzdgl(QWidget* parent) : TfrmBgywBase(true, QStringLiteral("YH_NOW"), parent)
{
    QWidget* page = DataPage();
    page->setWindowTitle(QStringLiteral("增减终端情况"));
    AddUserPanel(QStringLiteral("用户资料"),
                 {QStringLiteral("YH_NAME"), QStringLiteral("BZDZ"), QStringLiteral("YHLB"),
                  QStringLiteral("YX_DATE"), QStringLiteral("YXCS")});
    SQ_DATE = DateField(page, QStringLiteral("SQ_DATEW"));
    JBR = NamedEdit(page, QStringLiteral("JBRW"), QString(), true);
    SQR = NamedEdit(page, QStringLiteral("SQRW"));
    CS_NEW = Outlets(page, QStringLiteral("CS_NEWW"), 0);
    REMARK = PhraseMemo(page, QStringLiteral("REMARKW"), QStringLiteral("增减终端说明用语"));
    Rows()->addRow(QStringLiteral("申请日期："), SQ_DATE);
    Rows()->addRow(QStringLiteral("经办人："), JBR);
    Rows()->addRow(QStringLiteral("申 请 人："), SQR);
    Rows()->addRow(QStringLiteral("增减后插数："), CS_NEW);
    Rows()->addRow(QStringLiteral("附加说明："), REMARK);
    Require(Check(), QStringLiteral("SQR"), QStringLiteral("申请人"));
    Check()->SetAllControl();
    Finish();
}

void Tfrm_Zjzdgl::FormShow()
{
    TfrmBgywBase::FormShow();
    if (FormAction() == raAdd) {
        JBR->setText(CurrentOperatorName());
        SQ_DATE->SetDate(QDate::currentDate());
    }
}

void Tfrm_Zjzdgl::Picked()
{
    SQR->setText(UserText(QStringLiteral("YH_NAME")));
    CS_NEW->setValue(UserText(QStringLiteral("BZCS")).toInt());
    SQR->setFocus();
}

bool Tfrm_Zjzdgl::DataPageDone()
{
    return CheckUser(PickedUser()) && Passes(TChangeOps::UserRefusal(PickedUser()), NumberBox()) &&
           Checked(Check());
}

void Tfrm_Zjzdgl::InitFee()
{
    FeeFrame()->InitShow(QStringLiteral("增减终端"), QString::number(PickedUser()),
                         UserText(QStringLiteral("YHLB")), UserText(QStringLiteral("YH_NAME")),
                         UserText(QStringLiteral("YE")));
}

void Tfrm_Zjzdgl::Save()
{
    if (!Checked(Check()) || !CheckUser(PickedUser()))
        return;
    const TChangeOps::OutletChange value{RecordKey(), PickedUser(), SQ_DATE->Date(),       CS_NEW->value(),
                                         SQR->text(), JBR->text(),  REMARK->toPlainText(), {}};
    SavePaid(
        [&](const TFeeSaveInput& fee) {
            TChangeOps::OutletChange paid = value;
            paid.fee = fee;
            return TChangeOps::ChangeOutlets(paid);
        },
        value.user);
}

// ---- disconnection and cancellation

TfrmBgywEnd::TfrmBgywEnd(const QString& date, const QString& kind, const QString& kindLabel,
                         const QString& phrases, bool cancellation, QWidget* parent)
    : TfrmBgywBase(false, QStringLiteral("YH_NOW"), parent), m_cancellation(cancellation)
{
    QWidget* page = DataPage();
    AddUserPanel(QStringLiteral("用户资料"),
                 {QStringLiteral("YH_NAME"), QStringLiteral("BZDZ"), QStringLiteral("YHLB"),
                  QStringLiteral("YX_DATE"), QStringLiteral("YXCS")});
    DATE = DateField(page, date + QStringLiteral("W"));
    JBR = NamedEdit(page, QStringLiteral("JBRW"), QString(), true);
    SQR = NamedEdit(page, QStringLiteral("SQRW"));
    KIND = new QComboBox(page);
    KIND->setObjectName(kind + QStringLiteral("W"));
    ControlProps::SetHint(KIND, kindLabel);
    REMARK = PhraseMemo(page, QStringLiteral("REMARKW"), phrases);
    Rows()->addRow(QStringLiteral("申请日期："), DATE);
    Rows()->addRow(QStringLiteral("经 办 人："), JBR);
    Rows()->addRow(QStringLiteral("申 请 人："), SQR);
    Rows()->addRow(cancellation ? QStringLiteral("消户类型：") : QStringLiteral("断线类型："), KIND);
    Rows()->addRow(QStringLiteral("附加说明："), REMARK);
    Require(Check(), kind, kindLabel);
    Check()->SetAllControl();
    Finish();
}

void TfrmBgywEnd::FormShow()
{
    TfrmBgywBase::FormShow();
    KIND->setCurrentIndex(-1);
    if (FormAction() == raAdd) {
        JBR->setText(CurrentOperatorName());
        DATE->SetDate(QDate::currentDate());
    }
}

void TfrmBgywEnd::Picked()
{
    SQR->setFocus();
}

void TfrmBgywEnd::Save()
{
    if (!Checked(Check()) || !CheckUser(PickedUser()))
        return;
    const TChangeOps::EndOfService value{m_cancellation ? TChangeOps::EndKind::Cancellation
                                                        : TChangeOps::EndKind::Disconnection,
                                         RecordKey(),
                                         PickedUser(),
                                         DATE->Date(),
                                         KIND->currentText(),
                                         SQR->text(),
                                         JBR->text(),
                                         REMARK->toPlainText()};
    QStringList waiting;
    if (!SaveThrough([&] { waiting = TChangeOps::EndService(value); }) || waiting.isEmpty())
        return;
    // Said once the change is stored: what waits for approval will not be approved now.
    Msg::Info(QStringLiteral("%1已保存。该用户还有待审批的%2，用户已不是正常状态，这些资料不能再审批，"
                             "请核对后删除。")
                  .arg(m_cancellation ? QStringLiteral("消户") : QStringLiteral("断线"),
                       waiting.join(QStringLiteral("、"))),
              kHint);
}

Tfrm_Dxgl::Tfrm_Dxgl(QWidget* parent)
    : TfrmBgywEnd(QStringLiteral("DX_DATE"), QStringLiteral("DXLX"), QStringLiteral("断线类型"),
                  QStringLiteral("断线说明用语"), false, parent)
{}

Tfrm_Xhgl::Tfrm_Xhgl(QWidget* parent)
    : TfrmBgywEnd(QStringLiteral("SQ_DATE"), QStringLiteral("XHLX"), QStringLiteral("消户类型"),
                  QStringLiteral("消户说明用语"), true, parent)
{}

// ---- move and transfer

TfrmYhbgBase::TfrmYhbgBase(bool transfer, QWidget* parent)
    : TfrmBgywBase(true, QStringLiteral("YH_NO_OLDW"), parent), m_transfer(transfer),
      m_newCheck(NewCheck(this))
{
    QWidget* page = DataPage();
    AddUserPanel(QStringLiteral("旧用户资料"), {QStringLiteral("YH_NAME"), QStringLiteral("BZDZ"),
                                                QStringLiteral("YHLB"), QStringLiteral("YXCS")});
    SQR = NamedEdit(page, QStringLiteral("SQRW"));
    Rows()->addRow(QStringLiteral("申 请 人："), SQR);
    auto* group = new QGroupBox(transfer ? QStringLiteral("新用户资料") : QStringLiteral("新迁户资料"), page);
    auto* fieldsPage = new QWidget(group);
    m_fields = new TUserDjFields(fieldsPage, false);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(fieldsPage);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(group);
    if (!transfer) {
        // A move keeps the subscriber's name, category and identity card.
        auto* rows = qobject_cast<QFormLayout*>(fieldsPage->layout()->itemAt(0)->layout());
        for (QWidget* hidden :
             {static_cast<QWidget*>(m_fields->YH_NAME), static_cast<QWidget*>(m_fields->YHLB),
              static_cast<QWidget*>(m_fields->SFZHM)})
            rows->setRowVisible(hidden, false);
    }
    Require(m_newCheck, QStringLiteral("BZDZ"), QStringLiteral("报装地址"));
    Require(m_newCheck, QStringLiteral("YH_NAME"), QStringLiteral("用户名称"));
    m_newCheck->SetAllControl();
    Finish();
}

void TfrmYhbgBase::FormShow()
{
    TfrmBgywBase::FormShow();
    m_fields->Show(this);
    m_changeKey =
        CableDb().GetTbId(QStringLiteral("DEZU_YW_YHBGGL"), QStringLiteral("YHBGGL_ID")).toLongLong();
}

void TfrmYhbgBase::Picked()
{
    SQR->setText(UserText(QStringLiteral("YH_NAME")));
    const QString yhlb = UserText(QStringLiteral("YHLB"));
    if (m_fields->YHLB->findText(yhlb) < 0)
        m_fields->YHLB->addItem(yhlb);
    m_fields->YHLB->setCurrentText(yhlb);
    m_fields->BZCS->setValue(UserText(QStringLiteral("BZCS")).toInt());
    if (!m_transfer) {
        m_fields->YH_NAME->setText(UserText(QStringLiteral("YH_NAME")));
        m_fields->SFZHM->setText(UserText(QStringLiteral("SFZHM")));
    } else {
        // The house stays, and so does its area; its owner changes.
        m_fields->BZDZ->setText(UserText(QStringLiteral("BZDZ")));
        ShowArea(UserText(QStringLiteral("QYID_YHGL")).toLongLong());
    }
    SQR->setFocus();
}

void TfrmYhbgBase::ShowArea(qint64 area)
{
    const auto find = [this, area]() -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(m_fields->AreaTree); *it; ++it) {
            if (TZqTree::NodeId(*it) == area)
                return *it;
        }
        return nullptr;
    };
    QTreeWidgetItem* node = area > 0 ? find() : nullptr;
    if (!node && area > 0) {
        m_fields->Tree->GetTreeData();
        node = find();
    }
    // As a pick in the drop-down: the node chosen, its full path shown. An area no longer in
    // the tree leaves none chosen, for the clerk to pick.
    m_fields->AreaTree->setCurrentItem(node);
    m_fields->Area->setText(node ? TTvDbgCombobox::NodeText(node, m_fields->Area->ZqTvReadFullPath(),
                                                            m_fields->Area->ZqTvComtString())
                                 : QString());
    m_fields->areaId = node ? area : 0;
}

bool TfrmYhbgBase::DataPageDone()
{
    // Everything the data page holds is checked before any money is counted.
    if (!Checked(m_newCheck))
        return false;
    if (m_fields->areaId <= 0) {
        Msg::Warn(QStringLiteral("请选择正确的所属区域！"), kHint, this);
        m_fields->Area->setFocus();
        return false;
    }
    if (!CheckUser(PickedUser()))
        return false;
    const qint64 old = PickedUser();
    if (!Passes(TChangeOps::UserRefusal(old), NumberBox()))
        return false;
    return Passes(TChangeOps::OwnerChangeRefusal(Value().kind, old, m_fields->BZDZ->text()), m_fields->BZDZ);
}

void TfrmYhbgBase::InitFee()
{
    // The fees belong to the new subscriber, which takes over the old one's balance.
    const QString name = m_transfer ? m_fields->YH_NAME->text() : UserText(QStringLiteral("YH_NAME"));
    FeeFrame()->InitShow(m_transfer ? QStringLiteral("过户") : QStringLiteral("迁户"),
                         QString::number(m_fields->userId), m_fields->YHLB->currentText(), name,
                         UserText(QStringLiteral("YE")));
}

TChangeOps::OwnerChange TfrmYhbgBase::Value() const
{
    TChangeOps::OwnerChange value;
    value.kind = m_transfer ? TChangeOps::OwnerKind::Transfer : TChangeOps::OwnerKind::Move;
    value.changeKey = m_changeKey;
    value.oldUser = PickedUser();
    value.newUser = m_fields->userId;
    value.numberFlag = DataEntity()->NumberFlag;
    value.name = m_fields->YH_NAME->text();
    value.category = m_fields->YHLB->currentText();
    value.identityCard = m_fields->SFZHM->text();
    value.address = m_fields->BZDZ->text();
    value.phone = m_fields->LXDH->text();
    value.outlets = m_fields->BZCS->value();
    value.area = m_fields->areaId;
    value.date = m_fields->BZ_DATE->Date();
    value.remark = m_fields->REMARK->toPlainText();
    value.applicant = SQR->text();
    value.clerk = m_fields->JBR->text();
    return value;
}

void TfrmYhbgBase::Save()
{
    if (!DataPageDone())
        return;
    const TChangeOps::OwnerChange value = Value();
    const QString shown = m_fields->YH_NO->text();
    QString number;
    if (!SavePaid(
            [&](const TFeeSaveInput& fee) {
                TChangeOps::OwnerChange paid = value;
                paid.fee = fee;
                const TChangeOps::OwnerChangeResult done = TChangeOps::ChangeOwner(paid);
                number = done.newNumber;
                return done.fee;
            },
            value.oldUser))
        return;
    m_fields->YH_NO->setText(number);
    TellStoredNumber(shown, number, this);
}

Tfrm_Qhgl::Tfrm_Qhgl(QWidget* parent) : TfrmYhbgBase(false, parent) {}

Tfrm_Ghgl::Tfrm_Ghgl(QWidget* parent) : TfrmYhbgBase(true, parent) {}
