/*
 * Gets a grid's footer sums from the database, by wrapping the list's own statement in one
 * aggregate query. Each column is summed as whole hundredths in a bigint and turned back into
 * Money. Compute runs the query at once and Apply hands the result to a grid. Follow reruns it in
 * the background each time the data set opens or closes, and drops any result whose open serial is
 * stale.
 */
#include "TGridSqlSums.h"

#include "DataSet.h"
#include "TDbError.h"
#include "TZqADOConnection.h"
#include "TZqDBGrid.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcGridSums, "opsdesk.gridsums")

namespace {

// Pairs fields and values by position. A missing row or value (no result row, or SQL NULL from
// summing no rows) gives a default QVariant, whose toLongLong is 0, so that field's sum is zero.
QHash<QString, Money> sumsOf(const QStringList& fields, const QVariantList& row)
{
    QHash<QString, Money> result;
    for (int i = 0; i < fields.size(); ++i)
        result.insert(fields.at(i), Money::FromFen(row.value(i).toLongLong()));
    return result;
}

} // namespace

SqlStatement TGridSqlSums::Statement(const SqlStatement& list, const QStringList& fields, bool embedded)
{
    QStringList sums;
    for (int i = 0; i < fields.size(); ++i) {
        // Field names are pasted into the SQL text, not bound as parameters, so each is checked
        // first.
        TZqADOConnection::CheckIdentifier(fields.at(i));
        // Aliases are numbered by position (ZqSum0, ZqSum1, …), so fields pair with result columns
        // by index. A value of 12.34 enters the sum as 1234.
        sums << QStringLiteral("sum(cast(round(%1*100, 0) as bigint)) as ZqSum%2").arg(fields.at(i)).arg(i);
    }
    QString rows = DataSet::WithoutTrailingOrderBy(list.Text).trimmed();
    if (embedded)
        rows = QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
               rows + QStringLiteral("\n) limit -1");
    SqlStatement s;
    s.Text = QStringLiteral("select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (") + rows +
             QStringLiteral(") ZqSums");
    // Wrapping adds no placeholders, so the list's parameters bind unchanged and in the same
    // order.
    s.Params = list.Params;
    return s;
}

QHash<QString, Money> TGridSqlSums::Compute(IZqDbConnection* connection, const SqlStatement& list,
                                            const QStringList& fields)
{
    QHash<QString, Money> result;
    if (fields.isEmpty() || !connection)
        return result;
    TZqADOConnection* db = connection->GetConnection();
    const SqlStatement s = Statement(list, fields, db->CurrentEngine() == TZqADOConnection::SQLite);
    auto query = db->Query(s.Text, s.Params);
    QVariantList row;
    // An aggregate without GROUP BY returns one row, read in field order.
    if (query->next()) {
        for (int i = 0; i < fields.size(); ++i)
            row << query->value(i);
    }
    return sumsOf(fields, row);
}

QStringList TGridSqlSums::SumFields(const TZqDBGrid& grid)
{
    QStringList fields;
    for (const TGridColumn& column : grid.Columns()) {
        // Duplicates are compared case-insensitively: "Amount" and "AMOUNT" give one field,
        // spelled as its first column spells it.
        if (column.footer == TFooterKind::Sum && !fields.contains(column.fieldName, Qt::CaseInsensitive))
            fields << column.fieldName;
    }
    return fields;
}

void TGridSqlSums::Apply(TZqDBGrid& grid, IZqDbConnection* connection, const SqlStatement& list)
{
    grid.SetFooterSumSource(TFooterSumSource::External);
    grid.SetFooterSums(Compute(connection, list, SumFields(grid)));
}

void TGridSqlSums::Follow(TZqDBGrid& grid, DataSet& data)
{
    // Guarded pointers, because update runs later from signals and from the background callback,
    // by which time either object may be gone.
    QPointer<TZqDBGrid> target(&grid);
    QPointer<DataSet> source(&data);
    auto update = [target, source] {
        if (!target || !source)
            return;
        const QStringList fields = SumFields(*target);
        TZqADOConnection* connection = source->Connection();
        // The sums of the rows shown before are no longer wanted.
        if (connection)
            connection->CancelBackgroundReads(target);
        if (!source->Active() || fields.isEmpty() || !connection) {
            target->SetFooterSums({});
            return;
        }
        SqlStatement s;
        // Statement raises on a field name that fails the identifier check. The error is caught
        // here so the list itself still opens.
        try {
            s = Statement({source->SQL(), source->Params()}, fields,
                          connection->CurrentEngine() == TZqADOConnection::SQLite);
        } catch (const std::exception& e) {
            qCWarning(lcGridSums) << "footer sums failed:" << e.what();
            target->SetFooterSums({});
            return;
        }
        target->SetFooterSumsPending();
        // Captured so the callback can tell whether the data set has been reopened since this read
        // began.
        const quint64 serial = source->OpenSerial();
        connection->ReadInBackground(
            s.Text, s.Params, target,
            [target, source, serial, fields](const QVariantList& row, const QString& error) {
                // A later opening brings sums of its own.
                if (!source || source->OpenSerial() != serial)
                    return;
                if (!error.isEmpty())
                    qCWarning(lcGridSums) << "footer sums failed:" << error;
                target->SetFooterSums(error.isEmpty() ? sumsOf(fields, row) : QHash<QString, Money>());
            });
    };
    // The grid is the connection context, so these connections end when the grid is destroyed. The
    // direct call covers the data set's current state.
    QObject::connect(&data, &DataSet::Opened, &grid, update);
    QObject::connect(&data, &DataSet::Closed, &grid, update);
    update();
}
