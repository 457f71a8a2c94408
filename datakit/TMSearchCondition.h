#pragma once

#include "TSearchDefinitions.h"
#include "datakit_export.h"

#include <QList>
#include <QString>

// One row of the multi-condition search: its connector to the rows above ("同时" or "或者";
// ignored on the first row), field, comparison and typed value.
struct DATAKIT_EXPORT TMSearchRow
{
    QString connector;
    TSearchField field;
    QString comparison;
    QString value;
};

// The statement of a multi-condition search, the values as parameters.
class DATAKIT_EXPORT TMSearchCondition
{
public:
    // The condition of one row; empty when it gives none (no value, or a comparison the field's
    // value does not allow). A number or date that does not read gives `message` instead.
    static QString RowCondition(const TMSearchRow& row, SqlParams& params, QString& message);
    // "select * from T where ..." over the rows, or a message and no statement.
    static TSearchBuild Build(const QString& table, const QList<TMSearchRow>& rows);
    // The message when no row gives a condition.
    static QString NoConditionMessage();
};
