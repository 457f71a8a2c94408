#pragma once

#include "TPersistentField.h"
#include "sqlgate_export.h"

#include <QList>
#include <QString>

class DataSet;
class QObject;

// One extra field to make before the data set's own: a calculated or lookup field, say.
struct SQLGATE_EXPORT TDynamicFildParam
{
    QString FieldClass;
    QString FieldName;
    TFieldKind FieldKind = TFieldKind::fkCalculated;
    int Size = 0;
};

// Gives a data set persistent field objects at run time: first the extra fields listed with
// AddField, then one field for every field of the data set's statement.
class SQLGATE_EXPORT TDynamicFildDesign
{
public:
    TDynamicFildDesign() = default;

    void AddField(const QString& fieldName, const QString& fieldClass, TFieldKind kind, int size);
    const QList<TDynamicFildParam>& Params() const { return m_params; }
    // Replaces the data set's persistent fields.
    void CreateFields(DataSet* dataset) const;

private:
    QList<TDynamicFildParam> m_params;
};

// Makes the fields of a data set's definitions and their component names.
class SQLGATE_EXPORT TDSDesigner
{
public:
    explicit TDSDesigner(DataSet* dataset);
    ~TDSDesigner();
    TDSDesigner(const TDSDesigner&) = delete;
    TDSDesigner& operator=(const TDSDesigner&) = delete;

    // The field of the definition named fieldName, owned by the data set's owner.
    TPersistentField* DoCreateField(const QString& fieldName, const QString& origin);

    // The data set's name, the field name cleaned to ASCII letters, digits and '_' (a class
    // name in front when that leaves nothing or a leading digit), and the number from 2 on.
    static QString GenerateName(const DataSet* dataset, const QString& fieldName, const QString& className,
                                int number);
    // The first generated name that no other component of the data set's owner bears.
    static QString CreateUniqueName(const DataSet* dataset, const QString& fieldName,
                                    const QString& className, const QObject* component);
    // What owns the fields of the definitions: the data set's owner, or the data set itself.
    static QObject* FieldOwner(const DataSet* dataset);

private:
    DataSet* m_dataSet;
    QList<TFieldDef> m_defs;
};
