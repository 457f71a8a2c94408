#pragma once

#include "DataSet.h"
#include "appentities_export.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TZqForm_Jb;

// What an entity dialog is opened for.
enum TFormRunAction { raAdd = 0, raEdit = 1, raDelete = 2, raSelect = 3 };

// Makes the dialog of an entity call (the class of the original callers).
using TZqForm_JbClass = std::function<TZqForm_Jb*()>;

// The driver of one add, edit, delete or select on a basic-data list: reads the entity's
// table, key column, delete question, numbering flag and duplicate column from the section
// of sys/EntityParams.ini named by the caption, runs the dialog and reopens the list.
class APPENTITIES_EXPORT TZq_DataEntity_Jb : public QObject
{
    Q_OBJECT
public:
    explicit TZq_DataEntity_Jb(QObject* owner = nullptr);
    ~TZq_DataEntity_Jb() override;

    // The only entry point of callers. `dataSet` is accepted and not used. The result is the
    // dialog's key as a number (after add the key drawn when it opened, also when cancelled),
    // or 1 when there is none.
    static int CreateYWDataEntity(DataSet* query, const TZqForm_JbClass& formClass, TFormRunAction action,
                                  const QString& caption, DataSet* dataSet = nullptr,
                                  const QString& csTmp = QString());
    template <typename Form>
    static int CreateYWDataEntity(DataSet* query, TFormRunAction action, const QString& caption,
                                  DataSet* dataSet = nullptr, const QString& csTmp = QString())
    {
        return CreateYWDataEntity(
            query, [] { return new Form; }, action, caption, dataSet, csTmp);
    }

    // Deletes the list's current row through `deleteRow`, a business operation given the row's
    // key, after the delete question of the caption's section. A refusal or a failed delete is
    // shown and leaves the row; the list is reopened after a delete.
    static void DeleteYWDataEntity(DataSet* query, const QString& caption,
                                   const std::function<void(const QVariant& key)>& deleteRow);

    DataSet* ZqQuery() const { return m_query; }
    // Also points the list at CurDBAction when it changes.
    void SetQuery(DataSet* query);
    QLineEdit* BhEdit() const { return m_bhEdit; }
    // Names the edit that receives the automatic number of a new row; it shows the number the
    // save is expected to take at once.
    void SetEdit(QLineEdit* value);
    QString KeyField;
    QString KeyValue;
    QString NumberFlag;
    QString CsTmp;
    QString SameField;
    QString CheckSameValue;
    QString TableName;
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    QString DeleteMessage;
    DataSet* FormQuery() const { return m_formQuery; }
    TZqForm_JbClass FormClass;
    // The dialog while it is open.
    TZqForm_Jb* Form() const { return m_form; }

    // Opens the statement in the driver's own query (made on first use).
    DataSet* GetQuery(const QString& sql);
    // Reads the caption's section; false after a message when it is missing or names no
    // usable table and key.
    bool GetIniParams();
    void Add();
    void Edit();
    void Delete();

    // The value of `field` in the first row of `table` that `where` selects (empty when none).
    QString GetFileValue(const QString& table, const QString& field, const QString& where);
    // True when a row of `table` has `value` in `field`.
    bool GetSameValue(const QString& table, const QString& field, const QString& value);

private:
    void ShowForm(TFormRunAction action);
    void ReopenList();

    QPointer<DataSet> m_query;
    QPointer<QLineEdit> m_bhEdit;
    QString m_caption;
    DataSet* m_formQuery = nullptr;
    TZqForm_Jb* m_form = nullptr;

    friend class TZqForm_Jb;
};
