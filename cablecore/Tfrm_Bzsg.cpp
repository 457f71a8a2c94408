/*
 * Builds the installation construction dialogs. A shared base lays out a group of read-only
 * labels, filled from the current row of the data entity's list query, plus save and exit buttons.
 * Each subclass constructor adds its own form rows and then calls Finish. On show, the base fills
 * the labels, and the subclasses take the keys they need from the list row and from the entity's
 * KeyValue. The application dialog saves through TOrderOps::Apply, while urging and acceptance
 * first run a TSQLGenerator check and then call TOrderOps::Urge or TOrderOps::Accept.
 */
#include "Tfrm_Bzsg.h"

#include "CableFormParts.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "TCommonWordMemo.h"
#include "TOrderOps.h"
#include "TSQLGenerator.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Maps a field name to its row caption. An unknown field falls back to its own name, so a field
// added to a subclass list still gets a labelled row, for example "GDDZ" is shown as "GDDZ：" minus
// the colon, just "GDDZ".
QString Caption(const QString& field)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("YH_NO"), QStringLiteral("用户编号：")},
        {QStringLiteral("YH_NAME"), QStringLiteral("用户名称：")},
        {QStringLiteral("LXDH"), QStringLiteral("联系电话：")},
        {QStringLiteral("BZDZ"), QStringLiteral("报装地址：")},
        {QStringLiteral("YHLB"), QStringLiteral("用户类别：")},
        {QStringLiteral("BZCS"), QStringLiteral("报装插数：")},
        {QStringLiteral("SQR"), QStringLiteral("申 请 人：")},
        {QStringLiteral("SG_NO"), QStringLiteral("施工编号：")},
        {QStringLiteral("SQ_DATE"), QStringLiteral("申请日期：")},
    };
    return captions.value(field, field);
}

} // namespace

