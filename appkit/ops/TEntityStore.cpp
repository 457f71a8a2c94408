#include "TEntityStore.h"

#include <algorithm>

#include "DateFormats.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TIniFile.h"
#include "TNumbering.h"
#include "TRefusal.h"
#include "TStatementBuilder.h"
#include "TUtils.h"
#include "TZqADOConnection.h"
#include "TZqBhgl.h"

namespace {

// Sets the column's value, or lists the column with it.
void SetColumn(QList<TColumnParam>& columns, const QString& name, const QVariant& value)
{
    for (TColumnParam& column : columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0) {
            column.value = value;
            return;
        }
    }
    columns << TColumnParam{name, value};
}

QVariant ColumnValue(const QList<TColumnParam>& columns, const QString& name)
{
    for (const TColumnParam& column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return column.value;
    return {};
}

// Refuses a column that the entity's table does not have.
void RequireColumns(TZqADOConnection* connection, const QString& table, const QStringList& names)
{
    const QList<TColumnInfo> known = connection->TableColumns(table);
    for (const QString& name : names) {
        const bool found = std::any_of(known.cbegin(), known.cend(), [&](const TColumnInfo& column) {
            return column.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!found)
            throw TRefusal(QStringLiteral("对不起，资料表〖%1〗没有字段〖%2〗!").arg(table, name));
    }
}

QString EntityFile(TEntityKind kind)
{
    if (kind == TEntityKind::Manager)
        return TUtils::ConfigPath() + QStringLiteral("EntityParams.ini");
    return TUtils::ResolvePath(QStringLiteral("sys\\EntityParams.ini"));
}

} // namespace

QString TEntityConfig::ReadChecked(TEntityKind kind, const QString& caption, TEntityConfig& config)
{
    if (kind == TEntityKind::OleDocument) {
        config = TEntityConfig();
        config.TableName = QStringLiteral("Jb_OleData");
        config.KeyField = QStringLiteral("Ole_Id");
        return QString();
    }
    const TIniFile ini(EntityFile(kind));
    config.TableName = ini.ReadString(caption, QStringLiteral("表名")).trimmed();
    config.KeyField = ini.ReadString(caption, QStringLiteral("主键")).trimmed();
    config.DeleteMessage = ini.ReadString(caption, QStringLiteral("删除提示"));
    config.NumberFlag = ini.ReadString(caption, QStringLiteral("编号标识")).trimmed();
    config.SameField = ini.ReadString(caption, QStringLiteral("检查是否相同字段")).trimmed();
    // Without its section a dialog could only build broken statements.
    if (!ini.SectionExists(caption))
        return QStringLiteral("对不起，实体参数文件中没有〖") + caption + QStringLiteral("〗的设置!");
    const bool named = TZqADOConnection::IsPlainIdentifier(config.TableName) &&
                       TZqADOConnection::IsPlainIdentifier(config.KeyField) &&
                       (config.SameField.isEmpty() || TZqADOConnection::IsPlainIdentifier(config.SameField));
    if (!named)
        return QStringLiteral("对不起，实体参数〖") + caption +
               QStringLiteral("〗的表名、主键或检查字段不正确!");
    if (kind == TEntityKind::BusinessRecord) {
        // That framework neither checks duplicates nor numbers.
        config.SameField.clear();
        config.NumberFlag.clear();
    }
    return QString();
}

TEntityConfig TEntityConfig::Read(TEntityKind kind, const QString& caption)
{
    TEntityConfig config;
    const QString refusal = ReadChecked(kind, caption, config);
    if (!refusal.isEmpty())
        throw TRefusal(refusal);
    return config;
}

void TEntityStore::RefuseDuplicate(TZqADOConnection* connection, const QString& table, const QString& field,
                                   const QString& value)
{
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(field);
    if (connection->Scalar(QStringLiteral("select count(*) from %1 where %2=?").arg(table, field), {value})
            .toInt() > 0)
        throw TRefusal(QStringLiteral("对不起，已存在〖") + value + QStringLiteral("〗的资料!"));
}

TEntitySaved TEntityStore::Save(const TEntityRecord& record)
{
    TZqADOConnection* connection = CurDBAction;
    if (!connection)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    const TEntityConfig config = TEntityConfig::Read(record.kind, record.caption);
    const QString& table = config.TableName;
    const QString& keyField = config.KeyField;
    if (record.table.trimmed().compare(table, Qt::CaseInsensitive) != 0)
        throw TRefusal(QStringLiteral("对不起，〖%1〗不是〖%2〗的资料表!")
                           .arg(record.table, record.caption.isEmpty() ? table : record.caption));
    const bool numbering = record.adding && record.issueNumber && !config.NumberFlag.isEmpty();
    QStringList names;
    for (const TColumnParam& column : record.columns)
        names << column.name;
    if (numbering && !record.numberColumn.isEmpty())
        names << record.numberColumn;
    RequireColumns(connection, table, names);
    for (const QString& name : std::as_const(names))
        TZqADOConnection::CheckIdentifier(name);

    TEntitySaved saved;
    QList<TColumnParam> columns = record.columns;
    TDbTransaction transaction(connection);
    saved.key = record.key;
    if (!record.adding && (saved.key.isNull() || saved.key.toString().trimmed().isEmpty()))
        throw TRefusal(QStringLiteral("对不起，该资料已不存在，不能保存!"));
    // Checked under the transaction's write lock, before a number is taken, so that a refused
    // save uses no number and two saves of one value cannot both pass.
    if (!config.SameField.isEmpty()) {
        bool check = record.adding;
        if (!record.adding) {
            const QString stored =
                connection
                    ->Scalar(
                        QStringLiteral("select %1 from %2 where %3=?").arg(config.SameField, table, keyField),
                        {saved.key})
                    .toString();
            check = stored.trimmed() != record.sameValue.trimmed();
        }
        if (check)
            RefuseDuplicate(connection, table, config.SameField, record.sameValue);
    }
    if (numbering) {
        if (record.kind == TEntityKind::Manager) {
            TNumbering numbers;
            saved.number = numbers.IssueNumber(config.NumberFlag);
        } else {
            TZqBhgl numbers;
            if (record.numberDate.isValid())
                numbers.SetDate(record.numberDate);
            saved.number = numbers.IssueBH(config.NumberFlag);
        }
        if (!record.numberColumn.isEmpty())
            SetColumn(columns, record.numberColumn, saved.number);
    }
    if (record.adding) {
        if (record.kind == TEntityKind::OleDocument && saved.key.toString().trimmed().isEmpty())
            saved.key = connection->AllocateKey(TZqADOConnection::TbIdCounter, table, keyField);
        if (saved.key.toString().trimmed().isEmpty())
            saved.key = ColumnValue(columns, keyField); // the dialog's own key, when it gave one
        else
            SetColumn(columns, keyField, saved.key);
        const SqlStatement statement = TStatementBuilder::Insert(table, columns);
        connection->Run(statement.Text, statement.Params);
    } else {
        const SqlStatement statement =
            TStatementBuilder::Update(table, columns, true, keyField + QStringLiteral("=?"), {saved.key});
        // Another workstation deleted the row meanwhile: nothing would be saved.
        if (connection->Run(statement.Text, statement.Params) == 0)
            throw TRefusal(QStringLiteral("对不起，该资料已不存在，不能保存!"));
    }
    for (const TCachedRows& rows : record.details)
        TCachedRowsStore::Apply(rows);
    for (const auto& followUp : record.followUps)
        followUp(saved.key);
    transaction.Commit();
    return saved;
}

void TEntityStore::Delete(TZqADOConnection* connection, const QString& table, const QString& keyField,
                          const QVariant& key)
{
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(keyField);
    TDbTransaction transaction(connection);
    connection->Run(QStringLiteral("delete from %1 where %2=?").arg(table, keyField), {key});
    transaction.Commit();
}

void TEntityStore::Renumber(TZqADOConnection* connection, const QString& table, const QString& xhField,
                            const QString& keyField, const QVariantList& keys)
{
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(xhField);
    TZqADOConnection::CheckIdentifier(keyField);
    const QString sql = QStringLiteral("update %1 set %2=? where %3=?").arg(table, xhField, keyField);
    TDbTransaction transaction(connection);
    for (int i = 0; i < keys.size(); ++i)
        connection->Run(sql, {i + 1, keys.at(i)});
    transaction.Commit();
}

void TEntityStore::AddYwLog(const QString& ywType, qint64 recordKey, const QString& caption,
                            const QString& note, const QString& operatorName, const QDate& date)
{
    if (!CurDBAction)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    TDbTransaction transaction(CurDBAction);
    const QString key = CurDBAction->GetTbId(QStringLiteral("Jb_YwLog"), QStringLiteral("YwLogId"));
    CurDBAction->Run(
        QStringLiteral("insert into Jb_YwLog (YwLogId, YwLogType, YwLogType_Id, YwLogCaption, "
                       "Bz_YwLog, Jbr_YwLog, JbDate_YwLog) values (?,?,?,?,?,?,?)"),
        {key.toLongLong(), ywType, recordKey, caption, note, operatorName, DateFormats::DateText(date)});
    transaction.Commit();
}
