/*
 * Gives each connection its name and recovers when the stored string does not open. Each object
 * takes a unique Qt SQL connection name from a process-wide counter. GetDBMSName opens the
 * connection to learn its engine, and GetDialect builds the dialect from that name once.
 * TestConnect loads the stored string when none is set and tries to open it, gathering why it
 * failed into m_lastProblem. It then offers the connection dialog with that text, reloads the
 * string the dialog stored and opens it once more. The factory keeps one process-wide connection,
 * owned by the application object.
 */
#include "TZqADOConnection.h"
#include "TZqADOConnection_p.h"

#include "TConnectionString.h"
#include "TDbError.h"
#include "TDbPrompts.h"
#include "TDialect.h"
#include "TSchemaRunner.h"
#include "TStoredConnection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>

Q_LOGGING_CATEGORY(lcSql, "opsdesk.sql")

using namespace ZqConnection;

namespace {

QString nextConnectionName()
{
    // Static and atomic, so names stay unique across threads; fetchAndAddRelaxed returns the value
    // before adding, so the first name ends in 1.
    static QAtomicInt counter;
    return QStringLiteral("opsdesk-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

IZqDbConnection::~IZqDbConnection() = default;

TZqADOConnection::TZqADOConnection(QObject* owner) : QObject(owner), m_name(nextConnectionName()) {}

TZqADOConnection::~TZqADOConnection()
{
    // Close runs while the dialect and the child data sets still exist; they are released only
    // afterwards.
    Close();
    m_dialect.reset();
    // Queries made for this connection go before the driver connection is removed.
    qDeleteAll(findChildren<DataSet*>(Qt::FindDirectChildrenOnly));
    QSqlDatabase::removeDatabase(m_name);
}

// The connection string and the stored connection -------------------------------------------

bool TZqADOConnection::Connected() const
{
    // All three must hold: Open chose an engine, the name is registered, and its database is open.
    // Close resets m_engine, so the result is false after it.
    return m_engine != NoEngine && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

void TZqADOConnection::SetConnectionString(const QString& text)
{
    // The same string keeps an open connection; a different one closes it, so the next Open reads
    // the new text.
    if (text == m_connectionString)
        return;
    Close();
    m_connectionString = text;
}

QString TZqADOConnection::GetDBMSName()
{
    // Open raises TDbError for an empty or unknown string; after it opens, m_engine picks the
    // name.
    Open();
    switch (m_engine) {
    case SQLite:
        return QStringLiteral("SQLite");
    case SqlServer:
        return QStringLiteral("Microsoft SQL Server");
    case NoEngine:
        break;
    }
    return QString();
}

TDialect* TZqADOConnection::GetDialect()
{
    if (m_dialect)
        return m_dialect.get();
    // Built once and kept until SetDialect replaces it; a throw from GetDBMSName leaves it empty,
    // so the next call tries again.
    m_dialect.reset(TDialect::Create(GetDBMSName(), this));
    return m_dialect.get();
}

void TZqADOConnection::SetDialect(TDialect* dialect)
{
    m_dialect.reset(dialect);
}

bool TZqADOConnection::TestConnect()
{
    if (m_connectionString.isEmpty())
        SetConnectionString(TStoredConnection::Load());
    m_lastProblem.clear();
    try {
        Open();
        // Only a string that opened is stored again under the current key, so a string that fails
        // is never rewritten.
        TStoredConnection::RewriteUnderCurrentKey();
        return true;
    } catch (const TSchemaError& e) {
        // The dialog cannot mend this; the operator is told why before choosing anew.
        qCWarning(lcSql) << "schema not applied:" << e.Message() << e.DriverText() << e.Statement();
        TDbPrompts::Current().Tell(TDbPrompts::Error, e.ShownText(), QStringLiteral("错误"));
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "stored connection does not open:" << e.Message() << e.DriverText();
        // The operator gave up the opening: the program ends, no other database is offered.
        if (e.Problem() == TDbProblem::Cancelled) {
            TellCancelled(e);
            return false;
        }
        // A Jet string gets its fixed warning at once instead of a reason kept for the dialog.
        if (TConnectionString::KindOf(m_connectionString) == TConnectionString::JetKind)
            TDbPrompts::Current().Tell(TDbPrompts::Warning, kJetMessage, QStringLiteral("信息提示"));
        else if (e.Problem() != TDbProblem::None)
            m_lastProblem = e.ShownText();
        // A damaged file of the stored string is the likelier cause; it is named first.
        const QString fileProblem = TStoredConnection::FileProblem();
        if (!fileProblem.isEmpty())
            m_lastProblem = m_lastProblem.isEmpty() ? fileProblem : fileProblem + u'\n' + m_lastProblem;
    }
    // Reached after any failure except Cancelled; a declined dialog ends with false.
    if (!ShowConnectionDialog())
        return false;
    Close();
    // The dialog stores its choice through TStoredConnection, so the string is read back from
    // there; it is assigned directly because Close has just run.
    m_connectionString = TStoredConnection::Load();
    try {
        Open();
        return true;
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "new connection does not open:" << e.Message() << e.DriverText();
        if (e.Problem() == TDbProblem::Cancelled)
            TellCancelled(e);
        else
            TDbPrompts::Current().Tell(TDbPrompts::Error, e.ShownText(), QStringLiteral("错误"));
        return false;
    }
}

void TZqADOConnection::TellCancelled(const TDbError& e)
{
    // The start ends; the operator is told what the given-up work left, clear of the window of
    // the copy this one waited for.
    const QString caption = QStringLiteral("数据库没有打开");
    if (m_gaveUpOtherCopy)
        TDbPrompts::Current().TellClearOfOtherCopy(TDbPrompts::Warning, e.Message(), caption);
    else
        TDbPrompts::Current().Tell(TDbPrompts::Warning, e.Message(), caption);
}

bool TZqADOConnection::ShowConnectionDialog()
{
    return TDbPrompts::Current().ChooseConnection(m_lastProblem);
}

// The process-wide connection ---------------------------------------------------------------

namespace {

QPointer<TZqADOConnection>& factoryConnection()
{
    static QPointer<TZqADOConnection> connection;
    return connection;
}

} // namespace

IZqDbConnection* TZqDbConnectionFactory::CreateConnection()
{
    auto* connection = new TZqADOConnection(QCoreApplication::instance());
    factoryConnection() = connection;
    return connection;
}

IZqDbConnection* TZqDbConnectionFactory::Connection()
{
    // The QPointer turns null once the connection is deleted, so a new one is made then.
    if (!factoryConnection())
        return CreateConnection();
    return factoryConnection().data();
}
