/*
 * Builds the other-business record dialogs from one base, parameterised by a TQtywRecords kind.
 * Each subclass constructor adds rows through the Add* helpers, which register a text getter in
 * m_texts or a date edit in m_dates. It declares its checks with Require, Amount or Count, and
 * then calls Finish, which binds the checks and adds the buttons. Kinds with a user column get a
 * subscriber box: picking by lookup or typing a number loads m_user and sets m_userId. Save checks
 * the fields, gathers a TQtywOps::Record from the registered getters and dates, runs
 * TQtywOps::Save through SaveThrough, and writes back the key, the number and the amount.
 */
#include "Tfrm_Qtyw.h"

#include "CableDb.h"
#include "CableFormParts.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "Money.h"
#include "TAmountCheck.h"
#include "TQtywOps.h"
#include "TZqCzy.h"
#include "TZqSerGen.h"
#include "UserLookup.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// m_rows is created without a parent and only put into the layout below the subscriber box. The
// record's key column is registered as an optional number.
TfrmQtywBase::TfrmQtywBase(TQtywRecords::Kind kind, QWidget* parent)
    : TZqForm_Jb(parent), m_kind(kind), m_rows(new QFormLayout), m_check(new TSQLGenerator(this))
{
    const TQtywRecords::Table& table = TQtywRecords::Of(kind);
    m_user = new DataSet(&CableDb(), this);
    m_user->setObjectName(QStringLiteral("qrUser"));
    m_check->SetControlOwner(this);
    m_check->Columns().Add(table.key, dtNumber, QString(), true);
    auto* layout = new QVBoxLayout(this);
    // The box exists only for kinds with a user column. Otherwise m_number and m_find stay null,
    // and HasUser is false.
    if (!table.userColumn.isEmpty()) {
        auto* group = new QGroupBox(QStringLiteral(" 用户资料 "), this);
        auto* rows = new QFormLayout(group);
        m_number = NamedEdit(group, QStringLiteral("YH_NOW"));
        m_find = NamedButton(group, QStringLiteral("btnFind"), QStringLiteral("查询[&F]"));
        auto* numberRow = new QHBoxLayout;
        numberRow->addWidget(m_number, 1);
        numberRow->addWidget(m_find);
        rows->addRow(QStringLiteral("用户编号："), numberRow);
        // The panel is keyed by view column, and ShowUser fills every label under its key.
        const std::pair<const char*, const char*> fields[] = {{"YH_NAME", "用户名称："},
                                                              {"BZDZ", "报装地址："},
                                                              {"YHLB", "用户类别："},
                                                              {"YXCS", "有效插数："}};
        for (const auto& [field, caption] : fields) {
            auto* value = new QLabel(group);
            value->setObjectName(QStringLiteral("lb") + QLatin1String(field));
            rows->addRow(QString::fromUtf8(caption), value);
            m_panel.insert(QLatin1String(field), value);
        }
        // A refund is measured against the balance: show it with the subscriber.
        if (kind == TQtywRecords::Tk) {
            auto* balance = new QLabel(group);
            balance->setObjectName(QStringLiteral("lbYE"));
            rows->addRow(QStringLiteral("余    额："), balance);
            m_panel.insert(QStringLiteral("YE"), balance);
        }
        layout->addWidget(group);
        // Both the lookup button and Enter in the number box can choose the subscriber.
        connect(m_find, &QPushButton::clicked, this, &TfrmQtywBase::PickUser);
        connect(m_number, &QLineEdit::returnPressed, this, &TfrmQtywBase::FindByNumber);
    }
    // Rows that subclasses add later go into m_rows, which already sits between the subscriber box
    // and the buttons.
    layout->addLayout(m_rows);
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(m_save, &QPushButton::clicked, this, &TfrmQtywBase::Save);
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
}

TfrmQtywBase::~TfrmQtywBase() = default;

QLineEdit* TfrmQtywBase::AddNumber(const QString& label, const QString& column)
{
    // Only one number edit is kept: a second call would replace m_bh. FormShow hands m_bh to
    // SetEdit, and Save writes the new number into it after an add.
    m_bh = AddEdit(label, column, true);
    m_texts.remove(column); // drawn by the save
    return m_bh;
}

