/*
 * Keeps report rows in memory column by column. AppendRow classifies each cell: whole numbers and
 * doubles go straight into an eight-byte slot; texts go either into a per-column pool of shared
 * values, while the column repeats few texts, or into large character blocks through StoreText;
 * other types go into the pool. Slots live in fixed runs of 4096 cells held in a deque, and Value
 * decodes a slot by its kind back into a QVariant. FieldIndex serves every dataset with a
 * case-insensitive search of its names.
 */
#include "TReportData.h"

#include <cstring>

IReportDataSet::~IReportDataSet() = default;

int IReportDataSet::FieldIndex(const QString& name) const
{
    const QStringList fields = FieldNames();
    for (int i = 0; i < fields.size(); ++i) {
        // The first case-insensitive match wins when names differ only by case.
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

// A column with more different texts than this among its first rows is not shared.
constexpr int kSharedProbeRows = 4096;
constexpr int kSharedMaxTexts = 1024;

// Texts are kept in blocks of at most this many characters; a longer text goes to the pool.
constexpr qint64 kBlockBits = 20;
// Each block holds up to 1,048,576 characters, and kFieldMask keeps the low 20 bits of a packed
// place.
constexpr qint64 kBlockChars = qint64(1) << kBlockBits;
constexpr qint64 kFieldMask = kBlockChars - 1;

enum Kind : char {
    Missing, // the row had no such cell
    Null,    // a null value; its type in the value
    LongLong,
    Int,
    Double,
    Text,   // in the blocks
    Pooled, // in the column's pool
};

} // namespace

TReportTable::TReportTable(const QStringList& fields, const QList<QVariantList>& rows) : m_fields(fields)
{
    for (const QVariantList& row : rows)
        AppendRow(row);
}

TReportTable::TReportTable(const QStringList& fields, QList<QVariantList>&& rows) : m_fields(fields)
{
    AppendRows(std::move(rows));
}

TReportTable TReportTable::FromValues(const QVariantMap& values)
{
    return TReportTable(values.keys(), {values.values()});
}

void TReportTable::AddColumn()
{
    Column column;
    // A column added late gets Missing runs for the rows already held, one run per 4096 rows, so
    // later rows land at the same run index as in the other columns.
    for (int row = 0; row < m_rowCount; row += 1 << kCellBits)
        std::memset(column.cells.emplace_back().kinds, Missing, sizeof(Cells::kinds));
    m_columns.append(std::move(column));
}

qint64 TReportTable::StoreText(const QString& text)
{
    // A new block is opened when the text would not fit in the last one.
    if (m_texts.isEmpty() || m_texts.last().size() + text.size() > kBlockChars) {
        // A small table keeps a small block; a big one takes its blocks whole at once.
        m_texts.append(QString());
        // The first block starts with room for 4096 characters and grows as needed; each later
        // block reserves the full 2^20 at once.
        m_texts.last().reserve(m_texts.size() == 1 ? 4096 : kBlockChars);
    }
    QString& block = m_texts.last();
    // Packs block number, offset and length in 20 bits each: block 2, offset 100, length 5 gives
    // (2 << 40) | (100 << 20) | 5. Longer texts never reach here, so the length fits.
    const qint64 at = (qint64(m_texts.size() - 1) << (2 * kBlockBits)) |
                      (qint64(block.size()) << kBlockBits) | qint64(text.size());
    block.append(text);
    return at;
}

void TReportTable::AppendRow(const QVariantList& row)
{
    // A longer row widens the table; in a shorter row the columns it lacks are stored as Missing.
    while (m_columns.size() < row.size())
        AddColumn();
    for (int c = 0; c < m_columns.size(); ++c) {
        Column& column = m_columns[c];
        char kind = Missing;
        qint64 value = 0;
        // An invalid QVariant, shared by all calls, sends the absent cells of a short row down the
        // Missing branch.
        static const QVariant none;
        const QVariant& cell = c < row.size() ? row.at(c) : none;
        if (!cell.isValid()) {
            kind = Missing;
        } else if (cell.isNull()) {
            kind = Null;
            // The null value's type id is kept, so Value gives back a null of the same type.
            value = cell.typeId();
        } else {
            switch (cell.typeId()) {
            case QMetaType::LongLong:
                kind = LongLong;
                value = cell.toLongLong();
                break;
            case QMetaType::Int:
                kind = Int;
                value = cell.toInt();
                break;
            case QMetaType::Double: {
                const double d = cell.toDouble();
                kind = Double;
                // The double's bits are copied unchanged into the slot.
                std::memcpy(&value, &d, sizeof value);
                break;
            }
            case QMetaType::QString: {
                // A long report repeats a few texts per column (area, category, date) hundreds of
                // thousands of times: those are held once.
                const QString text = cell.toString();
                if (!column.sharingOff) {
                    const auto it = column.shared.constFind(text);
                    if (it != column.shared.constEnd()) {
                        kind = Pooled;
                        value = *it;
                    } else if (column.shared.size() < kSharedMaxTexts * 64) {
                        kind = Pooled;
                        value = column.pool.size();
                        column.pool.append(cell);
                        column.shared.insert(text, value);
                    }
                    ++column.seen;
                    // Once 4096 texts have been seen, sharing stops if more than 1024 different
                    // ones are held; it also stops at 65,536. The map is freed, but pool entries
                    // stay, since cells already point at them.
                    if ((column.seen >= kSharedProbeRows && column.shared.size() > kSharedMaxTexts) ||
                        column.shared.size() >= kSharedMaxTexts * 64) {
                        column.sharingOff = true;
                        column.shared = {};
                    }
                }
                // Kind still Missing means the text was not pooled, because sharing is off.
                if (kind == Missing) {
                    if (text.size() < kBlockChars) {
                        kind = Text;
                        value = StoreText(text);
                    } else {
                        kind = Pooled;
                        value = column.pool.size();
                        column.pool.append(cell);
                    }
                }
                break;
            }
            default:
                kind = Pooled;
                value = column.pool.size();
                column.pool.append(cell);
                break;
            }
        }
        // Position inside the current run: row 4097 is slot 1 of run 1.
        const int at = m_rowCount & ((1 << kCellBits) - 1);
        // A run is added at the first row of each run, unless AddColumn already made it for this
        // column.
        if (at == 0 && column.cells.size() <= size_t(m_rowCount >> kCellBits))
            column.cells.emplace_back();
        Cells& cells = column.cells.back();
        cells.kinds[at] = kind;
        cells.values[at] = value;
    }
    ++m_rowCount;
}

void TReportTable::AppendRows(QList<QVariantList>&& rows)
{
    QList<QVariantList> taken = std::move(rows);
    for (QVariantList& row : taken) {
        AppendRow(row);
        // Each source row is released right after it is copied in.
        row = {};
    }
}

QVariant TReportTable::Value(int row, int column) const
{
    // An out-of-range row or column gives an invalid QVariant.
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size())
        return {};
    const Column& cells = m_columns[column];
    const Cells& run = cells.cells[size_t(row >> kCellBits)];
    const int at = row & ((1 << kCellBits) - 1);
    const qint64 value = run.values[at];
    switch (run.kinds[at]) {
    case Null:
        return QVariant(QMetaType(int(value)));
    case LongLong:
        return QVariant(qlonglong(value));
    case Int:
        return QVariant(int(value));
    case Double: {
        double d;
        std::memcpy(&d, &value, sizeof d);
        return QVariant(d);
    }
    case Text: {
        // Unpacks the three 20-bit fields written by StoreText: block, offset, length.
        const QString& block = m_texts[value >> (2 * kBlockBits)];
        return QVariant(
            QString(block.constData() + ((value >> kBlockBits) & kFieldMask), value & kFieldMask));
    }
    case Pooled:
        return cells.pool[value];
    default:
        return {};
    }
}
