/*
 * Checks an .xls file before the spreadsheet library sees it, then lets the library read it and
 * streams every sheet in the reader protocol. XlsRead::Write first calls DeclaredCells, which
 * reads the file whole, uses CompoundFile to pull out the workbook stream, and walks its records.
 * It checks each record's length and sums the cells the dimension records declare. Any failure, or
 * a sum over the protocol's cell limit, is written as a refusal with a reason. Only then does
 * Workbook open the file through the library, list the sheet names, and pass each cell of
 * WriteRows to WriteCell.
 */
#include "XlsRead.h"
#include "XlsReaderProtocol.h"

#include <QBitArray>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <optional>

#include <freexl.h>
#include <sys/stat.h>

namespace {

// One cell as XlsReaderProtocol lays it out: its kind, then the value.
void WriteCell(QDataStream& out, const FreeXL_CellValue& cell)
{
    using namespace XlsReaderProtocol;
    // Texts and the three date and time kinds are all written as the library's bytes, and integers
    // are cast to qint64 so the field has one fixed size. Any other type, empty cells included,
    // becomes kNull with no value after it, so a reader must look at the kind before reading a
    // value.
    switch (cell.type) {
    case FREEXL_CELL_INT:
        out << kInteger << qint64(cell.value.int_value);
        return;
    case FREEXL_CELL_DOUBLE:
        out << kDouble << cell.value.double_value;
        return;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        out << kText << QByteArray(cell.value.text_value);
        return;
    case FREEXL_CELL_DATE:
        out << kDate << QByteArray(cell.value.text_value);
        return;
    case FREEXL_CELL_DATETIME:
        out << kDateTime << QByteArray(cell.value.text_value);
        return;
    case FREEXL_CELL_TIME:
        out << kTime << QByteArray(cell.value.text_value);
        return;
    default:
        out << kNull;
        return;
    }
}

// A compound file (the container of .xls workbooks), read only as far as finding one stream.
// Every count it declares is held against the sectors the file really has, and every chain is
// followed at most once through each sector: a chain that loops, or a count no file of this size
// can hold, is no workbook.
class CompoundFile
{
public:
    // Keeps a reference to the bytes, not a copy, so the array must outlive the object;
    // DeclaredCells uses it as a temporary within one expression.
    explicit CompoundFile(const QByteArray& bytes) : m_bytes(bytes) {}

    // Returns the first stream entry whose name matches one of `names` (ignoring case), cut to its
    // declared size. Returns nothing when the header, the sector tables or a chain is unusable, or
    // when no entry matches.
    std::optional<QByteArray> Stream(const QStringList& names)
    {
        static const QByteArray signature = QByteArray::fromHex("d0cf11e0a1b11ae1");
        // Anything shorter than a 512-byte header, or lacking the eight-byte signature, is refused
        // before any field is read. This also keeps every header read by U16 and U32 below inside
        // the array; the last FAT slot ends at byte 512.
        if (m_bytes.size() < 512 || !m_bytes.startsWith(signature))
            return std::nullopt;
        // Both fields are powers of two: only sectors of 512 or 4096 bytes (shift 9 or 12) with
        // 64-byte mini sectors (shift 6) are accepted.
        const int shift = U16(0x1e);
        const int miniShift = U16(0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return std::nullopt;
        m_sectorSize = 1 << shift;
        // The header fills the first sector, so this counts the whole sectors after it. A
        // 5120-byte file with 512-byte sectors gives 5120/512 - 1 = 9 sectors, ids 0 to 8, and a
        // trailing partial sector is dropped. A file smaller than one 4096-byte sector gives 0
        // rather than -1.
        m_sectors = quint32(qMax<qint64>(0, m_bytes.size() / m_sectorSize - 1));
        if (!ReadFat())
            return std::nullopt;
        // The directory chain starts at the sector named at 0x30 and is read through the main
        // table.
        const auto directory = Chain(U32(0x30), m_fat, m_sectorSize, nullptr);
        if (!directory)
            return std::nullopt;
        // Streams smaller than this size live in the ministream and are read by 64-byte mini
        // sectors; streams of this size or larger use ordinary sectors.
        const quint32 cutoff = U32(0x38);
        std::optional<QByteArray> ministream;
        // Directory entries are 128 bytes each; a trailing partial entry is ignored.
        for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
            const char* entry = directory->constData() + at;
            const int nameBytes = qFromLittleEndian<quint16>(entry + 0x40);
            const int type = uchar(entry[0x42]);
            const quint32 start = qFromLittleEndian<quint32>(entry + 0x74);
            const quint32 size = qFromLittleEndian<quint32>(entry + 0x78);
            // Type 5 is taken only from the first entry; its ordinary-sector chain is the
            // ministream that small streams are cut from. If that chain fails, ministream stays
            // empty and only a small stream found later is refused.
            if (type == 5 && at == 0) {
                ministream = Chain(start, m_fat, m_sectorSize, nullptr);
                continue;
            }
            // Only type 2 entries are candidates. The length counts bytes, including a two-byte
            // terminator, so 2 to 64 keeps the name inside the entry's first 64 bytes. "Workbook"
            // is stored as 18 bytes, giving 18/2 - 1 = 8 characters.
            if (type != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), nameBytes / 2 - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                continue;
            // A stream never holds more than the file does.
            if (qint64(size) > m_bytes.size())
                return std::nullopt;
            // A chain shorter than the declared size gives nothing; a longer one has the last
            // sector's padding cut off by left.
            if (size >= cutoff) {
                const auto data = Chain(start, m_fat, m_sectorSize, nullptr);
                return data && data->size() >= size ? std::optional(data->left(size)) : std::nullopt;
            }
            // The mini table's chain starts at the sector named at 0x3c. Its entries link mini
            // sector ids, which Chain reads out of the ministream bytes rather than out of the
            // file.
            const auto miniFatBytes = Chain(U32(0x3c), m_fat, m_sectorSize, nullptr);
            if (!ministream || !miniFatBytes)
                return std::nullopt;
            const auto data = Chain(start, Entries(*miniFatBytes), 64, &*ministream);
            return data && data->size() >= size ? std::optional(data->left(size)) : std::nullopt;
        }
        // The directory held no matching stream entry.
        return std::nullopt;
    }

private:
    // Ids from this value up end a chain rather than name a sector.
    static constexpr quint32 kEnd = 0xfffffffe;
    // The header itself holds this many FAT sector ids, from 0x4c onward; any further ids come
    // from DIFAT sectors.
    static constexpr int kHeaderFatSectors = 109;

    quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

    // Splits bytes into little-endian 32-bit values and drops 1 to 3 trailing bytes; a 512-byte
    // sector gives 128 entries.
    static QList<quint32> Entries(const QByteArray& bytes)
    {
        QList<quint32> entries;
        entries.reserve(bytes.size() / 4);
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
            entries << qFromLittleEndian<quint32>(bytes.constData() + at);
        return entries;
    }

    // Sector id 0 starts right after the header sector, so with 512-byte sectors id 3 is bytes
    // 2048 to 2559. Ids past m_sectors give nothing.
    std::optional<QByteArray> Sector(quint32 id) const
    {
        if (id >= m_sectors)
            return std::nullopt;
        return m_bytes.mid((qint64(id) + 1) * m_sectorSize, m_sectorSize);
    }

    // Builds m_fat, the table giving each sector's successor, from the header's FAT sector list
    // and then the DIFAT chain. It fails if fewer ids than the header's count can be gathered, or
    // if any named sector lies outside the file.
    bool ReadFat()
    {
        // Neither list can name more sectors than the file has.
        const quint32 fatCount = U32(0x2c);
        const quint32 difatCount = U32(0x48);
        if (fatCount == 0 || fatCount > m_sectors || difatCount > m_sectors)
            return false;
        QList<quint32> fatSectors;
        // Takes at most 109 ids from the header, and no more than the count asks for.
        for (int i = 0; i < kHeaderFatSectors && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << U32(0x4c + 4 * i);
        QBitArray seen(qsizetype(m_sectors), false);
        quint32 next = U32(0x44);
        // Each DIFAT sector ends with the id of the next, so with 512-byte sectors it yields 127
        // FAT ids plus one link. The walk stops at the declared count, at an end marker, or once
        // enough ids are gathered. A sector that is out of range or seen twice fails the whole
        // read.
        for (quint32 n = difatCount; n > 0 && next < kEnd && quint32(fatSectors.size()) < fatCount; --n) {
            if (next >= m_sectors || seen.testBit(int(next)))
                return false;
            seen.setBit(int(next));
            // Sector(next) exists here because next was checked against m_sectors just above.
            QList<quint32> entries = Entries(*Sector(next));
            next = entries.takeLast();
            // Takes only the ids still needed, so unused slots at the end of the last DIFAT sector
            // are not treated as FAT sectors.
            fatSectors << entries.mid(0, qsizetype(fatCount) - fatSectors.size());
        }
        if (quint32(fatSectors.size()) < fatCount)
            return false;
        // Each FAT sector adds sectorSize/4 entries: a count of 2 with 512-byte sectors gives 256
        // entries.
        m_fat.reserve(qsizetype(fatCount) * (m_sectorSize / 4));
        for (const quint32 id : std::as_const(fatSectors)) {
            const auto sector = Sector(id);
            if (!sector)
                return false;
            m_fat << Entries(*sector);
        }
        return !m_fat.isEmpty();
    }

    // The sectors of a chain joined; a chain that loops or leaves the file is no stream.
    std::optional<QByteArray> Chain(quint32 id, const QList<quint32>& fat, int size,
                                    const QByteArray* in) const
    {
        QByteArray data;
        // One bit per table entry marks visited ids, so each id is read at most once and a loop is
        // caught the moment an id repeats.
        QBitArray seen(fat.size(), false);
        while (id < kEnd) {
            if (id >= quint32(fat.size()) || seen.testBit(int(id)))
                return std::nullopt;
            seen.setBit(int(id));
            // With `in`, ids are mini sectors inside that ministream: with 64-byte mini sectors,
            // id 3 reads bytes 192 to 255 and fails if the ministream is shorter. Without `in`,
            // ids are file sectors.
            if (in) {
                if (qint64(id + 1) * size > in->size())
                    return std::nullopt;
                data += in->mid(qint64(id) * size, size);
            } else {
                const auto sector = Sector(id);
                if (!sector)
                    return std::nullopt;
                data += *sector;
            }
            // The current id's table entry names the next id. An id from kEnd up ends the chain,
            // so a start id that is already a marker gives an empty result.
            id = fat.at(id);
        }
        return data;
    }

    const QByteArray& m_bytes;
    int m_sectorSize = 512;
    quint32 m_sectors = 0; // whole sectors after the header
    // Filled once by ReadFat; every chain of ordinary sectors is followed through it.
    QList<quint32> m_fat;
};

// This refusal is used when the file is not a regular readable file, has no container signature,
// or the library will not open it.
const QString kNotAWorkbook = QStringLiteral("无法读取该Excel文件，请确认它是Excel 97-2003工作簿(.xls)。");

// The longest record data the workbook formats allow (BIFF8; earlier ones allow less).
constexpr quint16 kLongestRecord = 8224;

// The cells the workbook's sheets declare (their dimension records), or nothing with the reason
// when the workbook stream cannot be found.
std::optional<quint64> DeclaredCells(const QString& fileName, QString* problem)
{
    // A pipe or device would block or never end: only regular files are opened.
    QFile file(fileName);
    // fstat checks the descriptor that is actually read, not only the path that QFileInfo looked
    // at.
    struct stat status = {};
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly) ||
        fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *problem = kNotAWorkbook;
        return std::nullopt;
    }
    // Bounded by what is read, not by the size the file claims.
    QByteArray bytes;
    // Reading stops once the total passes kMaxFileBytes, at most one 64 KiB piece over. A file of
    // exactly the limit is read whole and passes; one byte more is read in the next piece, which
    // pushes the total over and gets the file refused.
    for (QByteArray part;
         bytes.size() <= XlsReaderProtocol::kMaxFileBytes && !(part = file.read(1 << 16)).isEmpty();)
        bytes += part;
    if (bytes.size() > XlsReaderProtocol::kMaxFileBytes) {
        *problem = QStringLiteral("该Excel文件太大（超过%1 MB）。")
                       .arg(XlsReaderProtocol::kMaxFileBytes / (1024 * 1024));
        return std::nullopt;
    }
    const auto stream = CompoundFile(bytes).Stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    // A file that has the container signature but yields no workbook stream gets the damage
    // message; any other file is told it is not a workbook.
    if (!stream) {
        *problem = bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))
                       ? QStringLiteral("该Excel文件的结构已损坏（扇区链循环或超出文件），不予读取。")
                       : kNotAWorkbook;
        return std::nullopt;
    }
    // Records follow each other in parts from a BOF to its EOF; one that runs past the workbook's
    // data or is longer than the format allows is damage (the library would stop there and show
    // the sheets empty). What follows the last part is not read.
    quint64 cells = 0;
    // open counts BOF records not yet closed by an EOF (0x000A), so nested parts are followed;
    // begun turns true at the first BOF.
    int open = 0;
    bool begun = false;
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const quint16 id = qFromLittleEndian<quint16>(stream->constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream->constData() + at + 2);
        const char* data = stream->constData() + at + 4;
        const bool bof = id == 0x0809 || id == 0x0409 || id == 0x0209 || id == 0x0009;
        // After the first part closes, only a further BOF keeps the walk going; anything else,
        // trailing bytes included, ends it without checks.
        if (begun && open == 0 && !bof)
            break;
        // Checked before any field of the record is read. For example, a record at byte 100 with
        // length 20 in a 110-byte stream ends at 124 and is refused.
        if (length > kLongestRecord || at + 4 + length > stream->size()) {
            *problem =
                QStringLiteral("该Excel文件的结构已损坏（第 %1 字节处的记录长 %2 字节，超出工作簿数据），"
                               "不予读取。")
                    .arg(at)
                    .arg(length);
            return std::nullopt;
        }
        if (bof) {
            ++open;
            begun = true;
        } else if (id == 0x000A) {
            --open;
        }
        // A dimension record adds the product of two fields. With 14 or more bytes, that is the
        // 32-bit value at offset 4 times the 16-bit value at offset 10; with 10 to 13 bytes, it is
        // the 16-bit values at offsets 2 and 6. For example, 1000 and 20 add 20000, and one
        // product is at most 2^48. Shorter records add nothing.
        if (id == 0x0200 && length >= 14)
            cells += quint64(qFromLittleEndian<quint32>(data + 4)) * qFromLittleEndian<quint16>(data + 10);
        else if (id == 0x0200 && length >= 10)
            cells += quint64(qFromLittleEndian<quint16>(data + 2)) * qFromLittleEndian<quint16>(data + 6);
        // Moves past the 4-byte header and the record's data.
        at += 4 + length;
    }
    // A workbook with no dimension records gives 0 and passes the cell check.
    return cells;
}

