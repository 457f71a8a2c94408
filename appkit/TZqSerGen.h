#pragma once

#include "appkit_export.h"

#include <QObject>
#include <QString>

#include <functional>

class DataSet;
class TADOCachedControl;

// The lookup component: a business dialog hands it a query of its own, a caption and a
// SELECT statement; the lookup dialog shows the rows with a search bar and, when the user
// confirms a row, leaves the query positioned on it. Two more dialogs serve outside callers:
// a multi-select one copying chosen rows into a cached detail query, and a browse-only one.
// Closing a dialog by its window's close box chooses nothing.
class APPKIT_EXPORT TZqSerGen : public QObject
{
    Q_OBJECT
public:
    explicit TZqSerGen(QObject* owner = nullptr);
    ~TZqSerGen() override;

    // True when the user confirmed a row of a non-empty result; `dataSet` is then on that
    // row. An empty `sql` shows the rows the query holds. `keyField` is not used. A failing
    // statement raises TDbError before the dialog opens.
    bool ExectSerGen(DataSet* dataSet, const QString& caption, const QString& keyField, const QString& sql);
    // Chosen rows go to `query` (unsaved). `sql` and `showAll` are not used.
    bool ExectSerGen_Mui(TADOCachedControl* query, const QString& xhFn, const QString& auNumFn,
                         const QString& auNumValue, const QString& caption, const QString& itemFlag,
                         const QString& sql, bool showAll);
    void ExectSerOnly(const QString& caption);
};

// What the multi-select dialog does with the cached query, after the mapping file
// sys/ADDDATA_MUI.ini: the duplicate test and the copy of a search row into a new row.
class APPKIT_EXPORT TSerGenMui
{
public:
    TSerGenMui(TADOCachedControl* query, const QString& xhFn, const QString& auNumFn,
               const QString& auNumValue, const QString& itemFlag);

    // True when the result's current row was chosen already: any filter column equal to
    // that column of any chosen row. Never when "过滤标识" says other than "Y".
    bool IsChosen(const DataSet& result) const;
    // Adds the result's current row unless it is empty or chosen already. A column of the
    // mapping missing from either side is named in an error box and nothing is added.
    bool AddCurrent(const DataSet& result);
    // Adds every row of the result that is not chosen yet; `progress` gets (visited, total)
    // after each row. Returns the rows added.
    int AddAll(DataSet& result, const std::function<void(int, int)>& progress = {});
    // Makes a chosen row current.
    void MoveChosen(int row);
    // Removes the query's current row and renumbers.
    void RemoveCurrent();

private:
    QString MissingColumn(const DataSet& result) const;
    bool CheckColumns(const DataSet& result) const;
    void AddRow(const DataSet& result);

    TADOCachedControl* m_query;
    QString m_xhFn;
    QString m_auNumFn;
    QString m_auNumValue;
    QString m_itemFlag;
    QList<QPair<QString, QString>> m_copy;    // cached column -> search column or "默认值"
    QList<QPair<QString, QString>> m_default; // cached column -> constant
    QList<QPair<QString, QString>> m_filter;  // cached column -> search column
    bool m_filterOn = true;
};
