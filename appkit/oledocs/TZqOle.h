#pragma once

#include "DataSet.h"
#include "TZqCzy.h"
#include "appoledocs_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TOleView;

// Documents (contracts with an attached file) in Jb_OleData: the record dialog for adding and
// editing, and the helpers that move an attached file between a blob column and a file.
class APPOLEDOCS_EXPORT TZqOle : public QObject
{
    Q_OBJECT
public:
    explicit TZqOle(QObject* owner = nullptr);
    ~TZqOle() override;

    TZqCzy* ZqCzy() const { return m_czy; }
    // With both set, ZqQuery reads through CurDBAction; clearing the operator takes the
    // connection away from the query.
    void SetZqCzy(TZqCzy* czy);
    // The query over Jb_OleData whose current row "编辑" edits.
    DataSet* ZqQuery() const { return m_query; }
    void SetZqQuery(DataSet* query);

    // The record dialog, captioned "添加" (no attachment yet) or "编辑" (the current row).
    void AddOleData();
    void AddOleData_Edit();
    void AddOleData_Zx() {}

    // Shows the current row's attachment in the view from a private copy ("TmpBlob" + the
    // row's Extension); a document that cannot be shown inside is opened by the desktop's
    // application. False, with the view unchanged, when the blob is empty.
    static bool DownLoadOleFile(DataSet* dataset, const QString& fieldName, TOleView* container);
    // Writes the current row's blob to the file; false when it is empty.
    static bool SaveObjectToFile(DataSet* dataset, const QString& fieldName, const QString& fileName);
    // Stores the whole file in the blob of the data set's current row and posts it; an empty
    // file name does nothing. Raises TDbError for a file that cannot be read or is larger than
    // a blob takes, before anything is stored.
    static void SaveOleFile(const QString& fileName, const QString& fieldName, DataSet* dataset);

private:
    void RunActOle(const QString& caption);
    void BindQuery();

    QPointer<TZqCzy> m_czy;
    QPointer<DataSet> m_query;
};
