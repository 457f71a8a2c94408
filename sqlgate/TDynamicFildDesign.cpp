/*
 * Gives a data set persistent field objects at run time. CreateFields drops the data set's current
 * persistent fields, makes one field for each parameter listed with AddField, and then has a
 * TDSDesigner make one field for each definition read from the data set. The designer builds each
 * field from that definition and names it with CreateUniqueName, which tries GenerateName with
 * rising numbers until no other child of the field owner bears the name.
 */
#include "TDynamicFildDesign.h"

#include "DataSet.h"
#include "TDbError.h"

#include <algorithm>

namespace {

// Keeps only ASCII letters, digits and '_', so "金额 A-1" becomes "A1" and a name of other
// characters only becomes empty.
QString Cleaned(const QString& name)
{
    QString out;
    for (const QChar c : name)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
    return out;
}

} // namespace

void TDynamicFildDesign::AddField(const QString& fieldName, const QString& fieldClass, TFieldKind kind,
                                  int size)
{
    m_params << TDynamicFildParam{fieldClass, fieldName, kind, size};
}

void TDynamicFildDesign::CreateFields(DataSet* dataset) const
{
    if (!dataset)
        return;
    // The designer reads the definitions when it is built, before the old fields are cleared.
    TDSDesigner designer(dataset);
    TPersistentField::ClearFields(dataset);
    for (const TDynamicFildParam& param : m_params) {
        // Extra fields are owned by the data set itself and named data set name plus field name,
        // with no uniqueness check.
        auto* field = new TPersistentField(param.FieldClass, dataset);
        field->setObjectName(dataset->objectName() + param.FieldName);
        field->SetFieldName(param.FieldName);
        field->SetDisplayLabel(param.FieldName);
        field->SetSize(param.Size);
        field->SetFieldKind(param.FieldKind);
        field->SetDataSet(dataset);
    }
    for (const TFieldDef& def : TFieldDef::Of(*dataset)) {
        // Passes an empty origin; a TBCDField made this way is then marked as currency.
        TPersistentField* field = designer.DoCreateField(def.name, QString());
        if (field->FieldClass() == QStringLiteral("TBCDField"))
            field->SetCurrency(true);
    }
}

TDSDesigner::TDSDesigner(DataSet* dataset) : m_dataSet(dataset), m_defs(TFieldDef::Of(*dataset)) {}

TDSDesigner::~TDSDesigner() = default;

QObject* TDSDesigner::FieldOwner(const DataSet* dataset)
{
    // The field owner is the data set's parent when it has one; otherwise the data set owns its
    // fields.
    return dataset->parent() ? dataset->parent() : const_cast<DataSet*>(dataset);
}

TPersistentField* TDSDesigner::DoCreateField(const QString& fieldName, const QString& origin)
{
    // The data sets here hold no object fields, so no field has a parent field.
    const auto def = std::find_if(m_defs.cbegin(), m_defs.cend(), [&](const TFieldDef& d) {
        // Matches without case, so "id" finds the definition "ID".
        return d.name.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
    if (def == m_defs.cend())
        throw TDbError(QStringLiteral("找不到字段：") + fieldName);
    // The field is owned by the field owner from the moment it is made. If naming fails it would
    // stay there as a child, so the catch below deletes it before rethrowing.
    auto* field = new TPersistentField(def->fieldClass, FieldOwner(m_dataSet));
    field->SetFieldName(def->name);
    field->SetSize(def->size);
    field->SetOrigin(origin);
    try {
        field->setObjectName(CreateUniqueName(m_dataSet, def->name, QStringLiteral("TDSDesigner"), nullptr));
    } catch (...) {
        delete field;
        throw;
    }
    // Joining the data set's list comes last, so a field only joins once naming has succeeded.
    field->SetDataSet(m_dataSet);
    return field;
}

QString TDSDesigner::GenerateName(const DataSet* dataset, const QString& fieldName, const QString& className,
                                  int number)
{
    QString name = Cleaned(fieldName);
    // A class name such as "TIntegerField" loses its leading T; with no class name the prefix is
    // "Field". With no data set name, field "1st" and no class name, the result is "Field1st".
    if (name.isEmpty() || name.front().isDigit()) {
        QString prefix = className.isEmpty() ? QStringLiteral("Field") : className;
        if (prefix.startsWith(u'T'))
            prefix.remove(0, 1);
        name = Cleaned(prefix + name);
    }
    const QString base = dataset ? dataset->objectName() : QString();
    // Numbers 1 and below add nothing, and 2 on are appended: data set "qry", field "Amount",
    // number 3 gives "qryAmount3".
    return number < 2 ? base + name : base + name + QString::number(number);
}

QString TDSDesigner::CreateUniqueName(const DataSet* dataset, const QString& fieldName,
                                      const QString& className, const QObject* component)
{
    const QObject* owner = dataset ? FieldOwner(dataset) : nullptr;
    // Starts at 1, which adds no suffix, so the plain name is tried first. The comparison ignores
    // case and skips the component being named, so it may keep its own name. With no data set
    // there is no owner, and the first name is returned.
    for (int number = 1;; ++number) {
        const QString name = GenerateName(dataset, fieldName, className, number);
        bool taken = false;
        if (owner)
            for (const QObject* child : owner->children())
                if (child != component && child->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                    taken = true;
                    break;
                }
        if (!taken)
            return name;
    }
}
