#pragma once

#include "DataSet.h"
#include "TBinderColumn.h"
#include "TRecordValues.h"
#include "datakit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TSQLColumns;
class TSQLGenerator;

// The kind of record a generator gathers.
enum TUpdateKind { ukModify, ukInsert, ukDelete };

// One column of a TSQLGenerator: the table column, the control that shows it, its caption
// for messages and its checks.
class DATAKIT_EXPORT TSQLColumnItem : public TBinderColumn
{
public:
    explicit TSQLColumnItem(TSQLColumns* collection) : m_collection(collection) {}

    // The bound control, or none.
    QWidget* Control() const { return BoundControl(); }
    void SetControl(QWidget* control) { Bind(control); }
    bool AllowNull() const { return m_allowNull; }
    void SetAllowNull(bool allow) { m_allowNull = allow; }

    int Index() const;
    // The name, or the collection's default name when empty.
    QString DisplayName() const;
    void Assign(const TSQLColumnItem& other) { AssignFrom(other); }

    // Checks the value; on failure shows the column's message, focuses its control and
    // returns false.
    bool CheckValue();
    // Value := the control's value (a column without a control keeps its value).
    void GetControlValue();
    // Shows the value in the control. Raises TConvertError for a date edit given no date.
    void SetControlValue();

private:
    TSQLColumns* m_collection;
    bool m_allowNull = true;
};

// The columns of a generator, addressed from 0.
class DATAKIT_EXPORT TSQLColumns : public TBinderColumns<TSQLColumnItem, TSQLColumns>
{
public:
    explicit TSQLColumns(TSQLGenerator* owner) : m_owner(owner) {}
    TSQLGenerator* GetOwner() const { return m_owner; }
    using TBinderColumns::Add;
    TSQLColumnItem* Add(const QString& name, TDataType type, const QString& msg, bool allowNull)
    {
        TSQLColumnItem* item = Add(name, type, msg);
        item->SetAllowNull(allowNull);
        return item;
    }

private:
    TSQLGenerator* m_owner;
};

// Moves values between a dialog's controls and a data set row: checks what the operator typed,
// shows a row, gathers the typed values of an insert, update or delete, or writes the values
// into the data set. Controls bind to columns by name (column YHGL_ID to the control named
// YHGL_IDW, case ignored).
class DATAKIT_EXPORT TSQLGenerator : public QObject
{
    Q_OBJECT
public:
    // The owner is also the control owner whose children SetAllControl searches.
    explicit TSQLGenerator(QObject* owner = nullptr);
    ~TSQLGenerator() override;

    TSQLColumns& Columns() { return m_columns; }
    const TSQLColumns& Columns() const { return m_columns; }
    TUpdateKind UpdateKind() const { return m_updateKind; }
    void SetUpdateKind(TUpdateKind kind) { m_updateKind = kind; }
    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& table) { m_tableName = table; }
    // Whether an update statement gets the condition.
    bool UseCondition() const { return m_useCondition; }
    void SetUseCondition(bool use) { m_useCondition = use; }
    // The condition of update and delete statements, without the word where, with `?` for
    // each of its values (e.g. "YHGL_ID=?", {key}).
    QString ConditionExp() const { return m_conditionExp; }
    SqlParams ConditionParams() const { return m_conditionParams; }
    void SetConditionExp(const QString& condition, const SqlParams& params = {});
    ::DataSet* GetDataSet() const { return m_dataSet; }
    void SetDataSet(::DataSet* dataset) { m_dataSet = dataset; }
    QObject* ControlOwner() const { return m_controlOwner; }
    void SetControlOwner(QObject* owner) { m_controlOwner = owner; }

    // Set once the controls have been read into the columns; while set they are not read
    // again, so a statement carries exactly the values that were checked. Clear it to read anew.
    bool ValuesRead = false;

    // Rebuilds the columns from the open data set's fields (binary columns left out), typed
    // by the declared schema types of the data set's table (or TableName).
    void GetDataSetFields();
    // Binds each column to the control named column + "W" (case ignored) below ControlOwner.
    void SetAllControl();
    void ClearAllControl();
    TSQLColumnItem* ColumnByName(const QString& name) const;
    // Shows the data set's current row in the columns and their controls.
    void ToControl();
    // Reads the controls (unless ValuesRead) into the columns.
    void GetValue();
    // Reads the controls afresh and checks the columns from the second on; the first holds
    // the key. False after the first failure's message.
    bool CheckValue();
    // The record for UpdateKind: the columns with their typed values and the condition. The
    // statement is built beneath the windows. Raises TDbError without
    // columns, TConvertError for a value that does not convert.
    TRecordValues RecordValues();
    // Writes the values into the data set as an edited (ukModify) or new (ukInsert) row and
    // posts it; ukDelete does nothing.
    void ToDataSet();

private:
    TSQLColumns m_columns;
    TUpdateKind m_updateKind = ukInsert;
    QString m_tableName;
    bool m_useCondition = true;
    QString m_conditionExp;
    SqlParams m_conditionParams;
    QPointer<::DataSet> m_dataSet;
    QPointer<QObject> m_controlOwner;
};
