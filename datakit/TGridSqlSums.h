#pragma once

#include "Money.h"
#include "SqlStatement.h"
#include "datakit_export.h"

#include <QHash>
#include <QStringList>

class DataSet;
class IZqDbConnection;
class TZqDBGrid;

// Footer sums of a list computed by the database: one aggregate statement over the list's
// own statement, in whole fen, so a long list need not be read to the end for its footer.
class DATAKIT_EXPORT TGridSqlSums
{
public:
    TGridSqlSums() = delete;

    // "select sum(cast(round(F*100, 0) as bigint)) ... from (<list>) ZqSums", the list without a
    // final ORDER BY that chooses no rows (SQL Server refuses one in a derived table). On the
    // embedded engine the list stands in "select F, ... from (<list>) limit -1", which names only
    // the summed columns, so the engine leaves out the joins that add no rows.
    // Field names must be plain names (TDbError otherwise).
    static SqlStatement Statement(const SqlStatement& list, const QStringList& fields, bool embedded);
    // The sums by field name; raises TDbError when the statement fails.
    static QHash<QString, Money> Compute(IZqDbConnection* connection, const SqlStatement& list,
                                         const QStringList& fields);
    // Gives the grid the sums of its footer-sum columns (the grid then takes its sums from the
    // caller); raises TDbError when the statement fails.
    static void Apply(TZqDBGrid& grid, IZqDbConnection* connection, const SqlStatement& list);

    // Keeps the grid's footer sums by SQL for the data set it shows: now, when the data set is
    // open, and each time it opens again (after a search). The sums are computed without holding
    // up the list; the footer shows "…" until they come. A failing sum statement leaves the
    // footer empty and is logged; it never stops the list.
    static void Follow(TZqDBGrid& grid, DataSet& data);
    // The grid's footer-sum fields, each once.
    static QStringList SumFields(const TZqDBGrid& grid);
};
