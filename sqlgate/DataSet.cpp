/*
 * Holds the rows of one SQL statement run on a TZqADOConnection, with a current row, navigation,
 * counts and row-by-row editing written back to one table through its key field. Rows are read on
 * demand into pages of 512, and only a small set of recently used pages stays in memory. A page
 * that was let go is read again by a statement that starts at it: by key when the statement's
 * ORDER BY yields a unique key, otherwise by row offset, checked against the last row read. On
 * SQLite a select can also be read on a worker from the database file (OpenBeside, RequestMore,
 * far pages). Each worker result comes back with a ticket or serial and is dropped once the data
 * set has moved on. Counts come from a wrapping count statement, in the background when possible,
 * and a change is announced through CountKnown or ListChanged.
 */
#include "DataSet.h"

#include "TBesideWork.h"
#include "TDbError.h"
#include "TSideRead.h"
#include "TZqADOConnection.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

// Without a connection, Open and OpenBeside throw until SetConnection gives one.
DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::DataSet(TZqADOConnection* connection, QObject* parent) : QObject(parent), m_connection(connection) {}

// Stopping the read beside moves its ticket on before the half-read statement is released.
DataSet::~DataSet()
{
    StopBeside();
    m_pending.reset();
}

TZqADOConnection* DataSet::Connection() const
{
    return m_connection.data();
}

void DataSet::SetConnection(TZqADOConnection* connection)
{
    // Rows read through another connection are closed away; setting the same connection again
    // keeps them open.
    if (connection != m_connection)
        Close();
    m_connection = connection;
    // The key order depends on the connection's tables, so KeyOrder works it out again on its next
    // call.
    m_keyFound = false;
}

void DataSet::SetSQL(const QString& sql, const SqlParams& params)
{
    // Closing first leaves no row or pending statement of the old text behind; the key order is
    // found again for the new text.
    Close();
    m_sql = sql;
    m_params = params;
    m_keyFound = false;
}

namespace {

// Row r lives in page r / 512 at slot r % 512; for example, row 1300 is slot 276 of page 2.
constexpr int kPageRows = 512;
// Pages kept in memory per data set: a grid shows a few dozen rows, a scan moves forward.
constexpr int kKeptPages = 16;

// A shared empty row, returned by reference for any row that is not held, so callers never get a
// reference to a temporary.
const QVariantList& noRow()
{
    static const QVariantList empty;
    return empty;
}

// Runs `work` from the event loop, unless the data set has begun another read meanwhile (its
// serial moved on) or is gone.
template <typename Work> void LaterForThisRead(QObject* dataSet, const quint64* serial, Work work)
{
    // The lambda captures the serial's address and its value now, and compares them when the
    // queued call runs; Qt drops a queued functor whose context object has been destroyed, so the
    // address is only read while the data set lives.
    QMetaObject::invokeMethod(
        dataSet,
        [serial, read = *serial, work] {
            if (*serial == read)
                work();
        },
        Qt::QueuedConnection);
}

} // namespace

// Reads at once on the caller's thread: it fills the field names, reads the first rows through
// First, and emits Opened before it returns.
void DataSet::Open()
{
    if (!m_connection)
        throw TDbError(QStringLiteral("数据集没有连接数据库。"), m_sql);
    Close();
    // For a SQLite select, StartStatement may append a tie-breaking key to the order, so rows come
    // in the same order that later keyed statements resume from.
    auto query = m_connection->Query(CanReadFromRow() ? StartStatement() : m_sql, m_params);
    const QSqlRecord record = query->record();
    m_fields.clear();
    for (int i = 0; i < record.count(); ++i)
        m_fields << record.fieldName(i);
    m_state = Browse;
    // A new serial makes queued work, background counts and far reads that belong to the previous
    // read do nothing when they arrive.
    ++m_serial;
    if (query->isSelect()) {
        m_pending = std::move(query);
        m_more = true;
        if (m_connection->CurrentEngine() == TZqADOConnection::SQLite) {
            // The statement stays open and rows are read as they are wanted; HoldStatement starts
            // the idle timer that lets the statement go later.
            HoldStatement();
        } else {
            // KeepAll comes before FetchAll, so no page is let go while the whole result is read
            // and RowAt never has to run the statement again.
            KeepAll(); // one active statement per connection on SQL Server
            FetchAll();
        }
    } else {
        // A statement without rows: the count is known to be 0, and m_more stays false as Close
        // left it.
        m_knownCount = 0;
    }
    // First calls EnsureRow(0), which on a held SQLite statement reads a first batch of 256 rows.
    First();
    emit Opened();
}

void DataSet::Close()
{
    // Closed is emitted, and the serial moved on, only when the data set was open, so closing one
    // that is already closed is silent.
    const bool wasActive = m_state != Inactive;
    StopBeside();
    m_opening = false;
    m_besideFailed = false;
    m_pending.reset();
    m_again.reset();
    m_againAt = -1;
    m_pages.clear();
    m_used.clear();
    m_far.clear();
    m_farUsed.clear();
    m_farWanted.clear();
    if (m_farRead)
        m_farRead->Cancel();
    m_farRead.reset();
    m_farReading = -1;
    m_keepAll = false;
    m_fetched = 0;
    m_wantedTo = 0;
    m_more = false;
    m_fields.clear();
    // -1 means the number of rows is not known yet.
    m_knownCount = -1;
    m_listTotal = -1;
    m_tail.clear();
    m_pageEnds.clear();
    m_besideCheck = false;
    // A count of the rows let go is of no use: its engine work stops.
    if (m_connection)
        m_connection->CancelBackgroundReads(this);
    m_counting = false;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = Inactive;
    m_editValues.clear();
    m_editChanged.clear();
    if (wasActive) {
        ++m_serial;
        emit Closed();
    }
}

// Reading beside the caller -------------------------------------------------------------------

namespace {

Q_LOGGING_CATEGORY(lcDataSet, "opsdesk.sql.dataset")

} // namespace

bool DataSet::CanReadBeside() const
{
    // Reading beside needs a SQLite select that can be taken up from a row, no earlier failure,
    // and no open transaction, because a worker on its own connection to the file would not see
    // uncommitted rows. It also needs a database file to open.
    return CanReadFromRow() && !m_besideFailed && !m_connection->InTransaction() &&
           !m_connection->DatabaseFile().isEmpty();
}

void DataSet::OpenBeside()
{
    if (!m_connection)
        throw TDbError(QStringLiteral("数据集没有连接数据库。"), m_sql);
    // Where reading beside is not possible, this opens at once and returns with the rows already
    // there.
    if (!CanReadBeside()) {
        Open();
        return;
    }
    Close();
    m_connection->Open();
    // Opened, or OpenFailed, comes later from BesideRows or BesideDone, which look at m_opening to
    // tell the first batch apart.
    m_opening = true;
    StartBeside(0, kPageRows);
}

void DataSet::StopBeside() const
{
    // The ticket moves on before cancelling, so row batches and done calls the old read has
    // already posted fail the ticket check and are ignored.
    ++m_besideTicket;
    if (m_beside)
        m_beside->Cancel();
    m_beside.reset();
}

void DataSet::StartBeside(int from, int wanted)
{
    StopBeside();
    const std::shared_ptr<TSideRead> read = TSideRead::Make();
    // The read is resumable and wants `wanted` rows; RequestMore can raise that number later
    // through m_beside->Want.
    read->SetResumable(true);
    read->Want(wanted);
    m_beside = read;
    // m_besideFrom is where this read started; RequestMore counts the rows it wants from there.
    m_besideFrom = from;
    const quint64 ticket = m_besideTicket;
    const QString file = m_connection->DatabaseFile();
    QString sql;
    SqlParams params;
    // FromStatement sets m_besideCheck when the statement restarts from a row number at the last
    // row read, whose first row BesideRows must then compare.
    FromStatement(from, &sql, &params, &m_besideCheck);
    if (from > 0)
        Recount();
    // The worker gets a guarded pointer and the ticket rather than a plain this.
    const QPointer<DataSet> self(const_cast<DataSet*>(this));
    TBesideWork::Run([self, ticket, file, sql, params, read] {
        const TSideRead::RowSink sink = [self, ticket](const QStringList& fields,
                                                       QList<QVariantList>&& rows) {
            // Each batch goes back with the ticket the read started under, so BesideRows can tell
            // whether it still belongs to the current read.
            TBesideWork::Post(self, [self, ticket, fields, rows = std::move(rows)]() mutable {
                self->BesideRows(ticket, fields, std::move(rows));
            });
            return true;
        };
        const TSideRead::Result result = read->Run(file, sql, params, -1, sink);
        TBesideWork::Post(self, [self, ticket, result] {
            self->BesideDone(ticket, result.fields, result.error, result.cancelled, result.paused);
        });
    });
}