// Owns one library handle for its lifetime; copying is deleted so that the handle is closed only
// once.
class Workbook
{
public:
    explicit Workbook(const QString& fileName)
    {
        const QByteArray name = QFile::encodeName(fileName);
        const int rc = freexl_open(name.constData(), &m_handle);
        // The handle is kept only when the open succeeded; one left behind by a failed open is
        // closed here, so IsOpen is the only test callers need.
        if (rc != FREEXL_OK && m_handle) {
            freexl_close(m_handle);
            m_handle = nullptr;
        }
    }
    ~Workbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }

    // Gives one entry per sheet the library counts, with an empty name when a name can't be read,
    // so each list index equals the sheet index WriteRows takes. The 0xffff cap keeps each index
    // within unsigned short. A failed count gives an empty list.
    QStringList SheetNames() const
    {
        QStringList names;
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return names;
        for (unsigned int i = 0; i < count && i <= 0xffff; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK &&
                name)
                names << QString::fromUtf8(name);
            else
                names << QString();
        }
        return names;
    }

    // The sheet's rows, each as wide as the sheet.
    void WriteRows(unsigned short sheet, QDataStream& out) const
    {
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        // A sheet that can't be selected or sized is written as zero rows, so the answer stays in
        // step for the sheets after it.
        if (freexl_select_active_worksheet(m_handle, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
            out << quint32(0);
            return;
        }
        out << quint32(rowCount);
        for (unsigned int r = 0; r < rowCount; ++r) {
            // Every row repeats the column count, so each row can be read on its own.
            out << quint32(columnCount);
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue cell;
                // A cell the library can't return is written as kNull, keeping every row exactly
                // columnCount cells long.
                if (freexl_get_cell_value(m_handle, r, c, &cell) == FREEXL_OK)
                    WriteCell(out, cell);
                else
                    out << XlsReaderProtocol::kNull;
            }
        }
    }