QComboBox* TfrmQtywBase::AddList(const QString& label, const QString& column, const QString& list)
{
    // The hint names the option list. Since currentText is read, typed text is saved as well.
    QComboBox* combo = TypedCombo(this, column + QStringLiteral("W"));
    ControlProps::SetHint(combo, list);
    m_rows->addRow(label, combo);
    m_texts.insert(column, [combo] { return combo->currentText(); });
    return combo;
}

QLineEdit* TfrmQtywBase::AddEdit(const QString& label, const QString& column, bool readOnly)
{
    QLineEdit* edit = NamedEdit(this, column + QStringLiteral("W"), QString(), readOnly);
    m_rows->addRow(label, edit);
    // A read-only field is still saved: the clerk the dialog filled in.
    m_texts.insert(column, [edit] { return edit->text(); });
    // Remembered so that FormShow fills in the operator's name on add.
    if (column == QLatin1String("JBR"))
        m_jbr = edit;
    return edit;
}

TZqDateEdit* TfrmQtywBase::AddDate(const QString& label, const QString& column, bool editable)
{
    TZqDateEdit* date = DateField(this, column + QStringLiteral("W"), editable);
    // The check box is hidden, so every registered date always carries a value.
    date->SetShowCheckBox(false);
    m_rows->addRow(label, date);
    m_dates.insert(column, date);
    return date;
}

TCommonWordMemo* TfrmQtywBase::AddMemo(const QString& label, const QString& column, const QString& phrases)
{
    TCommonWordMemo* memo = PhraseMemo(this, column + QStringLiteral("W"), phrases);
    m_rows->addRow(label, memo);
    m_texts.insert(column, [memo] { return memo->toPlainText(); });
    return memo;
}

QCheckBox* TfrmQtywBase::AddCheck(const QString& text, const QString& column)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(column + QStringLiteral("W"));
    // Only one check box is kept: m_whf is overwritten. Its state reaches the save as
    // maintenanceFee, not through m_texts, so `column` only names the widget.
    m_rows->addRow(QString(), box);
    m_whf = box;
    return box;
}

void TfrmQtywBase::Require(const QString& column, const QString& label, bool number)
{
    // False as the last argument makes the field required. For example, Require("SQR", "申请人")
    // makes CheckValue fail on an empty applicant, naming 申请人.
    m_check->Columns().Add(column, number ? dtNumber : dtString, label, false);
}

void TfrmQtywBase::Amount(const QString& column, const QString& label)
{
    Require(column, label, true);
    // The column is also remembered, so Save can send the amount's raw text and write back the
    // amount returned.
    m_amount = {column, label};
}

void TfrmQtywBase::Count(const QString& column, const QString& label)
{
    // True as the last argument lets an empty count pass.
    m_check->Columns().Add(column, dtNumber, label, true);
}

void TfrmQtywBase::Finish()
{
    // SetAllControl runs only after every row exists. The cast relies on layout() being the
    // QVBoxLayout built in the constructor.
    m_check->SetAllControl();
    static_cast<QVBoxLayout*>(layout())->addLayout(ButtonRow({m_save, m_exit}));
    FinishSetup();
}

bool TfrmQtywBase::HasUser() const
{
    return !TQtywRecords::Of(m_kind).userColumn.isEmpty();
}

void TfrmQtywBase::FormShow()
{
    // On add, the operator and today's date are filled in, and no subscriber is loaded until one
    // is picked. On edit, the stored subscriber is reloaded by id.
    DataEntity()->SetEdit(m_bh);
    if (FormAction() == raAdd) {
        if (m_jbr)
            m_jbr->setText(CurrentOperatorName());
        for (TZqDateEdit* date : std::as_const(m_dates))
            date->SetDate(QDate::currentDate());
    } else if (HasUser()) {
        // The record's subscriber as the list row holds it.
        m_userId = DataEntity()->ZqQuery()->Value(TQtywRecords::Of(m_kind).userColumn).toLongLong();
        // The view is queried by the id taken from the list row, so the box shows the subscriber's
        // current data.
        m_user->SetSQL(QStringLiteral("select * from V_DEZU_YW_YHGL where YHGL_ID=?"), {m_userId});
        m_user->Open();
        m_number->setText(UserText(QStringLiteral("YH_NO")));
        ShowUser();
    }
}

