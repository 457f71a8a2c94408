#pragma once

#include "DataSet.h"
#include "TBinderColumn.h"
#include "TRecordValues.h"
#include "datakit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TColnFields;

// The kind of record a TSQLControl gathers.
enum TActionType { AtInsert, AtUpdate, AtDelete };
// The kind of database a dialog writes to; values travel as parameters, so statements are
// the same for every kind.
enum TDatabaseStyle { dbtOracle, dbtAccess, dbtSQLServer, dbtInterBase, dbtDbf };

// One column of a TSQLControl.
class DATAKIT_EXPORT TColnField : public TBinderColumn
{
public:
    explicit TColnField(TColnFields* collection) : m_collection(collection) {}

    // The bound control, or none.
    QWidget* WinControl() const { return BoundControl(); }
    void SetWinControl(QWidget* control) { Bind(control); }
    // True: the column must not be empty.
    bool IsNullFlag() const { return m_isNullFlag; }
    void SetIsNullFlag(bool required) { m_isNullFlag = required; }

    // A binary column (a blob): listed, but never shown as text nor written by a statement,
    // so that saving a dialog never replaces the stored bytes.
    bool Binary() const { return m_binary; }
    void SetBinary(bool binary) { m_binary = binary; }

    int Index() const;
    QString DisplayName() const;
    void Assign(const TColnField& other) { AssignFrom(other); }

private:
    TColnFields* m_collection;
    bool m_isNullFlag = false;
    bool m_binary = false;
};

// The columns of a TSQLControl, addressed from 0.
class DATAKIT_EXPORT TColnFields : public TBinderColumns<TColnField, TColnFields>
{
public:
    using TBinderColumns::Add;
    TColnField* Add(const QString& name, TDataType type, const QString& msg, bool isNullFlag)
    {
        TColnField* item = Add(name, type, msg);
        item->SetIsNullFlag(isNullFlag);
        return item;
    }
    TColnField* GetItem(int index) const { return Items(index); }
    // Copies the column's settings into the item at index.
    void SetItem(int index, const TColnField& value);
};

// The older column binder of the basic-data dialogs: the same job as TSQLGenerator with its
// own rules. It reads the controls afresh every time; an update lists the columns from the
// first one with a value on; empty strings stay empty text; labels and buttons are not read.
class DATAKIT_EXPORT TSQLControl : public QObject
{
    Q_OBJECT
public:
    // The owner's child controls are the ones SetAllWinControl binds.
    explicit TSQLControl(QObject* owner = nullptr);
    ~TSQLControl() override;

    TColnFields& ColnFields() { return m_fields; }
    const TColnFields& ColnFields() const { return m_fields; }
    // Replaces the columns by copies of the given ones.
    void SetColnFields(const TColnFields& fields);
    TActionType ActionType() const { return m_actionType; }
    void SetActionType(TActionType type) { m_actionType = type; }
    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& table) { m_tableName = table; }
    // Whether an update statement gets the condition.
    bool Condition() const { return m_condition; }
    void SetCondition(bool use) { m_condition = use; }
    // The condition without the word where, with `?` for each of its values.
    QString ConditionExp() const { return m_conditionExp; }
    SqlParams ConditionParams() const { return m_conditionParams; }
    void SetConditionExp(const QString& condition, const SqlParams& params = {});
    ::DataSet* TgDataSet() const { return m_dataSet; }
    void SetTgDataSet(::DataSet* dataset) { m_dataSet = dataset; }
    TDatabaseStyle DataStyle() const { return m_dataStyle; }
    void SetDataStyle(TDatabaseStyle style) { m_dataStyle = style; }

    // Rebuilds the columns from every field of the open data set, typed by the declared
    // schema types of its table (or TableName).
    void GetDatasetFields();
    // Binds each column to the windowed control named column + "W" (case ignored).
    void SetAllWinControl();
    void ClearAllWinControl();
    TColnField* FieldByName(const QString& name) const;
    QString GetColnFieldItemValue(int index) const;
    // Shows the data set's current row in the columns and their controls. Raises TConvertError
    // for a date edit given no date, TDbError for a field the data set lacks.
    void InitUpdateData();
    // Reads the controls into the column values.
    void GetValue();
    // Reads and checks the columns from the second on; false after the first failure's message.
    bool CheckValue();
    // The record for ActionType, from the controls as they are now: the columns an insert or
    // update lists with their typed values, and the condition; the statement is built beneath
    // the windows. Raises TConvertError for a value that does not convert.
    TRecordValues RecordValues();

private:
    TColnFields m_fields;
    TActionType m_actionType = AtInsert;
    QString m_tableName;
    bool m_condition = true;
    QString m_conditionExp;
    SqlParams m_conditionParams;
    QPointer<::DataSet> m_dataSet;
    TDatabaseStyle m_dataStyle = dbtAccess;
};
