#include "TestDatabase.h"

#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TSchemaRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kRelativeFile = QStringLiteral("Data/opsdesk.db");

// Built once per test program from the shipped schema files, then copied for each test.
QString templateFile()
{
    static QTemporaryDir dir;
    static QString file;
    if (!file.isEmpty())
        return file;
    const QString path = dir.filePath(QStringLiteral("template.db"));
    {
        TZqADOConnection connection;
        connection.SetApplySchemaOnOpen(false);
        connection.SetConnectionString(TConnectionString::Embedded(path));
        connection.Open();
        connection.Query(QStringLiteral("PRAGMA synchronous=OFF"));
        TSchemaRunner::Apply(connection); // the schema of the program folder, a copy of deploy/
        connection.Query(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    file = path;
    return file;
}

} // namespace

TestDatabase::TestDatabase()
{
    const QString target = DatabaseFile();
    QDir().mkpath(QFileInfo(target).path());
    try {
        QFile::copy(templateFile(), target);
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_db = new TDBAction();
        m_db->SetConnectionString(ConnectionString());
        m_db->Open();
        // A throw-away database need not wait for the disk at every commit.
        m_db->Query(QStringLiteral("PRAGMA synchronous=OFF"));
    } catch (const TDbError& e) {
        qFatal("test database: %s %s", qPrintable(e.Message()), qPrintable(e.DriverText()));
    }
    CurDBAction = m_db;
}

TestDatabase::~TestDatabase()
{
    if (CurDBAction == m_db)
        CurDBAction = nullptr;
    delete m_db;
}

QString TestDatabase::DatabaseFile() const
{
    return FilePath(kRelativeFile);
}

QString TestDatabase::ConnectionString()
{
    return TConnectionString::Embedded(kRelativeFile);
}
