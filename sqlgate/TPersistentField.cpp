/*
 * Tracks a data set's persistent fields and works out field definitions. The field list lives in a
 * FieldList object that is a child of the data set, found again by its object name. TFieldDef::Of
 * takes each field's class and size from the table's declared column type when the connection
 * knows it, and otherwise from the current value's type. A persistent field joins and leaves these
 * lists through SetDataSet, and its Value reads the data set's current row for data fields.
 */
#include "TPersistentField.h"

#include "DataSet.h"
#include "TZqADOConnection.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString kListName = QStringLiteral("opsdeskPersistentFields");

// Holds a data set's field list; a child of the data set, so it goes with it.
class FieldList : public QObject
{
public:
    explicit FieldList(DataSet* dataset) : QObject(dataset) { setObjectName(kListName); }
    QList<QPointer<TPersistentField>> fields;
};

FieldList* ListOf(const DataSet* dataset, bool create)
{
    if (!dataset)
        return nullptr;
    // A child counts only when both its name and its type match.
    for (QObject* child : dataset->children())
        if (child->objectName() == kListName)
            if (auto* list = dynamic_cast<FieldList*>(child))
                return list;
    // Made on demand as a child of the data set, so it is destroyed with the data set.
    return create ? new FieldList(const_cast<DataSet*>(dataset)) : nullptr;
}

TFieldDef FromDeclared(const QString& name, const QString& declared)
{
    static const QRegularExpression sized(
        QStringLiteral("^\\s*([A-Za-z ]+?)\\s*(?:\\((\\d+)(?:\\s*,\\s*(\\d+))?\\))?\\s*$"));
    const QRegularExpressionMatch m = sized.match(declared);
    // The type keeps its inner spaces and is compared upper-cased. A declaration the pattern does
    // not match leaves it empty, which gives the TStringField default with size 0.
    const QString type = m.captured(1).toUpper();
    TFieldDef def{name, QStringLiteral("TStringField"), 0};
    // Any type containing CHAR is a string field sized by its length: NVARCHAR(50) gives
    // TWideStringField of size 50, and VARCHAR(20) gives TStringField of size 20.
    if (type.contains(QStringLiteral("CHAR"))) {
        def.size = m.captured(2).toInt();
        def.fieldClass =
            type.startsWith(u'N') ? QStringLiteral("TWideStringField") : QStringLiteral("TStringField");
    } else if (type == QStringLiteral("INTEGER") || type == QStringLiteral("INT") ||
               type == QStringLiteral("SMALLINT")) {
        def.fieldClass = QStringLiteral("TIntegerField");
    } else if (type == QStringLiteral("NUMERIC") || type == QStringLiteral("DECIMAL") ||
               type == QStringLiteral("MONEY")) {
        def.fieldClass = QStringLiteral("TBCDField");
        // The size is the second number, so DECIMAL(18,2) gives size 2, and NUMERIC without a
        // scale gives size 0.
        def.size = m.captured(3).toInt();
    } else if (type == QStringLiteral("REAL") || type == QStringLiteral("FLOAT") ||
               type == QStringLiteral("DOUBLE")) {
        def.fieldClass = QStringLiteral("TFloatField");
    } else if (type == QStringLiteral("DATE")) {
        def.fieldClass = QStringLiteral("TDateField");
    } else if (type.startsWith(QStringLiteral("DATETIME"))) {
        def.fieldClass = QStringLiteral("TDateTimeField");
    } else if (type == QStringLiteral("TEXT") || type == QStringLiteral("NTEXT")) {
        def.fieldClass = QStringLiteral("TMemoField");
    } else if (type.contains(QStringLiteral("BLOB")) || type.contains(QStringLiteral("BINARY")) ||
               type == QStringLiteral("IMAGE")) {
        def.fieldClass = QStringLiteral("TBlobField");
    }
    return def;
}

TFieldDef FromValue(const QString& name, const QVariant& value)
{
    // Judged from the runtime type of the value; with no current row the value is an invalid
    // QVariant, which gives TStringField.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return {name, QStringLiteral("TIntegerField"), 0};
    case QMetaType::Double:
        return {name, QStringLiteral("TFloatField"), 0};
    case QMetaType::QByteArray:
        return {name, QStringLiteral("TBlobField"), 0};
    default:
        return {name, QStringLiteral("TStringField"), 0};
    }
}

} // namespace

QList<TFieldDef> TFieldDef::Of(const DataSet& dataset)
{
    QHash<QString, QString> declared;
    // Declared types are looked up only when the data set has both a connection and a table name;
    // keys are upper-cased so matching ignores case.
    if (TZqADOConnection* connection = dataset.Connection(); connection && !dataset.TableName().isEmpty())
        for (const TColumnInfo& column : connection->TableColumns(dataset.TableName()))
            declared.insert(column.name.toUpper(), column.declaredType);
    QList<TFieldDef> defs;
    for (const QString& name : dataset.FieldNames()) {
        const auto it = declared.constFind(name.toUpper());
        if (it != declared.cend())
            defs << FromDeclared(name, *it);
        else
            defs << FromValue(name, dataset.RecNo() >= 0 ? dataset.Value(name) : QVariant());
    }
    return defs;
}

TPersistentField::TPersistentField(const QString& fieldClass, QObject* owner)
    : QObject(owner), m_fieldClass(fieldClass)
{}

QVariant TPersistentField::Value() const
{
    // Only data fields read the current row, and only when a row is selected and the data set has
    // that field; calculated and lookup fields return their stored value.
    if (m_kind == TFieldKind::fkData && m_dataSet && m_dataSet->RecNo() >= 0 &&
        m_dataSet->HasField(m_fieldName))
        return m_dataSet->Value(m_fieldName);
    return m_value;
}

void TPersistentField::SetDataSet(DataSet* dataset)
{
    if (m_dataSet == dataset)
        return;
    // Leaves the old data set's list, if it has one, before joining the new one; a null data set
    // only leaves.
    if (FieldList* old = ListOf(m_dataSet, false))
        old->fields.removeAll(this);
    m_dataSet = dataset;
    if (FieldList* list = ListOf(dataset, true))
        list->fields << this;
}

QList<TPersistentField*> TPersistentField::FieldsOf(const DataSet* dataset)
{
    QList<TPersistentField*> out;
    if (const FieldList* list = ListOf(dataset, false))
        for (const auto& field : list->fields)
            if (field)
                out << field.data();
    return out;
}

void TPersistentField::ClearFields(DataSet* dataset)
{
    FieldList* list = ListOf(dataset, false);
    if (!list)
        return;
    // Works from a copy and empties the list first, so the list holds no entry for any field being
    // deleted.
    const auto fields = list->fields;
    list->fields.clear();
    for (const auto& field : fields)
        delete field.data();
}