QString TfrmQtywBase::UserText(const QString& field) const
{
    // Returns empty when m_user is closed, empty or lacks the field, so an absent YHGL_ID turns
    // into 0.
    if (!m_user->Active() || m_user->IsEmpty() || !m_user->HasField(field))
        return QString();
    return m_user->Value(field).toString();
}

void TfrmQtywBase::ShowUser()
{
    for (auto it = m_panel.cbegin(); it != m_panel.cend(); ++it)
        it.value()->setText(UserText(it.key()));
    // A balance label that was filled is rewritten in Money format. If its text does not parse,
    // the view's YE value read as a double is used instead. An empty balance stays empty.
    if (QLabel* balance = m_panel.value(QStringLiteral("YE")); balance && !balance->text().isEmpty())
        balance->setText(Money::Parse(balance->text())
                             .value_or(Money::FromDouble(m_user->Value(QStringLiteral("YE")).toDouble()))
                             .ToString());
}

QString TfrmQtywBase::Shown(const QString& field) const
{
    // Fields missing from the panel, and any field of a dialog without a subscriber box, give an
    // empty string.
    const QLabel* label = m_panel.value(field);
    return label ? label->text() : QString();
}

void TfrmQtywBase::PickUser()
{
    GuardedSlot(
        [this] {
            TZqSerGen lookup;
            // A cancelled lookup returns here and keeps the earlier subscriber and panel
            // unchanged.
            if (!lookup.ExectSerGen(m_user, QStringLiteral("用户档案"), QStringLiteral("YHGL_ID"),
                                    TQtywRecords::UserLookupSql(m_kind)))
                return;
            // On a pick, the number box, the subscriber id, the panel and the applicant are all
            // filled from the picked m_user row.
            m_number->setText(UserText(QStringLiteral("YH_NO")));
            m_userId = UserText(QStringLiteral("YHGL_ID")).toLongLong();
            ShowUser();
            TakeApplicant();
        },
        this);
}

void TfrmQtywBase::TakeApplicant()
{
    // The subscriber applies, whichever way he was found.
    if (!m_applicant)
        return;
    m_applicant->setText(UserText(QStringLiteral("YH_NAME")));
    m_applicant->setFocus();
}

void TfrmQtywBase::FindByNumber()
{
    GuardedSlot(
        [this] {
            // ReadUserOfNumber loads m_user for the typed number, and the callback decides whether
            // that subscriber is taken.
            const bool found = ReadUserOfNumber(m_number, m_user, this, [this] {
                // The subscriber shown is the one saved: one the lookup offers is taken as the
                // lookup would take him, any other leaves no subscriber chosen.
                const bool offered =
                    !m_user->IsEmpty() &&
                    TQtywRecords::TakesUser(
                        m_kind,
                        static_cast<TYwActionType_User>(UserText(QStringLiteral("STATE")).trimmed().toInt()),
                        TAmountCheck::Stored(m_user->Value(QStringLiteral("YE"))));
                // A subscriber who is not offered is still shown in the panel, but leaves m_userId
                // at 0. The save then sends no subscriber.
                m_userId = offered ? UserText(QStringLiteral("YHGL_ID")).toLongLong() : 0;
                ShowUser();
            });
            // The applicant is filled only when a subscriber was both found and taken.
            if (found && m_userId > 0)
                TakeApplicant();
        },
        this);
}

