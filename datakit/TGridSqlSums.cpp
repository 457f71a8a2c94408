#include "TGridSqlSums.h"

#include "DataSet.h"
#include "TDbError.h"
#include "TZqADOConnection.h"
#include "TZqDBGrid.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcGridSums, "opsdesk.gridsums")

SqlStatement TGridSqlSums::Statement(const SqlStatement& list, const QStringList& fields)
{
    QStringList sums;
    for (int i = 0; i < fields.size(); ++i) {
        TZqADOConnection::CheckIdentifier(fields.at(i));
        sums << QStringLiteral("sum(cast(round(%1*100, 0) as bigint)) as ZqSum%2").arg(fields.at(i)).arg(i);
    }
    SqlStatement s;
    s.Text = QStringLiteral("select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
             DataSet::WithoutTrailingOrderBy(list.Text).trimmed() + QStringLiteral(") ZqSums");
    s.Params = list.Params;
    return s;
}

QHash<QString, Money> TGridSqlSums::Compute(IZqDbConnection* connection, const SqlStatement& list,
                                            const QStringList& fields)
{
    QHash<QString, Money> result;
    if (fields.isEmpty() || !connection)
        return result;
    const SqlStatement s = Statement(list, fields);
    auto query = connection->GetConnection()->Query(s.Text, s.Params);
    const bool row = query->next();
    for (int i = 0; i < fields.size(); ++i)
        result.insert(fields.at(i), Money::FromFen(row ? query->value(i).toLongLong() : 0));
    return result;
}

void TGridSqlSums::Apply(TZqDBGrid& grid, IZqDbConnection* connection, const SqlStatement& list)
{
    QStringList fields;
    for (const TGridColumn& column : grid.Columns()) {
        if (column.footer == TFooterKind::Sum && !fields.contains(column.fieldName, Qt::CaseInsensitive))
            fields << column.fieldName;
    }
    grid.SetFooterSumSource(TFooterSumSource::External);
    grid.SetFooterSums(Compute(connection, list, fields));
}

void TGridSqlSums::Follow(TZqDBGrid& grid, DataSet& data)
{
    QPointer<TZqDBGrid> target(&grid);
    QPointer<DataSet> source(&data);
    auto update = [target, source] {
        if (!target || !source)
            return;
        if (!source->Active()) {
            target->SetFooterSums({});
            return;
        }
        try {
            Apply(*target, source->Connection(), {source->SQL(), source->Params()});
        } catch (const std::exception& e) {
            qCWarning(lcGridSums) << "footer sums failed:" << e.what();
            target->SetFooterSums({});
        }
    };
    QObject::connect(&data, &DataSet::Opened, &grid, update);
    update();
}
