#pragma once

#include "sqlgate_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class DataSet;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

// A field definition of a data set's statement: its name, the field class that stands for its
// type ("TIntegerField", "TBCDField", ...) and its size (length of text, scale of a decimal).
struct SQLGATE_EXPORT TFieldDef
{
    QString name;
    QString fieldClass;
    int size = 0;

    // One definition per field of the open data set, typed by the declared columns of its
    // table when it names one, otherwise by the values of its current row.
    static QList<TFieldDef> Of(const DataSet& dataset);
};

// A field object made at run time for a data set, as a form designer makes persistent fields.
// A data field reads the data set's current row; other kinds keep the value they are given.
class SQLGATE_EXPORT TPersistentField : public QObject
{
    Q_OBJECT
public:
    TPersistentField(const QString& fieldClass, QObject* owner);

    QString FieldClass() const { return m_fieldClass; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name) { m_fieldName = name; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    TFieldKind FieldKind() const { return m_kind; }
    void SetFieldKind(TFieldKind kind) { m_kind = kind; }
    QString Origin() const { return m_origin; }
    void SetOrigin(const QString& origin) { m_origin = origin; }
    bool Currency() const { return m_currency; }
    void SetCurrency(bool on) { m_currency = on; }
    DataSet* Source() const { return m_dataSet; }

    QVariant Value() const;
    void SetValue(const QVariant& value) { m_value = value; }

    // Attaches the field to the data set's field list.
    void SetDataSet(DataSet* dataset);

    // The persistent fields of the data set, in the order they were attached.
    static QList<TPersistentField*> FieldsOf(const DataSet* dataset);
    // Deletes them.
    static void ClearFields(DataSet* dataset);

private:
    QString m_fieldClass;
    QString m_fieldName;
    QString m_displayLabel;
    int m_size = 0;
    TFieldKind m_kind = TFieldKind::fkData;
    QString m_origin;
    bool m_currency = false;
    QPointer<DataSet> m_dataSet;
    QVariant m_value;
};
