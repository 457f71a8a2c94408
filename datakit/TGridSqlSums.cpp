#include "TGridSqlSums.h"

#include "DataSet.h"
#include "TDbError.h"
#include "TZqADOConnection.h"
#include "TZqDBGrid.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcGridSums, "opsdesk.gridsums")

QString TGridSqlSums::WithoutOrderBy(const QString& sql)
{
    int depth = 0;
    QChar quote;
    qsizetype cut = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (i == 0 || !sql.at(i - 1).isLetterOrNumber()) &&
                   sql.mid(i, 5).compare(QLatin1String("order"), Qt::CaseInsensitive) == 0) {
            qsizetype j = i + 5;
            if (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
                continue;
            while (j < sql.size() && sql.at(j).isSpace())
                ++j;
            if (j > i + 5 && sql.mid(j, 2).compare(QLatin1String("by"), Qt::CaseInsensitive) == 0)
                cut = i;
        }
    }
    return cut < 0 ? sql : sql.left(cut).trimmed();
}

SqlStatement TGridSqlSums::Statement(const SqlStatement& list, const QStringList& fields)
{
    QStringList sums;
    for (int i = 0; i < fields.size(); ++i) {
        TZqADOConnection::CheckIdentifier(fields.at(i));
        sums << QStringLiteral("sum(cast(round(%1*100, 0) as bigint)) as ZqSum%2").arg(fields.at(i)).arg(i);
    }
    SqlStatement s;
    s.Text = QStringLiteral("select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
             WithoutOrderBy(list.Text) + QStringLiteral(") ZqSums");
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