void TfrmQtywBase::Save()
{
    GuardedSlot(
        [this] {
            // A failed check stops the save before any value is gathered.
            if (!m_check->CheckValue())
                return;
            TQtywOps::Record value;
            value.kind = m_kind;
            value.adding = FormAction() == raAdd;
            // On add, the key is the one the entity drew, trimmed; on edit, it is read from the
            // list row's key column.
            value.key = value.adding
                            ? DataEntity()->KeyValue.trimmed().toLongLong()
                            : DataEntity()->ZqQuery()->Value(TQtywRecords::Of(m_kind).key).toLongLong();
            value.numberFlag = DataEntity()->NumberFlag;
            value.userId = m_userId;
            if (!m_amount.first.isEmpty())
                value.amount = findChild<QLineEdit*>(m_amount.first + QStringLiteral("W"))->text();
            // Dialogs without the check box always send false.
            value.maintenanceFee = m_whf && m_whf->isChecked();
            // Each getter is called now, so the record holds the controls' current values.
            for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
                value.texts.insert(it.key(), it.value()());
            for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it)
                value.dates.insert(it.key(), it.value()->Date());
            TQtywOps::Saved saved;
            // The number shown before saving is kept, so TellStoredNumber can compare it with the
            // number actually stored.
            const QString shown = m_bh ? m_bh->text() : QString();
            // On failure, the fields keep what was typed and nothing is written back.
            if (!SaveThrough([&] { saved = TQtywOps::Save(value); }))
                return;
            // KeyValue takes the saved key, so a later save on this dialog uses it.
            DataEntity()->KeyValue = QString::number(saved.key);
            if (value.adding && m_bh) {
                m_bh->setText(saved.number);
                TellStoredNumber(shown, saved.number, this);
            }
            // The amount field shows the value the save returned in place of what was typed.
            if (!m_amount.first.isEmpty())
                findChild<QLineEdit*>(m_amount.first + QStringLiteral("W"))->setText(saved.amount);
        },
        this);
}

// ---- the five records

Tfrm_Yhuigl::Tfrm_Yhuigl(QWidget* parent) : TfrmQtywBase(TQtywRecords::Yhui, parent)
{
    // No subscriber box for this kind. JBR is read-only here and holds the operator filled in on
    // add.
    AddNumber(QStringLiteral("优惠编号："), QStringLiteral("YHUIGL_BH"));
    AddList(QStringLiteral("优惠类型："), QStringLiteral("SQYWLX"), QStringLiteral("优惠类型"));
    AddEdit(QStringLiteral("申 请 人："), QStringLiteral("SQR"));
    AddEdit(QStringLiteral("联系电话："), QStringLiteral("LXDH"));
    AddEdit(QStringLiteral("联系地址："), QStringLiteral("LXDZ"));
    AddDate(QStringLiteral("申请日期："), QStringLiteral("SQ_DATE"), false);
    AddEdit(QStringLiteral("经办人："), QStringLiteral("JBR"), true);
    AddMemo(QStringLiteral("附加说明："), QStringLiteral("REMARK"), QStringLiteral("优惠说明用语"));
    Require(QStringLiteral("SQR"), QStringLiteral("申请人"));
    Require(QStringLiteral("SQYWLX"), QStringLiteral("优惠类型"));
    Finish();
}

Tfrm_Yskgl::Tfrm_Yskgl(QWidget* parent) : TfrmQtywBase(TQtywRecords::Ysk, parent)
{
    AddNumber(QStringLiteral("收款编号："), QStringLiteral("YSKBH"));
    AddList(QStringLiteral("收款类型："), QStringLiteral("YSKLX"), QStringLiteral("收款类型"));
    AddEdit(QStringLiteral("收款金额："), QStringLiteral("YSKJE"));
    AddList(QStringLiteral("收款方式："), QStringLiteral("YSKFS"), QStringLiteral("收费方式"));
    // The only dialog with the check box. Its state is saved as maintenanceFee.
    AddCheck(QStringLiteral("该预收款可作维护费使用"), QStringLiteral("WHF_FLAG"));
    AddDate(QStringLiteral("申请日期："), QStringLiteral("JB_DATE"), false);
    AddEdit(QStringLiteral("经办人："), QStringLiteral("JBR"));
    AddMemo(QStringLiteral("附加说明："), QStringLiteral("REMARK"), QStringLiteral("预收款说明用语"));
    Require(QStringLiteral("YSKLX"), QStringLiteral("收款类型"));
    // The amount is both required and remembered for write-back.
    Amount(QStringLiteral("YSKJE"), QStringLiteral("预收款金额"));
    Finish();
}