private:
    const void* m_handle = nullptr;
};

} // namespace

bool XlsRead::Write(const QString& fileName, QDataStream& out)
{
    // The magic number goes first on every path, refusals included.
    out << XlsReaderProtocol::kMagic;
    // Writes kRefused and the reason and returns false; every refusal below goes through it.
    const auto refuse = [&out](const QString& problem) {
        out << XlsReaderProtocol::kRefused << problem.toUtf8();
        return false;
    };
    QString problem;
    const auto cells = DeclaredCells(fileName, &problem);
    if (!cells)
        return refuse(problem);
    // Checked before the library opens the file. For example, one sheet declaring 3000 rows by
    // 1000 columns (3,000,000 cells) is refused, whatever the other sheets hold.
    if (*cells > XlsReaderProtocol::kMaxCells)
        return refuse(QStringLiteral("该Excel文件声明的单元格过多（%1个，最多%2个），文件可能已损坏。")
                          .arg(*cells)
                          .arg(XlsReaderProtocol::kMaxCells));
    const Workbook book(fileName);
    if (!book.IsOpen())
        return refuse(kNotAWorkbook);
    const QStringList names = book.SheetNames();
    // All sheet names are written before any rows, and then one block of rows per name in the same
    // order, so block i belongs to the i-th name.
    out << XlsReaderProtocol::kRead << quint32(names.size());
    for (const QString& name : names)
        out << name.toUtf8();
    for (qsizetype i = 0; i < names.size(); ++i)
        book.WriteRows(static_cast<unsigned short>(i), out);
    return true;
}