// One label is created per field, in order, so m_values[i] always belongs to m_fields[i]; Shown
// and FormShow rely on this pairing. The buttons are created here but only placed by Finish.
TfrmBzsgBase::TfrmBzsgBase(const QStringList& fields, QWidget* parent) : TZqForm_Jb(parent), m_fields(fields)
{
    m_group = new QGroupBox(QStringLiteral(" 用户资料 "), this);
    auto* groupLayout = new QFormLayout(m_group);
    for (const QString& field : fields) {
        auto* value = new QLabel(m_group);
        value->setObjectName(QStringLiteral("lb") + field);
        groupLayout->addRow(Caption(field), value);
        m_values << value;
    }
    m_save = new QPushButton(QStringLiteral("保存[&S]"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setAutoDefault(false);
    m_exit = new QPushButton(QStringLiteral("退出[&C]"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    m_exit->setAutoDefault(false);
    // Save is pure virtual, so the lambda reaches the subclass override at click time.
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
}

// Each subclass constructor must call this once, after building `own`. It stacks the group, the
// subclass rows and the right-aligned button row, and FinishSetup runs only once the whole layout
// exists.
void TfrmBzsgBase::Finish(QLayout* own)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addLayout(own);
    layout->addLayout(buttons);
    FinishSetup();
}

QString TfrmBzsgBase::ListText(const QString& field) const
{
    // Returns empty when there is no data entity, or the query is closed, empty, past its end or
    // lacks the column. A caller's toLongLong() then gives 0.
    DataSet* list = DataEntity() ? DataEntity()->ZqQuery() : nullptr;
    if (!list || !list->Active() || list->IsEmpty() || list->Eof() || !list->HasField(field))
        return QString();
    return list->Value(field).toString();
}

QString TfrmBzsgBase::Shown(const QString& field) const
{
    // A field not shown in the group gives an empty string rather than an out-of-range index.
    const int index = m_fields.indexOf(field);
    return index < 0 ? QString() : m_values[index]->text();
}

void TfrmBzsgBase::FormShow()
{
    // Each label reads the list column mapped by ReadFieldAs, defaulting to its own name. For
    // example, after ReadFieldAs("SQR", "SQR_NAME") the SQR label shows the list's SQR_NAME.
    for (int i = 0; i < m_fields.size(); ++i)
        m_values[i]->setText(ListText(m_listNames.value(m_fields[i], m_fields[i])));
}

Tfrm_BzsgSq::Tfrm_BzsgSq(QWidget* parent)
    : TfrmBzsgBase({QStringLiteral("YH_NO"), QStringLiteral("YH_NAME"), QStringLiteral("LXDH"),
                    QStringLiteral("BZDZ"), QStringLiteral("YHLB"), QStringLiteral("BZCS")},
                   parent)
{
    // Read-only: the save fills it with the number Apply returns.
    SG_NO = NamedEdit(this, QStringLiteral("SG_NOW"), QString(), true);
    SGLX = NamedEdit(this, QStringLiteral("SGLXW"), QStringLiteral("报装施工"));
    // Fixed text, disabled so it cannot be edited, but still passed to Apply through SGLX->text().
    SGLX->setEnabled(false);
    SQ_DATE = DateField(this, QStringLiteral("SQ_DATEW"), false);
    SQR = NamedEdit(this, QStringLiteral("SQRW"), QString(), true);
    SQ_REMARK = PhraseMemo(this, QStringLiteral("SQ_REMARKW"), QStringLiteral("施工用语"));
    auto* own = new QFormLayout;
    own->addRow(QStringLiteral("施工编号："), SG_NO);
    own->addRow(QStringLiteral("申请类型："), SGLX);
    own->addRow(QStringLiteral("申请日期："), SQ_DATE);
    own->addRow(QStringLiteral("申请人："), SQR);
    own->addRow(QStringLiteral("附加说明："), SQ_REMARK);
    Finish(own);
}

void Tfrm_BzsgSq::FormShow()
{
    TfrmBzsgBase::FormShow();
    // The subscriber key comes from the list row's YHGL_ID column, and is 0 when ListText finds no
    // value.
    m_object = ListText(QStringLiteral("YHGL_ID")).toLongLong();
    m_order = DataEntity()->KeyValue.toLongLong();
    DataEntity()->SetEdit(SG_NO);
    // Only a new application defaults the applicant to the operator and the date to today.
    if (FormAction() == raAdd) {
        SQR->setText(CurrentOperatorName());
        SQ_DATE->SetDate(QDate::currentDate());
    }
}

void Tfrm_BzsgSq::Save()
{
    // The keys were fixed in FormShow; the remaining values are read from the controls at click
    // time.
    const TOrderOps::Application value{m_order,
                                       SGLX->text(),
                                       m_object,
                                       DataEntity()->NumberFlag,
                                       SQR->text(),
                                       SQ_DATE->Date(),
                                       SQ_REMARK->toPlainText()};
    QString number;
    // SG_NO is set to whatever `number` holds after SaveThrough, which is empty if Apply did not
    // assign it.
    SaveThrough([&] { number = TOrderOps::Apply(value); });
    SG_NO->setText(number);
}

TfrmBzsgNote::TfrmBzsgNote(bool acceptance, QWidget* parent)
    : TfrmBzsgBase({QStringLiteral("YH_NO"), QStringLiteral("YH_NAME"), QStringLiteral("SQR"),
                    QStringLiteral("SG_NO"), QStringLiteral("SQ_DATE")},
                   parent),
      m_check(new TSQLGenerator(this)), m_acceptance(acceptance)
{
    // The date is editable only when urging, since `!acceptance` is passed.
    JB_DATE = DateField(this, QStringLiteral("JB_DATEW"), !acceptance);
    // YWJBR is a plain QWidget holding either a combo or a line edit. FormShow and Value must
    // choose the right cast by the same flag.
    if (acceptance) {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        ControlProps::SetHint(combo, QStringLiteral("验收人"));
        YWJBR = combo;
    } else {
        YWJBR = NamedEdit(this, QString());
    }
    YWJBR->setObjectName(QStringLiteral("YWJBRW"));
    YWLX = NamedEdit(this, QStringLiteral("YWLXW"),
                     acceptance ? QStringLiteral("报装施工验收") : QStringLiteral("报装施工催办"));
    YWLX->setEnabled(false);
    YW_REMARK = PhraseMemo(this, QStringLiteral("YW_REMARKW"),
                           acceptance ? QStringLiteral("验收用语") : QStringLiteral("催办用语"));
    auto* own = new QFormLayout;
    own->addRow(acceptance ? QStringLiteral("验收日期：") : QStringLiteral("催办日期："), JB_DATE);
    own->addRow(acceptance ? QStringLiteral("验收人：") : QStringLiteral("催办人："), YWJBR);
    own->addRow(QStringLiteral("业务类型："), YWLX);
    own->addRow(acceptance ? QStringLiteral("验收说明：") : QStringLiteral("催办说明："), YW_REMARK);
    Finish(own);

    m_check->SetControlOwner(this);
    // The last argument works as in Require and Count: false makes a column required. So the
    // remark is required when urging and optional when accepting.
    m_check->Columns().Add(QStringLiteral("SGGL_YWCL_ID"), dtNumber, QString(), true);
    m_check->Columns().Add(QStringLiteral("YW_REMARK"), dtString, QStringLiteral("附加说明"), acceptance);
    // Runs after Finish, once every control exists under its W-suffixed name.
    m_check->SetAllControl();
}

void TfrmBzsgNote::FormShow()
{
    TfrmBzsgBase::FormShow();
    // The order key comes from the list row's SGGL_ID column; the note key comes from the entity's
    // KeyValue.
    m_order = ListText(QStringLiteral("SGGL_ID")).toLongLong();
    m_note = DataEntity()->KeyValue.toLongLong();
    if (FormAction() != raAdd)
        return;
    JB_DATE->SetDate(QDate::currentDate());
    // Only the urging line edit gets the operator's name. The acceptance combo is left for a
    // choice from its option list.
    if (!m_acceptance)
        static_cast<QLineEdit*>(YWJBR)->setText(CurrentOperatorName());
}

// Urging: the note dialog with acceptance off.
Tfrm_BzsgCb::Tfrm_BzsgCb(QWidget* parent) : TfrmBzsgNote(false, parent) {}

TOrderOps::Note TfrmBzsgNote::Value() const
{
    // The combo exists only when accepting; otherwise YWJBR was built as a line edit.
    const auto* combo = qobject_cast<const QComboBox*>(YWJBR);
    const QString person = combo ? combo->currentText() : static_cast<const QLineEdit*>(YWJBR)->text();
    return {m_order, m_note, JB_DATE->Date(), person, YW_REMARK->toPlainText(), YWLX->text()};
}

void TfrmBzsgNote::Save()
{
    // ValuesRead is cleared before every check rather than only once.
    m_check->ValuesRead = false;
    // A failed check returns without writing anything, and the dialog stays open.
    if (!m_check->CheckValue())
        return;
    const TOrderOps::Note value = Value();
    // The same Note goes to Accept or to Urge, according to the flag fixed at construction.
    SaveThrough([&] { m_acceptance ? TOrderOps::Accept(value) : TOrderOps::Urge(value); });
}

// Acceptance: the note dialog with acceptance on.
Tfrm_BzsgYs::Tfrm_BzsgYs(QWidget* parent) : TfrmBzsgNote(true, parent) {}
