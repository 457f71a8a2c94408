/*
 * Finds the numbered schema files of a folder, works out which are missing from the version table,
 * and runs each in a transaction of its own, one split statement at a time. Apply creates the
 * version table when needed, then asks Pending, which takes Files less AppliedVersions; the
 * optional before-step callback may stop the run between files. A failing statement rolls its file
 * back and comes out as a TSchemaError naming the file, the statement and the driver text.
 */
#include "TSchemaRunner.h"

#include "TDbError.h"

#include "TUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// One row per applied file: its number, its file name and when it was applied.
const QString kVersionTable = QStringLiteral("ZQS_SCHEMA_VERSION");

void ensureVersionTable(TZqADOConnection& connection)
{
    // Version is the primary key, so a second insert of the same number fails instead of recording
    // a file twice.
    const QString columns = QStringLiteral(" (Version INTEGER NOT NULL PRIMARY KEY, FileName VARCHAR(200), "
                                           "AppliedAt DATETIME)");
    // Two workstations may open a new file at the same moment. Nothing is written when the
    // table is there: a write would wait for the check of the file.
    if (connection.CurrentEngine() == TZqADOConnection::SQLite && !connection.TableExists(kVersionTable))
        connection.Run(QStringLiteral("create table if not exists ") + kVersionTable + columns);
    else if (!connection.TableExists(kVersionTable))
        connection.Run(QStringLiteral("create table ") + kVersionTable + columns);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QString TSchemaRunner::SchemaFolder(TZqADOConnection::Engine engine)
{
    const QString sub = engine == TZqADOConnection::SqlServer ? QStringLiteral("schema/mssql")
                                                              : QStringLiteral("schema/sqlite");
    return TUtils::ResolvePath(sub);
}

QList<TSchemaRunner::SchemaFile> TSchemaRunner::Files(const QString& folder)
{
    // The match ignores case, so 0001_Init.SQL counts; exactly four digits and an underscore must
    // lead the name.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})_.*\\.sql$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<SchemaFile> files;
    // Sorting by name puts the four-digit prefixes in number order and a repeated number next to
    // its twin: 0003_a.sql and 0003_b.sql raise below, while notes.txt or 12_x.sql are skipped.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const auto match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        SchemaFile file;
        file.version = match.captured(1).toInt();
        file.name = name;
        file.path = QDir(folder).filePath(name);
        if (!files.isEmpty() && files.last().version == file.version)
            throw TSchemaError(QStringLiteral("数据库结构文件编号重复：") + files.last().name +
                               QStringLiteral("，") + name);
        files << file;
    }
    return files;
}

QList<int> TSchemaRunner::AppliedVersions(TZqADOConnection& connection)
{
    QList<int> versions;
    if (!connection.TableExists(kVersionTable))
        return versions;
    const auto query =
        connection.Query(QStringLiteral("select Version from ZQS_SCHEMA_VERSION order by Version"));
    while (query->next())
        versions << query->value(0).toInt();
    return versions;
}

int TSchemaRunner::Apply(TZqADOConnection& connection)
{
    return Apply(connection, SchemaFolder(connection.CurrentEngine()));
}

int TSchemaRunner::Apply(TZqADOConnection& connection, const QString& folder)
{
    return Apply(connection, folder, {});
}

QList<TSchemaRunner::SchemaFile> TSchemaRunner::Pending(TZqADOConnection& connection, const QString& folder)
{
    QList<SchemaFile> files = Files(folder);
    const QList<int> applied = AppliedVersions(connection);
    // A file counts as applied by its number alone, so renaming an applied file does not run it
    // again.
    files.removeIf([&applied](const SchemaFile& file) { return applied.contains(file.version); });
    return files;
}

