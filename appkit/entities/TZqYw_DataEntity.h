#pragma once

#include "DataSet.h"
#include "TZq_DataEntity_Jb.h"
#include "appentities_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TZqCzy;
class TZqYwForm;

// Makes the dialog of a business-record call.
using TZqYwFormClass = std::function<TZqYwForm*()>;

// The driver of one add, edit or delete of a business record that may belong to a master
// record: reads the table, key, captions, delete question and master table from the caption's
// section of sys/EntityParams.ini and runs the dialog. It does not reopen the caller's list.
class APPENTITIES_EXPORT TZqYw_DataEntity : public QObject
{
    Q_OBJECT
public:
    explicit TZqYw_DataEntity(QObject* owner = nullptr);
    ~TZqYw_DataEntity() override;

    // `dataSet`: the master row for adding a detail. The result is KeyValue as a number, 1 when
    // it is none.
    static int CreateYWDataEntity(DataSet* query, const TZqYwFormClass& formClass, TFormRunAction action,
                                  const QString& caption, DataSet* dataSet = nullptr);
    static int CreateYWDataEntity_Cs(DataSet* query, const TZqYwFormClass& formClass, TFormRunAction action,
                                     const QString& caption, const QString& cs, DataSet* dataSet = nullptr);

    DataSet* ZqQuery() const { return m_query; }
    // Also points the list at CurDBAction when it changes.
    void SetQuery(DataSet* query);
    // Stores nothing: the operator always reads as none.
    void SetCzy(TZqCzy*) {}
    TZqCzy* ZqCzy() const { return nullptr; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }

    QString AddCaption = QStringLiteral("添加");
    QString EditCaption = QStringLiteral("编辑");
    QString KeyField;
    QString KeyValue;
    QString CsValue;
    QString TableName;
    QString MasterField;
    QString MasterTableName;
    QString DeleteMessage;
    TZqYwFormClass FormClass;

    // Reads the caption's section; false after a message when it names no usable table and key,
    // or a master table without a usable master key.
    bool GetIniParams();
    void Add();
    void Add(DataSet* masterDataSet);
    void Edit();
    // Asks DeleteMessage and deletes the list's current row; errors pass to the caller.
    void Delete();
    // Opens the statement in the driver's one reusable query.
    DataSet* GetQuery(const QString& sql, const SqlParams& params = {});

    static void AddYwLog(const QString& ywType, const QString& caption, const QString& typeId);
    static void ShowYwLog(const QString& ywType, const QString& caption, const QString& typeId);
    // Numbers `xhField` 1..n in the rows' order of `query`, then reopens it.
    static void SetDataXl(DataSet* query, const QString& table, const QString& xhField,
                          const QString& keyField);
    void ShowXpWarnData() {}
    QString GetFileValue(const QString& table, const QString& field, const QString& where);
    bool GetSameValue(const QString& table, const QString& field, const QString& value);

private:
    void ShowForm(const QString& caption, TFormRunAction action, DataSet* masterDataSet);

    QPointer<DataSet> m_query;
    QString m_caption;
    DataSet* m_formQuery = nullptr;
};
