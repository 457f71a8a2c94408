#pragma once

#include "IZqDbConnection.h"
#include "TZqForm.h"
#include "appentities_export.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DataSet;
class TEntityManagerForm;

// Makes the dialog of an entity-manager call.
using TEntityManagerFormClass = std::function<TEntityManagerForm*()>;

// The driver of one add, edit or delete of a record through its dialog: reads the table, key,
// delete question, numbering flag and duplicate column from the caption's section of
// Config/EntityParams.ini, runs the dialog and reopens the caller's list.
class APPENTITIES_EXPORT TEntityManager : public QObject
{
    Q_OBJECT
public:
    explicit TEntityManager(QObject* owner = nullptr);
    ~TEntityManager() override;

    // The entry point of callers. The result is the dialog's key as a number (after add the
    // key drawn when it opened, also when cancelled), or 1 when there is none.
    static int CreateEntityManager(TFormEntityAction action, const QString& caption, ::DataSet* dataSet,
                                   const TEntityManagerFormClass& formClass,
                                   ::DataSet* masterDataSet = nullptr, const QString& parameter = QString());
    template <typename Form>
    static int CreateEntityManager(TFormEntityAction action, const QString& caption, ::DataSet* dataSet,
                                   ::DataSet* masterDataSet = nullptr, const QString& parameter = QString())
    {
        return CreateEntityManager(
            action, caption, dataSet, [] { return new Form; }, masterDataSet, parameter);
    }

    QLineEdit* NumberEdit() const { return m_numberEdit; }
    // The edit that receives the document number of a new record; null = no number.
    void SetNumberEdit(QLineEdit* edit);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    ::DataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(::DataSet* dataset) { m_dataSet = dataset; }
    ::DataSet* MasterDataSet() const { return m_masterDataSet; }
    void SetMasterDataSet(::DataSet* dataset) { m_masterDataSet = dataset; }
    IZqDbConnection* Connection() const { return m_connection; }

    QString KeyField;
    QString KeyValue;
    QString NumberFlag;
    QString Parameter;
    QString SameField;
    QString SameParamValue;
    QString TableName;
    QString DeleteMessage;
    TEntityManagerFormClass FormClass;

    // Reads the caption's section; false after a message when it is missing or names no usable
    // table, key or duplicate column.
    bool GetIniParams();
    void Add();
    void Edit();
    void Delete();
    // True when a row of the table has the value in the column (names checked, value bound).
    bool CheckSameValue(const QString& table, const QString& field, const QString& value);
    // Not offered: raises "方法未实现!".
    QString GetFieldValue(const QString& table, const QString& field, const QString& where);

private:
    void ShowForm(TFormEntityAction action);

    QPointer<QLineEdit> m_numberEdit;
    QString m_caption;
    QPointer<::DataSet> m_dataSet;
    QPointer<::DataSet> m_masterDataSet;
    IZqDbConnection* m_connection;
};