int TSchemaRunner::Apply(TZqADOConnection& connection, const QString& folder, const BeforeStep& before)
{
    // A folder without schema files returns before the version table is created, so nothing is
    // written.
    if (Files(folder).isEmpty())
        return 0;
    ensureVersionTable(connection);
    const QList<SchemaFile> pending = Pending(connection, folder);
    int count = 0;
    for (int step = 0; step < pending.size(); ++step) {
        const SchemaFile& file = pending.at(step);
        // A false answer stops before the file is read; the number applied so far is returned, not
        // an error.
        if (before && !before(step + 1, int(pending.size()), file))
            break;
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly))
            throw TSchemaError(QStringLiteral("无法读取数据库结构文件：") + file.name);
        const QString text = QString::fromUtf8(in.readAll());
        QString statement;
        // The file's statements and its version row share this transaction, so the file is
        // recorded only if all of them succeed.
        connection.BeginTransaction();
        try {
            // Another workstation may have applied it since we looked.
            if (connection
                    .Scalar(QStringLiteral("select count(*) from ZQS_SCHEMA_VERSION where Version=?"),
                            {file.version})
                    .toInt() == 0) {
                for (const QString& s : SplitStatements(text)) {
                    statement = s;
                    connection.Run(s);
                }
                // Cleared so that a failure of the version insert reports no statement rather than
                // the file's last one.
                statement.clear();
                connection.Run(QStringLiteral("insert into ZQS_SCHEMA_VERSION(Version,FileName,AppliedAt) "
                                              "values(?,?,?)"),
                               {file.version, file.name, QDateTime::currentDateTime()});
                ++count;
            }
            // Committed even when the file was already recorded; then nothing ran and the count
            // stays as it was.
            connection.EndTransaction(true);
        } catch (const TDbError& e) {
            try {
                // A failing rollback is swallowed so that the error raised is the one from the
                // file.
                connection.EndTransaction(false);
            } catch (const TDbError&) {
            }
            throw TSchemaError(QStringLiteral("数据库结构文件 %1 执行失败：%2").arg(file.name, e.Message()),
                               statement, e.DriverText());
        }
    }
    return count;
}

// Copies the text into current and decides at each character whether a statement ends; comments
// stay inside statements, the ending ';' is dropped and each statement is trimmed. Example:
// "create table t(a int); -- done\n;" gives one statement, because the text after the first ';'
// holds only a comment.
QStringList TSchemaRunner::SplitStatements(const QString& text)
{
    QStringList statements;
    QString current;
    // Becomes true once current holds more than whitespace and comments; a stretch without code is
    // dropped rather than emitted empty.
    bool hasCode = false;
    int depth = 0;
    const int n = int(text.size());

    auto finish = [&]() {
        if (hasCode)
            statements << current.trimmed();
        current.clear();
        hasCode = false;
        depth = 0;
    };

    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        // A line holding only GO ends the batch.
        if ((i == 0 || text[i - 1] == u'\n') && depth >= 0) {
            int end = int(text.indexOf(u'\n', i));
            if (end < 0)
                end = n;
            if (text.mid(i, end - i).trimmed().compare(QStringLiteral("GO"), Qt::CaseInsensitive) == 0) {
                finish();
                i = end + 1;
                continue;
            }
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            int end = int(text.indexOf(u'\n', i));
            if (end < 0)
                end = n;
            current += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            int end = int(text.indexOf(QStringLiteral("*/"), i + 2));
            end = end < 0 ? n : end + 2;
            current += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            int j = i + 1;
            while (j < n) {
                if (text[j] == close) {
                    // A doubled quote or backquote, as in 'it''s', stays inside the quoted text;
                    // for '[' the first ']' closes it.
                    if (j + 1 < n && text[j + 1] == close && close != u']') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            current += text.mid(i, j - i);
            hasCode = true;
            i = j;
            continue;
        }
        // Whole words are read at once so keywords match only as full words: BEGIN counts, BEGINS
        // and BEGIN_X do not.
        if (isWordChar(c) && (i == 0 || !isWordChar(text[i - 1]))) {
            int j = i;
            while (j < n && isWordChar(text[j]))
                ++j;
            const QString word = text.mid(i, j - i).toUpper();
            // Example: "select case when a=1 then 0 end; select 2" has depth 1 from CASE to END,
            // then 0, so the ';' splits it in two. An END at depth 0 is ignored.
            if (word == QStringLiteral("BEGIN") || word == QStringLiteral("CASE"))
                ++depth;
            else if (word == QStringLiteral("END") && depth > 0)
                --depth;
            current += text.mid(i, j - i);
            hasCode = true;
            i = j;
            continue;
        }
        if (c == u';' && depth == 0) {
            finish();
            ++i;
            continue;
        }
        if (!c.isSpace())
            hasCode = true;
        current += c;
        ++i;
    }
    // Text after the last ';' or GO is a statement too when it holds code.
    finish();
    return statements;
}
