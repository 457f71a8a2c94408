#pragma once

#include "TColumnKind.h"
#include "datakit_export.h"

#include <QHash>
#include <QString>

class DataSet;
class QObject;
class QWidget;

// What the two column binders share: finding a column's control by name, the declared
// types of a data set's columns, and the messages of a failed check or a missing row source.
class DATAKIT_EXPORT TBinderSupport
{
public:
    TBinderSupport() = delete;

    // The control below `owner` named column + "W" (case ignored); the last one when several
    // are, none when absent. Labels are left out with windowedOnly.
    static QWidget* ControlFor(const QObject* owner, const QString& column, bool windowedOnly);
    // The declared kind of each column of the data set's table (or `table` when the data set
    // names none), by upper-cased name; empty when neither names an existing table.
    static QHash<QString, TColumnKind> DeclaredKinds(const DataSet* dataset, const QString& table);
    // Shows the check's message (caption "提示") and gives the control the focus.
    static void ReportCheck(const QString& message, QWidget* control);
    // "对不起，请选择数据源！" when there is no data set.
    static bool HaveDataSet(const DataSet* dataset);
};
