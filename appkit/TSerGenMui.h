#pragma once

#include "appkit_export.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class DataSet;
class TADOCachedControl;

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