void DataSet::BesideRows(quint64 ticket, const QStringList& fields, QList<QVariantList>&& rows)
{
    // Batches from a stopped or replaced read, and empty batches, are ignored.
    if (ticket != m_besideTicket || !m_beside || rows.isEmpty())
        return;
    const bool opening = m_opening;
    // The first batch of an opening makes the data set open: it sets the fields and the Browse
    // state, and moves the serial on like Open does.
    if (opening) {
        m_opening = false;
        m_fields = fields;
        m_state = Browse;
        ++m_serial;
        m_more = true;
        m_knownCount = -1;
    }
    if (m_besideCheck && !opening) {
        // Taken up from the row number: its first row must be the one read there last.
        m_besideCheck = false;
        // takeFirst removes the repeated row, so the row read last time is not stored a second
        // time.
        const bool same = SameAsTail(rows.takeFirst());
        if (!same) {
            RowsMoved();
            return;
        }
        if (rows.isEmpty())
            return;
    }
    // NoteRow runs before StoreRow for each row, so m_tail and the page ends always describe the
    // last row stored.
    const int first = m_fetched;
    m_rowsRead += rows.size();
    for (const QVariantList& row : std::as_const(rows)) {
        NoteRow(m_fetched, row);
        StoreRow(m_fetched, row);
        ++m_fetched;
    }
    if (opening) {
        First();
        emit Opened();
    } else {
        emit RowsFetched(first, m_fetched - 1);
    }
}

// The cases are checked in order: a stale ticket, a cancelled read, a pause, an error, an opening
// that found no row, a check still owed, and then the true end of the list.
void DataSet::BesideDone(quint64 ticket, const QStringList& fields, const QString& error, bool cancelled,
                         bool paused)
{
    if (ticket != m_besideTicket)
        return;
    m_beside.reset();
    if (cancelled) {
        m_opening = false;
        return;
    }
    if (paused && !m_opening) {
        // More rows follow from a new statement when they are wanted, also when they were
        // wanted just as this one ended.
        if (m_wantedTo > m_fetched && m_more)
            StartBeside(m_fetched, m_wantedTo - m_fetched);
        return;
    }
    if (!error.isEmpty()) {
        qCWarning(lcDataSet).noquote() << "reading beside failed:" << error << "|" << m_sql;
        // Later rows are read at once, where the failure shows as it always did.
        m_besideFailed = true;
        if (m_opening) {
            m_opening = false;
            // An opening that fails leaves the data set Inactive, as Close left it.
            emit OpenFailed(error);
        }
        return;
    }
    if (m_opening) {
        // No row at all.
        m_opening = false;
        m_fields = fields;
        m_state = Browse;
        ++m_serial;
        m_more = false;
        First();
        emit Opened();
        return;
    }
    if (std::exchange(m_besideCheck, false)) {
        // Taken up from the row number, and not even the row read there last came: the list
        // shrank before it.
        RowsMoved();
        return;
    }
    m_more = false;
    // At the end, the count becomes exactly the rows read; a different count taken earlier is
    // corrected, and the totals are checked again.
    const int counted = std::exchange(m_knownCount, m_fetched);
    // The rows ended elsewhere than the count said (rows saved or removed meanwhile).
    if (counted >= 0 && counted != m_fetched) {
        emit CountKnown(m_fetched);
        Recount();
    }
}

void DataSet::RequestMore(int count)
{
    // Asks for `count` more rows without blocking where it can: the running read is extended, a
    // held statement reads in place, or a new read starts beside.
    if (!m_more || m_opening || count <= 0)
        return;
    // m_wantedTo keeps the furthest row asked for, so BesideDone can resume a read that paused
    // short of it.
    m_wantedTo = qMax(m_wantedTo, m_fetched + count);
    if (m_beside) {
        // Want counts from where the read started: with 700 rows read, the read begun at 512 and
        // 300 more asked for, it wants 488 rows, which covers up to row 999.
        m_beside->Want(qint64(m_fetched - m_besideFrom) + count);
        return;
    }
    // A held statement, or a list that cannot be read beside, is read here and now through
    // FetchMore.
    if (m_pending || !CanReadBeside()) {
        FetchMore(count);
        return;
    }
    StartBeside(m_fetched, count);
}

// Far rows ----------------------------------------------------------------------------------

namespace {

// Rows from the start closer than this to the rows read are read on from there instead.
constexpr int kNearRows = 2 * kPageRows;
// Far pages asked for and not read yet: those asked for last are read, older ones forgotten
// (a page still on screen is asked for again when it is painted).
constexpr int kWantedFarPages = 4;

} // namespace

bool DataSet::CanReadFarRows() const
{
    // Far pages need an open list still being read, a known count to bound them, and reading
    // beside.
    return m_state != Inactive && m_more && m_knownCount >= 0 && CanReadBeside();
}

bool DataSet::IsFarRow(int row) const
{
    // With 512 rows read and a count of 10000, rows 1536 through 9999 are far; row 1000 is near
    // and is read on in order.
    return m_more && m_knownCount >= 0 && row < m_knownCount && row >= m_fetched + kNearRows &&
           CanReadFromRow();
}

void DataSet::FarStatement(int page, QString* sql, SqlParams* params, int* rows, bool* reversed) const
{
    const int first = page * kPageRows;
    // The last page may be short: with a count of 1300, page 2 covers rows 1024 to 1299, so it
    // reads 276 rows.
    const int last = qMin(m_knownCount, first + kPageRows) - 1;
    *rows = qMax(0, last - first + 1);
    // Next to a page held, by key: after its last row or before its first, so pages read at
    // different times neither repeat nor miss a row.
    const auto held = m_far.constFind(page - 1);
    // Only a full previous page ends just before this page, so its last row is the right key to
    // start after.
    if (held != m_far.constEnd() && held->size() == kPageRows &&
        KeyedStatement(&held->constLast(), nullptr, false, sql, params)) {
        *sql += QStringLiteral("\nlimit ?");
        *params << *rows;
        *reversed = false;
        return;
    }
    const auto next = m_far.constFind(page + 1);
    // Read backward from the next page's first row, the rows arrive in reverse order; StoreFarPage
    // turns them around.
    if (next != m_far.constEnd() && !next->isEmpty() &&
        KeyedStatement(&next->constFirst(), nullptr, true, sql, params)) {
        *sql += QStringLiteral("\nlimit ?");
        *params << *rows;
        *reversed = true;
        return;
    }
    // A page reached by a jump is found by its row number.
    const int afterLast = m_knownCount - 1 - last;
    const QString fromEnd = afterLast < first ? FromEndStatement(StartStatement()) : QString();
    *reversed = !fromEnd.isEmpty();
    *params = m_params;
    if (*reversed) {
        *sql = fromEnd;
        *params << *rows << afterLast;
    } else {
        *sql = PageStatement(StartStatement());
        *params << *rows << first;
    }
}

const QList<QVariantList>* DataSet::FarPage(int page) const
{
    // A page not held is read at once on the caller's thread.
    if (!m_far.contains(page))
        LoadFarPage(page);
    const auto found = m_far.constFind(page);
    if (found == m_far.constEnd())
        return nullptr;
    // The page moves to the end of the use list, so it is the last one let go.
    m_farUsed.removeOne(page);
    m_farUsed.append(page);
    return &found.value();
}

void DataSet::LoadFarPage(int page) const
{
    QString sql;
    SqlParams params;
    int rows = 0;
    bool reversed = false;
    FarStatement(page, &sql, &params, &rows, &reversed);
    QList<QVariantList> read;
    {
        // Read at once and let go: the statement holds no snapshot after it.
        auto query = m_connection->Query(sql, params);
        // At most `rows` rows are taken, even if the statement would return more.
        while (read.size() < rows && query->next())
            read << ReadRow(*query);
    }
    // The braces end the query before the page is stored.
    StoreFarPage(page, std::move(read), reversed);
}

