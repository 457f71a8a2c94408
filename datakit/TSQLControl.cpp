/*
 * Fills TSQLControl's columns from an open data set, binds them to the owner's controls and moves
 * values between the controls and columns. All control access goes through TControlValue under
 * ControlRules. GetValue reads the controls afresh, and CheckValue and RecordValues call it first,
 * so both always see the controls as they are now.
 */
#include "TSQLControl.h"

#include "DataSet.h"
#include "TBinderSupport.h"
#include "TColumnRules.h"
#include "TControlValue.h"
#include "TRecordValues.h"

namespace {

constexpr auto kRules = TControlValue::ControlRules;

} // namespace

// --- TColnField -------------------------------------------------------------------------------

int TColnField::Index() const
{
    // -1 for a column that belongs to no collection.
    return m_collection ? m_collection->IndexOf(this) : -1;
}

QString TColnField::DisplayName() const
{
    // An unnamed column is called by its index, e.g. "TColnField2" for the third column.
    return Name().isEmpty() ? QStringLiteral("TColnField%1").arg(Index()) : Name();
}

// --- TColnFields ------------------------------------------------------------------------------

void TColnFields::SetItem(int index, const TColnField& value)
{
    // Assign copies the base settings, then the message, required flag and maximum length are set
    // from value explicitly.
    TColnField* item = GetItem(index);
    item->Assign(value);
    item->SetMsg(value.Msg());
    item->SetIsNullFlag(value.IsNullFlag());
    item->SetMaxLength(value.MaxLength());
}

// --- TSQLControl ------------------------------------------------------------------------------

TSQLControl::TSQLControl(QObject* owner) : QObject(owner) {}

TSQLControl::~TSQLControl() = default;

void TSQLControl::SetColnFields(const TColnFields& fields)
{
    // Copying from itself would clear the source before reading it.
    if (&fields == &m_fields)
        return;
    m_fields.Clear();
    for (int i = 0; i < fields.Count(); ++i) {
        m_fields.Add();
        // Add appends, so the new item sits at index i.
        m_fields.SetItem(i, *fields[i]);
    }
}

void TSQLControl::SetConditionExp(const QString& condition, const SqlParams& params)
{
    m_conditionExp = condition;
    m_conditionParams = params;
}

void TSQLControl::GetDatasetFields()
{
    if (!m_dataSet || !m_dataSet->Active())
        return;
    m_fields.Clear();
    const QHash<QString, TColumnKind> kinds = TBinderSupport::DeclaredKinds(m_dataSet, m_tableName);
    for (const QString& name : m_dataSet->FieldNames()) {
        // Declared kinds are keyed by upper-case field name.
        const TColumnKind kind = kinds.value(name.toUpper());
        TColnField* item = m_fields.Add();
        item->SetName(name);
        if (kind.kind == TColumnKind::Number) {
            item->SetDataType(dtNumber);
        } else if (kind.kind == TColumnKind::Date) {
            item->SetDataType(dtDate);
        } else {
            item->SetDataType(dtString);
            item->SetBinary(kind.kind == TColumnKind::Binary);
            // Only a string column with a positive declared size gets a maximum length.
            if (kind.kind == TColumnKind::String && kind.size > 0)
                item->SetMaxLength(kind.size);
        }
    }
}

void TSQLControl::SetAllWinControl()
{
    for (int i = 0; i < m_fields.Count(); ++i) {
        TColnField* item = m_fields[i];
        // A column with no matching control keeps any control it was bound to before.
        if (QWidget* control = TBinderSupport::ControlFor(parent(), item->Name(), true))
            item->SetWinControl(control);
    }
}

void TSQLControl::ClearAllWinControl()
{
    for (int i = 0; i < m_fields.Count(); ++i)
        m_fields[i]->SetWinControl(nullptr);
}

TColnField* TSQLControl::FieldByName(const QString& name) const
{
    return m_fields.ByName(name);
}

QString TSQLControl::GetColnFieldItemValue(int index) const
{
    return m_fields[index]->Value();
}

void TSQLControl::InitUpdateData()
{
    if (!TBinderSupport::HaveDataSet(m_dataSet))
        return;
    for (int i = 0; i < m_fields.Count(); ++i) {
        TColnField* item = m_fields[i];
        // Binary columns are neither read from the row nor shown, so their value stays empty.
        if (item->Binary())
            continue;
        item->SetValue(m_dataSet->FieldByName(item->Name()).AsString());
        TControlValue::Show(item->WinControl(), item->Value(), item->DataType(), kRules);
    }
}

void TSQLControl::GetValue()
{
    for (int i = 0; i < m_fields.Count(); ++i) {
        TColnField* item = m_fields[i];
        // When Read gives nothing (no control, or a class the rules skip), the column keeps its
        // previous value.
        if (const auto value = TControlValue::Read(item->WinControl(), item->DataType(), kRules))
            item->SetValue(*value);
    }
}

bool TSQLControl::CheckValue()
{
    GetValue();
    // Starts at 1, so the first column is never checked. The loop stops at the first failing
    // column.
    for (int i = 1; i < m_fields.Count(); ++i) {
        const TColnField* item = m_fields[i];
        const QString message =
            TColumnRules::ControlCheck(item->Value(), item->DataType(), item->IsNullFlag(), item->Msg());
        if (!message.isEmpty()) {
            TBinderSupport::ReportCheck(message, item->WinControl());
            return false;
        }
    }
    return true;
}

TRecordValues TSQLControl::RecordValues()
{
    GetValue();
    static constexpr TRecordValues::Kind kinds[] = {TRecordValues::Insert, TRecordValues::Update,
                                                    TRecordValues::Delete};
    // kinds is indexed by the action type, whose enum order is AtInsert, AtUpdate, AtDelete.
    TRecordValues record{kinds[m_actionType], m_tableName,    {},
                         m_condition,         m_conditionExp, m_conditionParams};
    // A delete carries only the table and condition, and no columns.
    if (m_actionType == AtDelete)
        return record;
    bool started = false;
    for (int i = 0; i < m_fields.Count(); ++i) {
        const TColnField* item = m_fields[i];
        if (item->Binary())
            continue;
        const bool empty = item->Value().isEmpty();
        // An insert lists the columns with a value; an update every column from the first
        // one with a value on.
        if (m_actionType == AtInsert ? empty : (!started && empty))
            continue;
        started = true;
        record.columns << TColumnParam{
            item->Name(), TColumnRules::ControlParam(item->Value(), item->DataType(), item->Msg())};
    }
    return record;
}
