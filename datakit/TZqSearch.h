#pragma once

#include "DataSet.h"
#include "SqlStatement.h"
#include "datakit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// A search query over a file of search definitions: runs the statement of a search into
// ResultObject (or its own data set) and offers the multi-condition search dialog.
class DATAKIT_EXPORT TZqSearch : public QObject
{
    Q_OBJECT
public:
    explicit TZqSearch(QObject* owner = nullptr);
    ~TZqSearch() override;

    QString ParamFileName() const { return m_paramFileName; }
    void SetParamFileName(const QString& name) { m_paramFileName = name; }
    // Receives the rows; when none is set the search's own data set does.
    DataSet* ResultObject() const { return m_result; }
    void SetResultObject(DataSet* dataset) { m_result = dataset; }
    DataSet* OwnDataSet() const { return m_own; }
    // The data set that holds the rows of the last search.
    DataSet* Target() const;
    QString DBFName() const { return m_dbfName; }
    bool IfSearch() const { return m_ifSearch; }

    // Runs the select statement into the target; false after "查询条件错误" when it fails.
    bool ExeSQL(const SqlStatement& statement);
    // Opens the multi-condition search of `subject` (Sys/MainSearch.ini); true when a search ran.
    bool ExcuteMultiSearch(const QString& subject, QWidget* parent = nullptr);

    // Sys/MainSearch.ini of the program folder.
    static QString MainSearchFile();

private:
    friend class TfrmMSearch;
    void SetDBFName(const QString& name) { m_dbfName = name; }

    QString m_paramFileName;
    QPointer<DataSet> m_result;
    DataSet* m_own;
    QString m_dbfName;
    bool m_ifSearch = true;
};

// Shows the multi-condition search of `subject` modally; true when `search` ran a search.
DATAKIT_EXPORT bool MSearch(const QString& subject, TZqSearch* search, QWidget* parent = nullptr);