void DataSet::StoreFarPage(int page, QList<QVariantList> rows, bool reversed) const
{
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    m_far.insert(page, std::move(rows));
    m_farUsed.removeOne(page);
    m_farUsed.append(page);
    // Only the 16 most recently used far pages are kept; the page just stored is last in the list,
    // so it is never the one let go.
    while (m_farUsed.size() > kKeptPages)
        m_far.remove(m_farUsed.takeFirst());
}

// Never blocks, which is what painting needs: `held` false means the value is not read yet and a
// read has been asked for, so the caller asks again later.
QVariant DataSet::FarValue(int row, int column, bool* held) const
{
    *held = true;
    if (row < m_fetched)
        return RowValue(row, column);
    if (!IsFarRow(row)) {
        // Just beyond the rows read: they are read on from there, beside the caller.
        *held = false;
        if (m_more)
            const_cast<DataSet*>(this)->RequestMore(row - m_fetched + kPageRows / 2);
        return {};
    }
    const int page = row / kPageRows;
    const auto found = m_far.constFind(page);
    if (found == m_far.constEnd()) {
        *held = false;
        AskFarPage(page);
        return {};
    }
    // The use list is only changed when the page is not already last, which saves work on every
    // cell painted from the same page.
    if (m_farUsed.isEmpty() || m_farUsed.constLast() != page) {
        m_farUsed.removeOne(page);
        m_farUsed.append(page);
    }
    // A short page, or a column out of range, yields an empty QVariant.
    return found->value(row % kPageRows).value(column);
}

void DataSet::AskFarPage(int page) const
{
    // The page being read right now is not queued again.
    if (page == m_farReading)
        return;
    if (!CanReadBeside()) {
        LoadFarPage(page);
        return;
    }
    m_farWanted.removeOne(page);
    m_farWanted.append(page);
    // Only the 4 newest requests are kept; StartFarRead takes the newest first, so the page on
    // screen now goes ahead of pages scrolled past.
    while (m_farWanted.size() > kWantedFarPages)
        m_farWanted.removeFirst();
    // One far read runs at a time; FarPageRead starts the next when this one ends.
    if (!m_farRead)
        StartFarRead();
}

void DataSet::StartFarRead() const
{
    if (m_farWanted.isEmpty())
        return;
    const int page = m_farWanted.takeLast();
    QString sql;
    SqlParams params;
    int rows = 0;
    bool reversed = false;
    FarStatement(page, &sql, &params, &rows, &reversed);
    const std::shared_ptr<TSideRead> read = TSideRead::Make();
    m_farRead = read;
    m_farReading = page;
    const QPointer<DataSet> self(const_cast<DataSet*>(this));
    // The serial is captured, so a read started for an earlier open is dropped in FarPageRead.
    const quint64 serial = m_serial;
    const QString file = m_connection->DatabaseFile();
    TBesideWork::Run([self, serial, page, reversed, file, sql, params, rows, read] {
        const TSideRead::Result result = read->Run(file, sql, params, rows);
        TBesideWork::Post(self, [self, serial, page, reversed, result] {
            self->FarPageRead(serial, page, reversed, result.rows,
                              result.error.isEmpty() && !result.cancelled);
        });
    });
}

void DataSet::FarPageRead(quint64 serial, int page, bool reversed, const QList<QVariantList>& rows, bool ok)
{
    // A read for an earlier open is dropped without touching the current far-read state.
    if (serial != m_serial)
        return;
    m_farRead.reset();
    m_farReading = -1;
    if (ok) {
        m_rowsRead += rows.size();
        StoreFarPage(page, rows, reversed);
        const int first = page * kPageRows;
        // The range announced stops at the known count: page 2 with a count of 1300 announces rows
        // 1024 to 1299.
        emit FarRowsRead(first, qMin(m_knownCount, first + kPageRows) - 1);
    } else {
        // A failed page stays unread; painting it again asks for it again.
        qCWarning(lcDataSet).noquote() << "reading a far page failed |" << m_sql;
    }
    // Reads the next page still wanted, if any.
    StartFarRead();
}

// Reading rows ------------------------------------------------------------------------------

bool DataSet::CanReadFromRow() const
{
    // Only the first six characters count, lowered, so "  WITH t AS" qualifies. Only such SQLite
    // statements can be restarted at a row, counted in the database, or read beside; all others
    // are read once, in order.
    const QString head = m_sql.trimmed().left(6).toLower();
    return m_connection && m_connection->CurrentEngine() == TZqADOConnection::SQLite &&
           (head.startsWith(QStringLiteral("select")) || head.startsWith(QStringLiteral("with")));
}

std::unique_ptr<QSqlQuery> DataSet::QueryFrom(int row) const
{
    QString sql;
    SqlParams params;
    bool check = false;
    // The row check that FromStatement may ask for is not used by this caller.
    FromStatement(row, &sql, &params, &check);
    return m_connection->Query(sql, params);
}

void DataSet::FromStatement(int row, QString* sql, SqlParams* params, bool* check) const
{
    *check = false;
    // Two cases: taking up the reading at the end of the rows read, or reading again a page that
    // was read before.
    if (row == m_fetched) {
        // Taking up the reading: after the last row read.
        if (row == 0 || (!m_tail.isEmpty() && KeyedStatement(&m_tail, nullptr, false, sql, params))) {
            if (row == 0) {
                *sql = StartStatement();
                *params = m_params;
            }
            return;
        }
        *sql = FromRowStatement(StartStatement());
        *params = m_params;
        *params << row - 1;
        *check = true;
        return;
    }
    // Reading a page again: its rows as they stand now, between the last rows of the page before
    // and of itself.
    const int page = row / kPageRows;
    const auto before = m_pageEnds.constFind(page - 1);
    const auto own = m_pageEnds.constFind(page);
    const QVariantList* upTo = own != m_pageEnds.constEnd() ? &own.value() : &m_tail;
    if ((page == 0 || before != m_pageEnds.constEnd()) && !upTo->isEmpty() &&
        KeyedStatement(page == 0 ? nullptr : &before.value(), upTo, false, sql, params))
        return;
    *params = m_params;
    if (row == 0) {
        *sql = StartStatement();
        return;
    }
    *sql = FromRowStatement(StartStatement());
    *params << row;
}

bool DataSet::SameAsTail(const QVariantList& row) const
{
    // Rows of different width never match; values are compared case-sensitively, and a null
    // matches only a null.
    bool same = row.size() == m_tail.size();
    for (int c = 0; same && c < row.size(); ++c)
        same = SameValue(row.at(c), m_tail.at(c), false);
    return same;
}

void DataSet::NoteRow(int row, const QVariantList& values) const
{
    // m_tail is the last row noted; the last row of each full page is kept as that page's end. Row
    // 1023, for example, ends page 1.
    m_tail = values;
    if (row % kPageRows == kPageRows - 1)
        m_pageEnds.insert(row / kPageRows, values);
}

void DataSet::Recount()
{
    // Works only once a total has been learned (RequestCount sets m_listTotal), and only for
    // statements the database can count.
    if (m_listTotal < 0 || !m_connection || !CanReadFromRow())
        return;
    const quint64 serial = m_serial;
    QString sql;
    SqlParams params;
    if (m_more && !m_tail.isEmpty() && KeyedStatement(&m_tail, nullptr, false, &sql, &params)) {
        // What the list holds: the rows read and the rows after them now.
        const int read = m_fetched;
        // This counts the rows after the last row read, by key, so it stays right even when rows
        // before the reading point changed.
        m_connection->ReadInBackground(CountStatement(sql), params, this,
                                       [this, serial, read](const QVariantList& row, const QString& error) {
                                           if (serial != m_serial || !error.isEmpty() || row.isEmpty() ||
                                               !m_more)
                                               return;
                                           // Example: 1024 rows read and 300 after them gives
                                           // 1324.
                                           const int holds = read + row.constFirst().toInt();
                                           if (holds != m_knownCount && m_knownCount >= 0) {
                                               m_knownCount = holds;
                                               emit CountKnown(holds);
                                           }
                                       });
    }
    // The whole statement is counted again; a total different from the one learned is announced
    // through ListChanged.
    m_connection->ReadInBackground(CountStatement(m_sql), m_params, this,
                                   [this, serial](const QVariantList& row, const QString& error) {
                                       if (serial != m_serial || !error.isEmpty() || row.isEmpty())
                                           return;
                                       const int total = row.constFirst().toInt();
                                       if (m_listTotal >= 0 && total != m_listTotal) {
                                           m_listTotal = total;
                                           emit ListChanged(total);
                                       }
                                   });
}