Tfrm_Tzfgl::Tfrm_Tzfgl(QWidget* parent) : TfrmQtywBase(TQtywRecords::Tzf, parent)
{
    AddNumber(QStringLiteral("收费编号："), QStringLiteral("TZFGL_BH"));
    AddList(QStringLiteral("收费项目："), QStringLiteral("SFXM"), QStringLiteral("收费项目"));
    AddEdit(QStringLiteral("收费金额："), QStringLiteral("SFJE"));
    AddList(QStringLiteral("收费方式："), QStringLiteral("SFFS"), QStringLiteral("收费方式"));
    AddEdit(QStringLiteral("缴 纳 人："), QStringLiteral("JNR"));
    AddList(QStringLiteral("申请理由："), QStringLiteral("SQLY"), QStringLiteral("申请理由"));
    // Picking a subscriber fills this applicant field with the subscriber's name.
    SetApplicant(AddEdit(QStringLiteral("申 请 人："), QStringLiteral("SQR")));
    AddDate(QStringLiteral("申请日期："), QStringLiteral("SQ_DATE"), false);
    AddEdit(QStringLiteral("经办人："), QStringLiteral("JBR"));
    AddMemo(QStringLiteral("附加说明："), QStringLiteral("REMARK"), QStringLiteral("特种费说明用语"));
    Require(QStringLiteral("SQR"), QStringLiteral("申请人"));
    Amount(QStringLiteral("SFJE"), QStringLiteral("收费金额"));
    Finish();
}

Tfrm_Wlxcfgl::Tfrm_Wlxcfgl(QWidget* parent) : TfrmQtywBase(TQtywRecords::Wlxc, parent)
{
    AddNumber(QStringLiteral("调查编号："), QStringLiteral("DCBH"));
    AddList(QStringLiteral("调查类型："), QStringLiteral("DCLX"), QStringLiteral("调查类型"));
    SetApplicant(AddEdit(QStringLiteral("申 请 人："), QStringLiteral("SQR")));
    AddEdit(QStringLiteral("报装插数："), QStringLiteral("BZCS"));
    AddEdit(QStringLiteral("有效插数："), QStringLiteral("YXCS"));
    AddList(QStringLiteral("申请理由："), QStringLiteral("SQLY"), QStringLiteral("调查理由"));
    AddList(QStringLiteral("调 查 人："), QStringLiteral("DCR"), QStringLiteral("调查人"));
    // Two dates: only the inspection date is editable, and both are set to today on add.
    AddDate(QStringLiteral("调查日期："), QStringLiteral("DC_DATE"), true);
    AddDate(QStringLiteral("申请日期："), QStringLiteral("SQ_DATE"), false);
    AddEdit(QStringLiteral("经办人："), QStringLiteral("JBR"));
    AddMemo(QStringLiteral("附加说明："), QStringLiteral("DC_REMARK"), QStringLiteral("网络巡查说明用语"));
    // The outlet counts may be left empty.
    Count(QStringLiteral("BZCS"), QStringLiteral("报装插数"));
    Count(QStringLiteral("YXCS"), QStringLiteral("有效插数"));
    Finish();
}

Tfrm_Tkgl::Tfrm_Tkgl(QWidget* parent) : TfrmQtywBase(TQtywRecords::Tk, parent)
{
    // For this kind the subscriber box also shows the balance the refund is measured against.
    AddNumber(QStringLiteral("退款编号："), QStringLiteral("TKGL_BH"));
    AddList(QStringLiteral("退款类型："), QStringLiteral("TKLX"), QStringLiteral("退款类型"));
    AddEdit(QStringLiteral("退款金额："), QStringLiteral("TKJE"));
    AddList(QStringLiteral("退款原因："), QStringLiteral("TKYY"), QStringLiteral("退款原因"));
    SetApplicant(AddEdit(QStringLiteral("申 请 人："), QStringLiteral("SQR")));
    AddDate(QStringLiteral("申请日期："), QStringLiteral("TK_DATE"), false);
    AddEdit(QStringLiteral("经办人："), QStringLiteral("JBR"));
    AddMemo(QStringLiteral("附加说明："), QStringLiteral("REMARK"), QStringLiteral("退款说明用语"));
    Amount(QStringLiteral("TKJE"), QStringLiteral("退款金额"));
    Finish();
}
