// Names and the catalogue: plain identifiers, a table's declared columns, whether it exists.

#include "TZqADOConnection.h"

#include "TDbError.h"

#include <QRegularExpression>

bool TZqADOConnection::IsPlainIdentifier(const QString& name)
{
    // At most one dotted prefix is allowed, itself a plain name: dbo.Orders and _tmp1 match, while
    // 1abc, a.b.c and "Order Items" do not.
    static const QRegularExpression plain(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

void TZqADOConnection::CheckIdentifier(const QString& name)
{
    if (!IsPlainIdentifier(name))
        throw TDbError(QStringLiteral("名称不是有效的表名或字段名：") + name);
}

QList<TColumnInfo> TZqADOConnection::TableColumns(const QString& table)
{
    CheckIdentifier(table);
    QList<TColumnInfo> columns;
    // Opens only when no engine is chosen yet, so m_engine below reflects the open connection.
    if (m_engine == NoEngine)
        Open();
    if (m_engine == SQLite) {
        const auto query = Query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (query->next()) {
            TColumnInfo column;
            column.name = query->value(1).toString();
            column.declaredType = query->value(2).toString();
            column.notNull = query->value(3).toInt() != 0;
            column.defaultValue = query->value(4);
            column.primaryKey = query->value(5).toInt() != 0;
            columns << column;
        }
    } else {
        const auto query =
            Query(QStringLiteral("select c.COLUMN_NAME, c.DATA_TYPE, c.CHARACTER_MAXIMUM_LENGTH, "
                                 "c.NUMERIC_PRECISION, c.NUMERIC_SCALE, c.IS_NULLABLE, "
                                 "c.COLUMN_DEFAULT from INFORMATION_SCHEMA.COLUMNS c "
                                 "where c.TABLE_NAME=? order by c.ORDINAL_POSITION"),
                  {table.section(u'.', -1)});
        while (query->next()) {
            TColumnInfo column;
            column.name = query->value(0).toString();
            QString type = query->value(1).toString().toUpper();
            // Rebuilds the declared text. For example, varchar with length 20 gives VARCHAR(20),
            // and decimal with precision 12 and scale 2 gives NUMERIC(12,2). primaryKey stays
            // false on this engine.
            if (type.contains(QStringLiteral("CHAR")) && !query->value(2).isNull())
                type += QStringLiteral("(%1)").arg(query->value(2).toInt());
            else if (type == QStringLiteral("NUMERIC") || type == QStringLiteral("DECIMAL"))
                type = QStringLiteral("NUMERIC(%1,%2)")
                           .arg(query->value(3).toInt())
                           .arg(query->value(4).toInt());
            column.declaredType = type;
            column.notNull = query->value(5).toString() == QStringLiteral("NO");
            column.defaultValue = query->value(6);
            columns << column;
        }
    }
    return columns;
}

bool TZqADOConnection::TableExists(const QString& table)
{
    CheckIdentifier(table);
    Open();
    // collate nocase finds the table whatever case the caller used, and views count as tables.
    if (m_engine == SQLite)
        return Scalar(QStringLiteral("select count(*) from sqlite_master where type in ('table','view') and "
                                     "name=? collate nocase"),
                      {table})
                   .toInt() > 0;
    // OBJECT_ID takes the name with its owner prefix as it is, and is null when no such object
    // exists.
    return Scalar(QStringLiteral("select case when OBJECT_ID(?) is null then 0 else 1 end"), {table})
               .toInt() > 0;
}