void DataSet::RowsMoved()
{
    // Rows were added or removed before the place the reading stopped, and without a key the
    // rows after it cannot be told apart: the list is read again from its start.
    qCInfo(lcDataSet).noquote() << "rows moved while the list was paused; read again |" << m_sql;
    // Reading stops at once; the new open runs later from the event loop, outside the BesideRows
    // or FetchMore call that found the move, and only if no other read has begun.
    StopBeside();
    m_pending.reset();
    m_more = false;
    LaterForThisRead(this, &m_serial, [this] {
        try {
            OpenBeside();
        } catch (const std::exception& e) {
            qCWarning(lcDataSet).noquote() << "reading again failed:" << e.what();
            Close();
        }
    });
}

QVariantList DataSet::ReadRow(QSqlQuery& query) const
{
    // A row is as wide as m_fields; extra result columns are not read.
    const int columns = int(m_fields.size());
    QVariantList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row << query.value(c);
    ++m_rowsRead;
    return row;
}

void DataSet::HoldStatement() const
{
    // The statement is registered with the connection each time rows are read from it.
    m_connection->RegisterPending(const_cast<DataSet*>(this));
    // A statement half read keeps the engine's snapshot: once the rows stop being wanted it is
    // let go (and taken up again after the rows read), so an open list never holds the journal.
    if (QThread::currentThread() != thread())
        return;
    if (!m_idle) {
        m_idle = new QTimer(const_cast<DataSet*>(this));
        m_idle->setSingleShot(true);
        connect(m_idle, &QTimer::timeout, this, [this] { SuspendReading(); });
    }
    // Restarted on each use, so the statement is let go only after IdleEndMs with no rows read.
    m_idle->start(TSideRead::IdleEndMs());
}

void DataSet::SuspendReading() const
{
    m_again.reset();
    m_againAt = -1;
    if (!m_pending)
        return;
    // A statement that cannot be restarted at a row is read to its end instead of being dropped.
    if (!CanReadFromRow()) {
        FetchAll();
        return;
    }
    // With the statement gone, the next FetchMore starts a new one from m_fetched.
    m_pending.reset();
}

// Blocking: reads up to `count` rows on the caller's thread and returns how many it read.
int DataSet::FetchMore(int count) const
{
    if (!m_more || count <= 0)
        return 0;
    // Rows wanted now are read here; what the read beside would still bring is not wanted.
    StopBeside();
    if (!m_pending) {
        QString sql;
        SqlParams params;
        bool check = false;
        FromStatement(m_fetched, &sql, &params, &check);
        m_pending = m_connection->Query(sql, params);
        // Taking up a list after rows were already read: its count may have changed meanwhile.
        if (m_fetched > 0)
            const_cast<DataSet*>(this)->Recount();
        if (check) {
            // Taken up from the row number: its first row must be the one read there last.
            const bool same = m_pending->next() && SameAsTail(ReadRow(*m_pending));
            if (!same) {
                const_cast<DataSet*>(this)->RowsMoved();
                return 0;
            }
        }
    }
    HoldStatement();
    const int first = m_fetched;
    int fetched = 0;
    while (fetched < count) {
        if (!m_pending->next()) {
            m_pending.reset();
            m_more = false;
            // At the end of the list, the count becomes the rows read; a count that differed
            // before is corrected through CountKnown.
            const int counted = std::exchange(m_knownCount, m_fetched);
            if (counted >= 0 && counted != m_fetched)
                emit const_cast<DataSet*>(this)->CountKnown(m_fetched);
            break;
        }
        const QVariantList row = ReadRow(*m_pending);
        NoteRow(m_fetched, row);
        StoreRow(m_fetched, row);
        ++m_fetched;
        ++fetched;
    }
    if (fetched > 0)
        emit const_cast<DataSet*>(this)->RowsFetched(first, first + fetched - 1);
    return fetched;
}

void DataSet::FetchAll() const
{
    // Reads in batches of 1024 until the list ends; for a large list this blocks until every row
    // is read.
    while (m_more)
        FetchMore(1024);
}

void DataSet::Touch(int page) const
{
    // The page last used needs no change, which keeps repeated reads from one page cheap.
    if (!m_used.isEmpty() && m_used.constLast() == page)
        return;
    m_used.removeOne(page);
    m_used.append(page);
    // A page let go gives back its buffer too (clear() keeps it): a list read to its end would
    // keep one for every page.
    while (!m_keepAll && m_used.size() > kKeptPages)
        m_pages[m_used.takeFirst()] = QList<QVariantList>();
}

void DataSet::StoreRow(int row, const QVariantList& values) const
{
    // A row past the rows read can only be a far row; it is changed in its far page if that page
    // is held, and dropped otherwise.
    if (row > m_fetched) {
        // A far row (edited where its page was read).
        const auto found = m_far.find(row / kPageRows);
        if (found != m_far.end() && row % kPageRows < found->size())
            (*found)[row % kPageRows] = values;
        return;
    }
    const int page = row / kPageRows;
    // The page list grows as far as the row's page.
    while (m_pages.size() <= page)
        m_pages.append(QList<QVariantList>());
    const int at = row % kPageRows;
    if (at > 0 && m_pages.at(page).isEmpty())
        LoadPage(page); // the page was let go while it was being filled
    QList<QVariantList>& rows = m_pages[page];
    // A row within the page is replaced, the next row is appended, and a row beyond the next is
    // dropped.
    if (at < rows.size())
        rows[at] = values;
    else if (at == rows.size())
        rows.append(values);
    Touch(page);
}

void DataSet::LoadPage(int page) const
{
    const int first = page * kPageRows;
    // A statement still standing at this page's first row is reused, so pages read again one after
    // another share it: after page 3 (rows 1536 to 2047), m_againAt is 2048 and page 4 continues.
    if (!m_again || m_againAt != first) {
        m_again = QueryFrom(first);
        m_againAt = first;
    }
    HoldStatement();
    QList<QVariantList> rows;
    // Only rows read before are read again, so the last page stops at m_fetched.
    const int last = qMin(first + kPageRows, m_fetched);
    while (m_againAt < last && m_again->next()) {
        rows << ReadRow(*m_again);
        ++m_againAt;
    }
    // Read by key, a page's statement ends with the page; the rows changed since show empty.
    if (m_againAt < last || ResumesByKey()) {
        m_again.reset();
        m_againAt = -1;
    }
    m_pages[page] = rows;
    Touch(page);
}

const QVariantList& DataSet::RowAt(int row) const
{
    // A far row may block, since FarPage reads a missing page at once.
    if (row >= m_fetched && IsFarRow(row)) {
        const QList<QVariantList>* page = FarPage(row / kPageRows);
        const int at = row % kPageRows;
        return page && at < page->size() ? page->at(at) : noRow();
    }
    if (row < 0 || row >= m_fetched)
        return noRow();
    const int page = row / kPageRows;
    // A page that was let go is read again here, on the caller's thread.
    if (m_pages.at(page).isEmpty())
        LoadPage(page);
    else
        Touch(page);
    const QList<QVariantList>& rows = m_pages.at(page);
    const int at = row % kPageRows;
    return at < rows.size() ? rows.at(at) : noRow();
}

int DataSet::RowsKept() const
{
    int rows = 0;
    for (const QList<QVariantList>& page : m_pages)
        rows += int(page.size());
    for (const QList<QVariantList>& page : m_far)
        rows += int(page.size());
    return rows;
}

void DataSet::KeepAll() const
{
    if (m_keepAll)
        return;
    m_keepAll = true;
    // Pages let go earlier are read again, so every row read is in memory from now on.
    for (int page = 0; page < m_pages.size(); ++page) {
        if (m_pages.at(page).isEmpty() && page * kPageRows < m_fetched)
            LoadPage(page);
    }
}

