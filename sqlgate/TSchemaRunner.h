#pragma once

#include "TZqADOConnection.h"
#include "sqlgate_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Brings a database to the shipped schema: the files NNNN_name.sql of the engine's folder
// under schema/ are applied in number order, each once and in one transaction, and each
// is recorded in ZQS_SCHEMA_VERSION. Rows already in the database are kept.
class SQLGATE_EXPORT TSchemaRunner
{
public:
    TSchemaRunner() = delete;

    struct SchemaFile
    {
        int version = 0;
        QString name;
        QString path;
    };

    // <program folder>/schema/sqlite or .../schema/mssql.
    static QString SchemaFolder(TZqADOConnection::Engine engine);
    // The schema files of a folder in number order; raises TSchemaError on a number used twice.
    static QList<SchemaFile> Files(const QString& folder);
    // Applies what is missing and returns the number of files applied; raises TSchemaError
    // naming the file and the statement that failed (that file leaves nothing behind).
    static int Apply(TZqADOConnection& connection);
    static int Apply(TZqADOConnection& connection, const QString& folder);
    // Told before each file that is to be applied: its place among them (from 1), their number
    // and the file; false stops before that file.
    using BeforeStep = std::function<bool(int step, int steps, const SchemaFile& file)>;
    static int Apply(TZqADOConnection& connection, const QString& folder, const BeforeStep& before);
    static QList<int> AppliedVersions(TZqADOConnection& connection);
    // The files of the folder not yet applied to the database.
    static QList<SchemaFile> Pending(TZqADOConnection& connection, const QString& folder);

    // One statement per item. A statement ends at a ';' outside quotes, comments and
    // BEGIN ... END / CASE ... END blocks, or at a line holding only GO.
    static QStringList SplitStatements(const QString& text);
};
