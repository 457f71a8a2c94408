#include "TfrmZhSp.h"

#include "CableFormParts.h"
#include "ControlHelpers.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TZqCzy.h"
#include "TZqSpgl.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmZhSp::TfrmZhSp(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("审批管理"));
    m_fields.approver = TypedCombo(this, QStringLiteral("SPRW"));
    m_fields.date = DateField(this, QStringLiteral("SP_DATEW"));
    m_fields.date->SetShowCheckBox(false);
    m_fields.opinion = PhraseMemo(this, QStringLiteral("SPYJW"), QStringLiteral("审批意见"));
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(m_save, &QPushButton::clicked, this, &TfrmZhSp::Save);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("审 批 人："), m_fields.approver);
    form->addRow(QStringLiteral("审批日期："), m_fields.date);
    form->addRow(QStringLiteral("审批意见："), m_fields.opinion);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({m_save, m_exit}));
    FinishSetup();

    SetComboboxItems(this);
    m_fields.date->SetDate(QDate::currentDate());
    m_fields.approver->setEditText(CurrentOperatorName());
}

TfrmZhSp::~TfrmZhSp() = default;

void TfrmZhSp::SetObject(const QString& spObj, const QString& objId, const QString& table,
                         const QString& keyColumn, const QString& state)
{
    m_fields.object.SP_OBJ = spObj;
    m_fields.object.OBJ_ID = objId;
    m_table = table;
    m_keyColumn = keyColumn;
    m_state = state;
}

void TfrmZhSp::Save()
{
    std::optional<TSpglRecord> record = m_fields.Record(this);
    if (!record)
        return;
    if (!RunSave([&] { TZqSpgl::InsertWithState(*record, m_table, m_keyColumn, m_state); }, this))
        return;
    m_fields.object.SPGL_ID = record->SPGL_ID;
    m_saved = true;
    accept();
}