void DataSet::RemoveRow(int row)
{
    // Only on data sets kept whole: the later rows move up by one.
    int page = row / kPageRows;
    // Example: removing row 100 moves row 512 to the end of page 0 and row 1024 to the end of page
    // 1, so every page but the last stays full.
    m_pages[page].removeAt(row % kPageRows);
    for (; page + 1 < m_pages.size(); ++page) {
        if (m_pages.at(page + 1).isEmpty())
            break;
        m_pages[page].append(m_pages[page + 1].takeFirst());
    }
    --m_fetched;
    // A last page that is now empty and lies past the rows read is removed, along with its place
    // in the use list.
    if (!m_pages.isEmpty() && m_pages.constLast().isEmpty() &&
        (m_pages.size() - 1) * kPageRows >= m_fetched) {
        m_used.removeOne(int(m_pages.size()) - 1);
        m_pages.removeLast();
    }
}

bool DataSet::EnsureRow(int row) const
{
    if (row < 0)
        return false;
    // A far row is read as its whole page, without reading the rows in between.
    if (IsFarRow(row))
        return FarPage(row / kPageRows) != nullptr;
    // Blocking: reads at least 256 rows at a time until the row is there or the list ends.
    while (row >= m_fetched && m_more)
        FetchMore(qMax(256, row - m_fetched + 1));
    return row < m_fetched;
}

QVariant DataSet::RowValue(int row, int column) const
{
    if (!EnsureRow(row) || column < 0 || column >= m_fields.size())
        return QVariant();
    return RowAt(row).value(column);
}

// Navigation --------------------------------------------------------------------------------

void DataSet::First()
{
    // Reads the first rows if needed; an empty list leaves no current row with both ends set.
    if (EnsureRow(0)) {
        m_current = 0;
        m_eof = false;
    } else {
        m_current = -1;
        m_eof = true;
    }
    m_bof = true;
}

