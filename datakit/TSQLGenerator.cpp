#include "TSQLGenerator.h"

#include "DataSet.h"
#include "TBinderSupport.h"
#include "TColumnRules.h"
#include "TControlValue.h"
#include "TDbError.h"
#include "TRecordValues.h"

#include "MessageSeam.h"

namespace {

constexpr auto kRules = TControlValue::GeneratorRules;

} // namespace

// --- TSQLColumnItem ---------------------------------------------------------------------------

int TSQLColumnItem::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}

QString TSQLColumnItem::DisplayName() const
{
    return Name().isEmpty() ? QStringLiteral("TSQLColumnItem%1").arg(Index()) : Name();
}

bool TSQLColumnItem::CheckValue()
{
    const QString message = TColumnRules::GeneratorCheck(Value(), DataType(), m_allowNull, Msg());
    if (message.isEmpty())
        return true;
    TBinderSupport::ReportCheck(message, Control());
    return false;
}

void TSQLColumnItem::GetControlValue()
{
    if (const auto value = TControlValue::Read(Control(), DataType(), kRules))
        SetValue(*value);
}

void TSQLColumnItem::SetControlValue()
{
    TControlValue::Show(Control(), Value(), DataType(), kRules);
}

// --- TSQLGenerator ----------------------------------------------------------------------------

TSQLGenerator::TSQLGenerator(QObject* owner) : QObject(owner), m_columns(this), m_controlOwner(owner) {}

TSQLGenerator::~TSQLGenerator() = default;

void TSQLGenerator::SetConditionExp(const QString& condition, const SqlParams& params)
{
    m_conditionExp = condition;
    m_conditionParams = params;
}

void TSQLGenerator::GetDataSetFields()
{
    if (!m_dataSet || !m_dataSet->Active())
        return;
    m_columns.Clear();
    const QHash<QString, TColumnKind> kinds = TBinderSupport::DeclaredKinds(m_dataSet, m_tableName);
    for (const QString& field : m_dataSet->FieldNames()) {
        const QString name = field.toUpper();
        const TColumnKind kind = kinds.value(name);
        if (kind.kind == TColumnKind::Binary)
            continue;
        TSQLColumnItem* item = m_columns.Add();
        item->SetName(name);
        if (kind.kind == TColumnKind::Number) {
            item->SetDataType(dtNumber);
        } else if (kind.kind == TColumnKind::Date) {
            item->SetDataType(name.contains(QLatin1String("TIME")) ? dtDateTime : dtDate);
        } else {
            item->SetDataType(dtString);
            if (kind.size > 0)
                item->SetMaxLength(kind.size);
        }
    }
}

void TSQLGenerator::SetAllControl()
{
    for (int i = 0; i < m_columns.Count(); ++i) {
        TSQLColumnItem* item = m_columns[i];
        if (QWidget* control = TBinderSupport::ControlFor(m_controlOwner, item->Name(), false))
            item->SetControl(control);
    }
}

void TSQLGenerator::ClearAllControl()
{
    for (int i = 0; i < m_columns.Count(); ++i)
        m_columns[i]->SetControl(nullptr);
}

TSQLColumnItem* TSQLGenerator::ColumnByName(const QString& name) const
{
    return m_columns.ByName(name);
}

void TSQLGenerator::ToControl()
{
    if (!TBinderSupport::HaveDataSet(m_dataSet))
        return;
    if (!m_dataSet->Active())
        m_dataSet->Open();
    if (m_dataSet->IsEmpty()) {
        Msg::Warn(QStringLiteral("对不起，你的数据源为空！"), QStringLiteral("提示"));
        return;
    }
    for (int i = 0; i < m_columns.Count(); ++i) {
        TSQLColumnItem* item = m_columns[i];
        item->SetValue(m_dataSet->FieldByName(item->Name()).AsString());
        item->SetControlValue();
    }
}

void TSQLGenerator::GetValue()
{
    if (ValuesRead)
        return;
    for (int i = 0; i < m_columns.Count(); ++i)
        m_columns[i]->GetControlValue();
    ValuesRead = true;
}

bool TSQLGenerator::CheckValue()
{
    ValuesRead = false;
    GetValue();
    for (int i = 1; i < m_columns.Count(); ++i)
        if (!m_columns[i]->CheckValue())
            return false;
    return true;
}

TRecordValues TSQLGenerator::RecordValues()
{
    if (m_columns.Count() == 0)
        throw TDbError(QStringLiteral("没有设置字段对应控件!"));
    GetValue();
    static constexpr TRecordValues::Kind kinds[] = {TRecordValues::Update, TRecordValues::Insert,
                                                    TRecordValues::Delete};
    TRecordValues record{kinds[m_updateKind], m_tableName,       {},  m_useCondition,
                         m_conditionExp,      m_conditionParams, true};
    if (m_updateKind == ukDelete)
        return record;
    for (int i = 0; i < m_columns.Count(); ++i) {
        const TSQLColumnItem* item = m_columns[i];
        if (m_updateKind == ukInsert && item->Value().isEmpty())
            continue;
        record.columns << TColumnParam{
            item->Name(), TColumnRules::GeneratorParam(item->Value(), item->DataType(), item->Msg())};
    }
    return record;
}

void TSQLGenerator::ToDataSet()
{
    if (!TBinderSupport::HaveDataSet(m_dataSet))
        return;
    if (!m_dataSet->Active())
        m_dataSet->Open();
    GetValue();
    if (m_updateKind == ukDelete)
        return;
    // Every value is converted before the row changes, so a bad one leaves the data set as it was.
    QList<QVariant> values;
    for (int i = 0; i < m_columns.Count(); ++i) {
        const TSQLColumnItem* item = m_columns[i];
        values << TColumnRules::GeneratorParam(item->Value(), item->DataType(), item->Msg());
    }
    if (m_updateKind == ukModify)
        m_dataSet->EditRow();
    else
        m_dataSet->Append();
    for (int i = 0; i < m_columns.Count(); ++i)
        m_dataSet->SetFieldValue(m_columns[i]->Name(), values.at(i));
    m_dataSet->Post();
}