void DataSet::Next()
{
    // Next stops at the last row, setting Eof without moving; without a current row it only sets
    // Eof.
    if (m_current >= 0 && EnsureRow(m_current + 1)) {
        ++m_current;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::Prior()
{
    if (m_current > 0) {
        --m_current;
        m_eof = false;
        m_bof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::Last()
{
    // Every row is read before the last one is taken, which can be slow on a large list.
    FetchAll();
    m_current = m_fetched - 1;
    m_eof = m_fetched == 0;
    m_bof = m_fetched == 0;
}

bool DataSet::MoveTo(int row)
{
    if (!EnsureRow(row))
        return false;
    m_current = row;
    m_eof = false;
    m_bof = false;
    return true;
}

bool DataSet::Eof() const
{
    // No current row counts as both ends.
    return m_eof || m_current < 0;
}

bool DataSet::Bof() const
{
    return m_bof || m_current < 0;
}

bool DataSet::IsEmpty() const
{
    // May read the first batch of rows.
    return !EnsureRow(0);
}

int DataSet::RecNo() const
{
    // The row number, starting at 0, or -1 without a current row.
    return m_current;
}

namespace {

// Calls `word` with the position of every word outside quotes, comments and parentheses, until
// it returns false; false when the text ends inside a quote or comment.
bool forTopLevelWords(const QString& sql, const std::function<bool(qsizetype)>& word)
{
    // Depth counts parentheses, so in "select a from (select b order by c) order by d" only the
    // outer words are reported. A quote or bracket runs to its closing character, and an unclosed
    // "--" comment runs to the end of the text.
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            i = sql.indexOf(close, i + 1);
            if (i < 0)
                return false;
        } else if (c == u'-' && sql.mid(i, 2) == QStringLiteral("--")) {
            i = sql.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && sql.mid(i, 2) == QStringLiteral("/*")) {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                return false;
            ++i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c.isLetter() &&
                   (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_'))) {
            if (!word(i))
                break;
        }
    }
    return true;
}

bool wordAt(const QString& sql, qsizetype i, const QRegularExpression& pattern)
{
    // The match is anchored at i, so only a word that starts right there matches.
    return pattern
        .match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

const QRegularExpression& limitWord()
{
    static const QRegularExpression limit(QStringLiteral("(limit|offset)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return limit;
}

const QRegularExpression& orderByWords()
{
    static const QRegularExpression orderBy(QStringLiteral("order\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return orderBy;
}

// The text split at its commas outside quotes, comments and parentheses.
QStringList topLevelParts(const QString& text)
{
    // Example: "a, coalesce(b, c) desc" splits into "a" and " coalesce(b, c) desc". Quotes are
    // skipped, but comments are not recognised here, and an unclosed quote leaves the rest as the
    // last part.
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const qsizetype close = text.indexOf(c == u'[' ? QChar(u']') : c, i + 1);
            if (close < 0)
                break;
            i = close;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
    }
    parts << text.mid(from);
    return parts;
}

// Where the statement's last top-level ORDER BY begins; -1 when there is none or a LIMIT or
// OFFSET follows it.
qsizetype trailingOrderBy(const QString& sql)
{
    // A LIMIT or OFFSET after an ORDER BY marks the order as not trailing (-2) and stops the scan,
    // so "... order by a limit 10" gives -1; text that cannot be scanned gives -1 as well.
    const QRegularExpression& orderBy = orderByWords();
    qsizetype found = -1;
    const bool complete = forTopLevelWords(sql, [&](qsizetype i) {
        if (wordAt(sql, i, orderBy))
            found = i;
        else if (found >= 0 && wordAt(sql, i, limitWord()))
            found = -2;
        return found != -2;
    });
    return complete && found >= 0 ? found : -1;
}

bool hasTopLevelLimit(const QString& sql)
{
    // Text that cannot be scanned to its end counts as having a limit, so withLimit wraps it.
    bool found = false;
    const bool complete = forTopLevelWords(sql, [&](qsizetype i) {
        found = wordAt(sql, i, limitWord());
        return !found;
    });
    return found || !complete;
}

} // namespace

QString DataSet::WithoutTrailingOrderBy(const QString& sql)
{
    // Trailing semicolons go first, so "select a from t order by a;" becomes "select a from t ".
    QString inner = sql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    const qsizetype order = trailingOrderBy(inner);
    if (order > 0)
        inner.truncate(order);
    return inner;
}

QString DataSet::CountStatement(const QString& sql)
{
    // The order does not change the count, and without it the engine counts through an index
    // instead of reading and sorting every row of the list. "limit -1" keeps the inner select
    // apart, so the engine drops the outer joins of a view whose columns it does not need.
    return QStringLiteral("select count(*) from (select 1 from (") + WithoutTrailingOrderBy(sql) +
           QStringLiteral("\n) limit -1) zq_count");
}

namespace {

// The statement with a limit and offset of its own after it; one of its own stays inside.
QString withLimit(const QString& sql, const QString& limit)
{
    // Example: "select * from t limit 5" becomes "select * from (select * from t limit 5\n) limit
    // ? offset ?", so the two limits do not clash.
    QString inner = sql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    if (hasTopLevelLimit(inner))
        return QStringLiteral("select * from (") + inner + QStringLiteral("\n) ") + limit;
    return inner + u'\n' + limit;
}

} // namespace

QString DataSet::FromRowStatement(const QString& sql)
{
    // In SQLite "limit -1" means no limit; the single parameter is the offset.
    return withLimit(sql, QStringLiteral("limit -1 offset ?"));
}

QString DataSet::PageStatement(const QString& sql)
{
    // Two parameters, in order: the number of rows, then the offset.
    return withLimit(sql, QStringLiteral("limit ? offset ?"));
}

// Turns the trailing order around: "order by a desc, b nulls first" becomes "order by a asc, b
// desc nulls last", with a limit and offset after. It gives an empty string when there is no
// trailing order or a term has no expression.
QString DataSet::FromEndStatement(const QString& sql)
{
    QString inner = sql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    const qsizetype order = trailingOrderBy(inner);
    if (order < 0)
        return {};
    const QRegularExpressionMatch head = orderByWords().match(inner, order, QRegularExpression::NormalMatch,
                                                              QRegularExpression::AnchorAtOffsetMatchOption);
    QStringList turned;
    for (const QString& term : topLevelParts(inner.mid(order + head.capturedLength()))) {
        static const QRegularExpression tail(
            QStringLiteral("^(.*?)(?:\\s+(asc|desc))?(?:\\s+nulls\\s+(first|last))?$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = tail.match(term.trimmed());
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
            return {};
        QString turnedTerm = m.captured(1).trimmed();
        // A term without a direction is ascending, so it turns to descending; the SQLite default,
        // which puts nulls first, is thereby reversed as well.
        turnedTerm += m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral(" asc")
                          : QStringLiteral(" desc");
        if (!m.captured(3).isEmpty())
            turnedTerm += m.captured(3).compare(QLatin1String("first"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral(" nulls last")
                              : QStringLiteral(" nulls first");
        turned << turnedTerm;
    }
    if (turned.isEmpty())
        return {};
    return inner.left(order) + QStringLiteral("order by ") + turned.join(QStringLiteral(", ")) +
           QStringLiteral("\nlimit ? offset ?");
}

// Key order ----------------------------------------------------------------------------------

namespace {

QString quotedName(const QString& name)
{
    QString quoted = name;
    // Inner double quotes are doubled: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString unquoted(const QString& name)
{
    // Strips the first and last characters when the name starts with a double quote, bracket or
    // backtick.
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'[' || name.front() == u'`'))
        return name.mid(1, name.size() - 2);
    return name;
}

// An ORDER BY term that names a column: `name` or `alias.name`, quoted or not, with an optional
// collation.
bool orderColumn(const QString& term, QString* qualifier, QString* name, QString* collation)
{
    // Example: t.[Name] collate nocase gives qualifier t, name Name and collation nocase; an
    // expression such as a+1 does not match, so it gives no key.
    static const QRegularExpression column(
        QStringLiteral("^(?:(\\w+|\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`)\\s*\\.\\s*)?"
                       "(\\w+|\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`)(?:\\s+collate\\s+(\\w+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = column.match(term);
    if (!m.hasMatch())
        return false;
    *qualifier = unquoted(m.captured(1));
    *name = unquoted(m.captured(2));
    *collation = m.captured(3);
    return true;
}

// An ORDER BY term split into its expression, its direction and its placing of nulls.
QRegularExpressionMatch orderTerm(const QString& term)
{
    // The first group is lazy, so "a desc nulls last" splits into a, desc and last, and a plain
    // "a" leaves the last two groups empty.
    static const QRegularExpression tail(
        QStringLiteral("^(.*?)(?:\\s+(asc|desc))?(?:\\s+nulls\\s+(first|last))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return tail.match(term.trimmed());
}

// A result column as SQLite describes it: its name in the result, plus the schema, table and table
// column it comes from; the last three are empty for a computed column.
struct ResultColumn
{
    QString name;
    QString schema;
    QString table;
    QString origin;
};

QString utf8(const char* text)
{
    // A null C string gives an empty QString.
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

const QList<DataSet::KeyTerm>& DataSet::KeyOrder() const
{
    // Worked out once per statement and connection; a failure is logged and leaves no key, so
    // reading falls back to row offsets.
    if (!m_keyFound) {
        m_keyFound = true;
        m_key.clear();
        m_keyAdded = false;
        try {
            FindKeyOrder();
        } catch (const std::exception& e) {
            qCWarning(lcDataSet).noquote() << "no key order:" << e.what();
            m_key.clear();
            m_keyAdded = false;
        }
    }
    return m_key;
}

bool DataSet::ResumesByKey() const
{
    // Whether page reads and taking up the reading use keyed statements instead of row offsets.
    return !KeyOrder().isEmpty();
}

void DataSet::FindKeyOrder() const
{
    // A key is found only for a SQLite select with a trailing ORDER BY; every term must be a plain
    // result column, and the last one must be unique, or a unique non-null tie-breaker must be
    // found.
    if (!CanReadFromRow())
        return;
    const QString inner = WithoutTrailingOrderBy(m_sql);
    QString whole = m_sql.trimmed();
    while (whole.endsWith(u';'))
        whole.chop(1);
    const qsizetype order = trailingOrderBy(whole);
    if (order < 0)
        return;
    // The engine's own handle is needed to prepare the statement and read column metadata, so the
    // connection must be open.
    m_connection->Open();
    sqlite3* db = TZqADOConnection::EngineHandle(*m_connection);
    if (!db)
        return;
    // The result's columns and the table columns they come from, as the engine sees them.
    QList<ResultColumn> columns;
    {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = inner.toUtf8();
        // The statement without its order is only prepared, never stepped, to learn the origin of
        // each result column; a statement that does not prepare gets no key.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return;
        }
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            columns.append({utf8(sqlite3_column_name(statement, c)),
                            utf8(sqlite3_column_database_name(statement, c)),
                            utf8(sqlite3_column_table_name(statement, c)),
                            utf8(sqlite3_column_origin_name(statement, c))});
        }
        sqlite3_finalize(statement);
    }
    // Whether a result column is its table's primary key or has a one-column unique index of its
    // own, and whether it can hold null.
    auto describe = [&](const ResultColumn& column, bool* unique, bool* nullable) {
        *unique = false;
        *nullable = true;
        if (column.table.isEmpty() || column.origin.isEmpty())
            return;
        const QByteArray schema = column.schema.toUtf8();
        const QByteArray table = column.table.toUtf8();
        const QByteArray origin = column.origin.toUtf8();
        const char* type = nullptr;
        const char* collation = nullptr;
        int notNull = 0;
        int primaryKey = 0;
        int autoIncrement = 0;
        if (sqlite3_table_column_metadata(db, schema.constData(), table.constData(), origin.constData(),
                                          &type, &collation, &notNull, &primaryKey,
                                          &autoIncrement) != SQLITE_OK)
            return;
        // A primary key column is unique only when it is the table's sole primary key column; one
        // part of a two-column key is not.
        if (primaryKey) {
            *unique =
                m_connection
                    ->Scalar(QStringLiteral("select count(*) from pragma_table_info(?, ?) where pk > 0"),
                             {column.table, column.schema})
                    .toInt() == 1;
        }
        // The rowid's own column never holds null, whatever its declaration says.
        *nullable =
            !notNull && !(*unique && utf8(type).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0);
        // Otherwise the column is unique when a one-column, non-partial unique index covers it
        // alone.
        if (!*unique) {
            *unique = m_connection
                          ->Scalar(QStringLiteral(
                                       "select count(*) from pragma_index_list(?, ?) l where l.\"unique\" "
                                       "and not l.partial and (select count(*) from "
                                       "pragma_index_info(l.name, ?)) = 1 and (select name from "
                                       "pragma_index_info(l.name, ?)) = ? collate nocase"),
                                   {column.table, column.schema, column.schema, column.schema, column.origin})
                          .toInt() > 0;
        }
    };
    auto columnOf = [&](const QString& name) {
        for (int c = 0; c < columns.size(); ++c) {
            // Finds the first result column with that name, ignoring case, which is also the one
            // "zq_k." plus the name refers to.
            if (columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    };

    const QRegularExpressionMatch head = orderByWords().match(whole, order, QRegularExpression::NormalMatch,
                                                              QRegularExpression::AnchorAtOffsetMatchOption);
    QList<KeyTerm> key;
    bool lastUnique = false;
    bool lastNullable = true;
    for (const QString& part : topLevelParts(whole.mid(order + head.capturedLength()))) {
        const QRegularExpressionMatch m = orderTerm(part);
        QString qualifier;
        QString name;
        QString collation;
        // Nulls placed by hand, or a term that is no column of the result: no key order.
        if (!m.hasMatch() || !m.captured(3).isEmpty() ||
            !orderColumn(m.captured(1).trimmed(), &qualifier, &name, &collation))
            return;
        const int column = columnOf(name);
        if (column < 0)
            return;
        // `alias.name` must be the column the result calls name.
        if (!qualifier.isEmpty() && columns.at(column).origin.compare(name, Qt::CaseInsensitive) != 0)
            return;
        KeyTerm term;
        term.column = column;
        term.text = QStringLiteral("zq_k.") + quotedName(columns.at(column).name) +
                    (collation.isEmpty() ? QString() : QStringLiteral(" collate ") + collation);
        // Any term not marked desc counts as ascending.
        term.desc = m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        describe(columns.at(column), &lastUnique, &lastNullable);
        term.nullable = lastNullable;
        // A collation can make values the column keeps apart compare equal, so a collated term
        // never counts as unique.
        lastUnique = lastUnique && collation.isEmpty();
        key.append(term);
    }
    if (key.isEmpty())
        return;
    // Example: "order by name" with name not unique gets the first unique, non-null result column
    // appended (say an INTEGER PRIMARY KEY id), so rows with the same name keep a fixed order.
    if (!lastUnique || lastNullable) {
        // Ties are broken by the first column of the result that is unique and never null.
        int tieBreak = -1;
        for (int c = 0; c < columns.size() && tieBreak < 0; ++c) {
            bool unique = false;
            bool nullable = true;
            describe(columns.at(c), &unique, &nullable);
            // A column shadowed by an earlier one with the same name cannot be named through zq_k,
            // so it is skipped.
            if (unique && !nullable && columnOf(columns.at(c).name) == c)
                tieBreak = c;
        }
        if (tieBreak >= 0) {
            KeyTerm term;
            term.column = tieBreak;
            term.text = QStringLiteral("zq_k.") + quotedName(columns.at(tieBreak).name);
            term.nullable = false;
            key.append(term);
            m_keyAdded = true;
        } else if (!lastUnique) {
            return;
        }
    }
    m_key = key;
}

QString DataSet::StartStatement() const
{
    // Only an appended tie-breaker changes the order of reading; otherwise the statement's own
    // text already reads in key order.
    if (!KeyOrder().isEmpty() && m_keyAdded) {
        QString sql;
        SqlParams params;
        KeyedStatement(nullptr, nullptr, false, &sql, &params);
        return sql;
    }
    return m_sql;
}

bool DataSet::KeyedStatement(const QVariantList* from, const QVariantList* upTo, bool backwards, QString* sql,
                             SqlParams* params) const
{
    // Without a key no statement is built and the caller falls back to row offsets.
    const QList<KeyTerm>& key = KeyOrder();
    if (key.isEmpty())
        return false;
    *params = m_params;
    // Rows after `row` in the order read (ascending: nulls first, as the engine sorts them).
    auto ascending = [&](const KeyTerm& term) { return term.desc == backwards; };
    auto value = [](const QVariantList& row, const KeyTerm& term) { return row.value(term.column); };
    auto isNull = [](const QVariant& v) { return v.isNull() || !v.isValid(); };
    // Builds lexicographic order term by term: with key (name asc, id asc) and row ("Li", 7) it
    // gives "name > ? or (name = ? and id > ?)" with the parameters Li, Li and 7.
    std::function<QString(const QVariantList&, int)> after = [&](const QVariantList& row, int i) {
        const KeyTerm& term = key.at(i);
        const QVariant v = value(row, term);
        QString strict;
        if (ascending(term)) {
            // In SQLite nulls sort first in ascending order, so after a null come the non-null
            // values, and after a value come only greater ones.
            strict =
                isNull(v) ? term.text + QStringLiteral(" is not null") : term.text + QStringLiteral(" > ?");
        } else if (isNull(v)) {
            // In descending order nulls come last, so nothing is strictly after a null; ties on it
            // continue through the next term.
            strict = QStringLiteral("0");
        } else {
            // A nullable descending term also has its nulls after any value.
            strict = term.nullable ? u'(' + term.text + QStringLiteral(" < ? or ") + term.text +
                                         QStringLiteral(" is null)")
                                   : term.text + QStringLiteral(" < ?");
        }
        if (!isNull(v))
            *params << v;
        if (i + 1 == key.size())
            return strict;
        QString equal =
            isNull(v) ? term.text + QStringLiteral(" is null") : term.text + QStringLiteral(" = ?");
        if (!isNull(v))
            *params << v;
        return u'(' + strict + QStringLiteral(" or (") + equal + QStringLiteral(" and ") + after(row, i + 1) +
               QStringLiteral("))");
    };
    // What the first term alone asks of the rows, so the engine reads them from the index: at or
    // after the row (`atOrAfter`), else at or before it.
    auto range = [&](const QVariantList& row, bool atOrAfter) -> QString {
        const KeyTerm& term = key.first();
        const QVariant v = value(row, term);
        const bool up = ascending(term) == atOrAfter;
        // Going up from a null takes every row, so there is no condition; going down from it takes
        // only the nulls.
        if (isNull(v))
            return up ? QString() : term.text + QStringLiteral(" is null");
        *params << v;
        if (up)
            return term.text + QStringLiteral(" >= ?");
        return term.nullable
                   ? u'(' + term.text + QStringLiteral(" <= ? or ") + term.text + QStringLiteral(" is null)")
                   : term.text + QStringLiteral(" <= ?");
    };
    QStringList where;
    if (from) {
        const QString lead = range(*from, true);
        if (!lead.isEmpty())
            where << lead;
        where << after(*from, 0);
    }
    if (upTo) {
        const QString lead = range(*upTo, false);
        if (!lead.isEmpty())
            where << lead;
        where << QStringLiteral("not coalesce(") + after(*upTo, 0) + QStringLiteral(", 0)");
    }
    QStringList terms;
    for (const KeyTerm& term : key)
        terms << term.text + (ascending(term) ? QStringLiteral(" asc") : QStringLiteral(" desc"));
    *sql =
        QStringLiteral("select * from (\n") + WithoutTrailingOrderBy(m_sql) + QStringLiteral("\n) zq_k") +
        (where.isEmpty() ? QString() : QStringLiteral("\nwhere ") + where.join(QStringLiteral("\n and "))) +
        QStringLiteral("\norder by ") + terms.join(QStringLiteral(", "));
    return true;
}

int DataSet::KnownCount() const
{
    if (m_state == Inactive)
        return 0;
    // While rows are still being read this is the counted number, or -1 if not counted yet; after
    // the end it is exactly the rows read.
    return m_more ? m_knownCount : m_fetched;
}

int DataSet::RecordCount() const
{
    // May block: the rows are counted in the database, and when that fails, or the statement
    // cannot be counted there, every row is read.
    if (KnownCount() >= 0)
        return KnownCount();
    // Counting in the database is far cheaper than reading every row of a large list.
    if (CanReadFromRow()) {
        try {
            m_knownCount = m_connection->Scalar(CountStatement(m_sql), m_params).toInt();
        } catch (const TDbError&) {
            FetchAll();
        }
    } else {
        FetchAll();
    }
    return KnownCount();
}

void DataSet::RequestCount()
{
    // A count that is known, or that cannot be taken in the database, is still reported later from
    // the event loop, so CountKnown never arrives before this returns.
    if (KnownCount() >= 0 || !CanReadFromRow()) {
        LaterForThisRead(this, &m_serial, [this] {
            const int count = RecordCount();
            // The first count learned becomes the total that Recount later compares against.
            if (m_listTotal < 0)
                m_listTotal = count;
            emit CountKnown(count);
        });
        return;
    }
    // Only one background count runs at a time.
    if (m_counting)
        return;
    m_counting = true;
    const quint64 serial = m_serial;
    m_connection->ReadInBackground(CountStatement(m_sql), m_params, this,
                                   [this, serial](const QVariantList& row, const QString& error) {
                                       if (serial != m_serial)
                                           return;
                                       m_counting = false;
                                       // The background count is kept only while the list is still
                                       // being read and no count is known; at the end of the list
                                       // the rows read are exact.
                                       if (error.isEmpty() && !row.isEmpty() && m_knownCount < 0 && m_more)
                                           m_knownCount = row.constFirst().toInt();
                                       if (error.isEmpty() && !row.isEmpty() && m_listTotal < 0)
                                           m_listTotal = row.constFirst().toInt();
                                       emit CountKnown(RecordCount());
                                   });
}

// Fields ------------------------------------------------------------------------------------

int DataSet::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // Field names match ignoring case, and the first match wins.
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant DataSet::CurrentValue(int column) const
{
    // While editing, values come from the edit buffer, so a set value reads back before Post.
    if ((m_state == Edit || m_state == Insert) && column < m_editValues.size())
        return m_editValues.at(column);
    if (m_current < 0)
        return QVariant();
    // Reading a value of the current row may read its page again.
    return RowAt(m_current).value(column);
}

TField DataSet::FieldByName(const QString& name) const
{
    const int column = FieldIndex(name);
    if (column < 0)
        throw TDbError(QStringLiteral("找不到字段：") + name, m_sql);
    return TField(m_fields.at(column), CurrentValue(column));
}

TField DataSet::Field(int column) const
{
    if (column < 0 || column >= m_fields.size())
        throw TDbError(QStringLiteral("字段序号超出范围：%1").arg(column), m_sql);
    return TField(m_fields.at(column), CurrentValue(column));
}

bool DataSet::SameValue(const QVariant& cell, const QVariant& wanted, bool caseInsensitive)
{
    const bool cellNull = cell.isNull() || !cell.isValid();
    const bool wantedNull = wanted.isNull() || !wanted.isValid();
    // A null equals only a null.
    if (cellNull || wantedNull)
        return cellNull && wantedNull;
    auto numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    if (numeric(cell) && numeric(wanted))
        return cell.toDouble() == wanted.toDouble();
    const QString a = TField(QString(), cell).AsString();
    const QString b = TField(QString(), wanted).AsString();
    // A number compared with text compares numerically only when both strings parse as numbers;
    // otherwise they compare as text.
    if (numeric(cell) || numeric(wanted)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return a.compare(b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

bool DataSet::Locate(const QString& fields, const QVariant& value, bool caseInsensitive)
{
    // Several fields are separated by ';' and need a list of as many values: "A;B" takes
    // QVariantList{1, "x"}.
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    QList<int> columns;
    for (const QString& name : names) {
        const int column = FieldIndex(name.trimmed());
        if (column < 0)
            throw TDbError(QStringLiteral("找不到字段：") + name, m_sql);
        columns << column;
    }
    const QVariantList values = columns.size() == 1 ? QVariantList{value} : value.toList();
    if (columns.isEmpty() || values.size() != columns.size())
        return false;
    // Rows are scanned from the first, reading as they are needed, and the current row moves to
    // the first match; a long list with no match is read to its end.
    for (int row = 0; EnsureRow(row); ++row) {
        bool all = true;
        for (int i = 0; i < columns.size() && all; ++i)
            all = SameValue(RowAt(row).value(columns.at(i)), values.at(i), caseInsensitive);
        if (all)
            return MoveTo(row);
    }
    return false;
}

bool DataSet::Reopen()
{
    QVariant key;
    // The key value of the current row is taken before Open throws the rows away.
    if (m_state != Inactive && !m_keyField.isEmpty() && HasField(m_keyField) && m_current >= 0)
        key = RowAt(m_current).value(FieldIndex(m_keyField));
    const int row = m_current;
    Open();
    if (key.isValid() && !key.isNull() && Locate(m_keyField, key))
        return true;
    // Without a key match, the same row number is kept, or the last row when the list became
    // shorter; true means only that the row was found by its key.
    if (row >= 0 && !MoveTo(row))
        Last();
    return false;
}

bool DataSet::ReopenAt(const QVariant& keyValue)
{
    Open();
    if (m_keyField.isEmpty())
        return false;
    return Locate(m_keyField, keyValue);
}

// Editing -----------------------------------------------------------------------------------

void DataSet::RequireWritable() const
{
    // The table and key names are checked as identifiers because they are pasted into the SQL
    // text.
    if (m_tableName.isEmpty() || m_keyField.isEmpty())
        throw TDbError(QStringLiteral("数据集没有指定表名和主键，无法保存。"), m_sql);
    TZqADOConnection::CheckIdentifier(m_tableName);
    TZqADOConnection::CheckIdentifier(m_keyField);
    if (!m_connection)
        throw TDbError(QStringLiteral("数据集没有连接数据库。"), m_sql);
}

void DataSet::EditRow()
{
    // Editing a closed data set opens it first.
    if (m_state == Inactive)
        Open();
    if (m_state != Browse)
        return;
    if (m_current < 0)
        throw TDbError(QStringLiteral("数据集没有当前记录。"), m_sql);
    // The buffer starts as a copy of the current row, with no column marked changed.
    m_editValues = RowAt(m_current);
    m_editChanged = QList<bool>(m_fields.size(), false);
    m_state = Edit;
}

void DataSet::Append()
{
    if (m_state == Inactive)
        Open();
    // The new row starts with every value empty; it is not part of the rows until Post.
    m_editValues = QVariantList(m_fields.size());
    m_editChanged = QList<bool>(m_fields.size(), false);
    m_state = Insert;
}

void DataSet::SetFieldValue(const QString& name, const QVariant& value)
{
    // Setting a value while browsing starts editing the current row.
    if (m_state == Browse)
        EditRow();
    if (m_state != Edit && m_state != Insert)
        throw TDbError(QStringLiteral("数据集没有打开。"), m_sql);
    const int column = FieldIndex(name);
    if (column < 0)
        throw TDbError(QStringLiteral("找不到字段：") + name, m_sql);
    m_editValues[column] = value;
    m_editChanged[column] = true;
}

void DataSet::Post()
{
    if (m_state != Edit && m_state != Insert)
        return;
    RequireWritable();
    QStringList columns;
    SqlParams values;
    // Only columns marked changed are written; their names are checked before they go into the SQL
    // text.
    for (int c = 0; c < m_fields.size(); ++c) {
        if (!m_editChanged.at(c))
            continue;
        TZqADOConnection::CheckIdentifier(m_fields.at(c));
        columns << m_fields.at(c);
        values << m_editValues.at(c);
    }
    const int keyColumn = FieldIndex(m_keyField);
    if (m_state == Edit) {
        if (!columns.isEmpty()) {
            if (keyColumn < 0)
                throw TDbError(QStringLiteral("找不到字段：") + m_keyField, m_sql);
            QStringList sets;
            for (const QString& column : std::as_const(columns))
                sets << column + QStringLiteral("=?");
            // The key comes from the row as it was read, so changing the key column still updates
            // the original row.
            values << RowAt(m_current).value(keyColumn);
            m_connection->Run(
                QStringLiteral("update %1 set %2 where %3=?").arg(m_tableName, sets.join(u','), m_keyField),
                values);
            // The edited values replace the row in its page; the row count stays the same.
            StoreRow(m_current, m_editValues);
            emit RowChanged(m_current);
        }
    } else {
        if (columns.isEmpty())
            throw TDbError(QStringLiteral("新记录没有任何字段值。"), m_sql);
        // The rows of the statement as it stood: read after the insert they would hold the new row.
        KeepAll();
        FetchAll();
        m_connection->Run(QStringLiteral("insert into %1(%2) values(%3)")
                              .arg(m_tableName, columns.join(u','),
                                   QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                          values);
        // A new SQLite row whose key was left null takes the rowid the insert assigned.
        if (keyColumn >= 0 && m_editValues.at(keyColumn).isNull() &&
            m_connection->CurrentEngine() == TZqADOConnection::SQLite)
            m_editValues[keyColumn] = m_connection->Scalar(QStringLiteral("select last_insert_rowid()"));
        // After FetchAll, m_fetched is the end of the list, so the new row goes last and becomes
        // current.
        StoreRow(m_fetched, m_editValues);
        m_current = m_fetched++;
        m_eof = false;
        emit RowAppended(m_current);
    }
    m_state = Browse;
    m_editValues.clear();
    m_editChanged.clear();
}

void DataSet::Cancel()
{
    if (m_state == Edit || m_state == Insert) {
        m_state = Browse;
        m_editValues.clear();
        m_editChanged.clear();
    }
}

void DataSet::Delete()
{
    // A pending edit or insert is dropped before the delete.
    Cancel();
    if (m_state != Browse || m_current < 0)
        return;
    RequireWritable();
    const int keyColumn = FieldIndex(m_keyField);
    if (keyColumn < 0)
        throw TDbError(QStringLiteral("找不到字段：") + m_keyField, m_sql);
    // The rows of the statement as it stood: read after the delete they would move up by one.
    KeepAll();
    FetchAll();
    m_connection->Run(QStringLiteral("delete from %1 where %2=?").arg(m_tableName, m_keyField),
                      {RowAt(m_current).value(keyColumn)});
    // The current row keeps its number, so it now stands on the row that followed; if that was
    // past the end, it moves to the new last row.
    const int row = m_current;
    emit RowAboutToBeRemoved(row);
    RemoveRow(row);
    // An unknown count (-1) stays unknown, and 0 is not lowered further.
    if (m_knownCount > 0)
        --m_knownCount;
    emit RowRemoved(row);
    if (m_fetched == 0) {
        m_current = -1;
        m_eof = true;
    } else if (m_current >= m_fetched) {
        m_current = m_fetched - 1;
    }
}
