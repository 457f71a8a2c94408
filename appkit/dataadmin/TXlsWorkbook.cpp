#include "TXlsWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <optional>

#include <freexl.h>

namespace {

QVariant CellValue(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
    default:
        return QVariant();
    }
}

// A compound file (the container of .xls workbooks), read only as far as finding one stream.
class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray& bytes) : m_bytes(bytes) {}

    std::optional<QByteArray> Stream(const QStringList& names)
    {
        static const QByteArray signature = QByteArray::fromHex("d0cf11e0a1b11ae1");
        if (m_bytes.size() < 512 || !m_bytes.startsWith(signature))
            return std::nullopt;
        const int shift = U16(0x1e);
        const int miniShift = U16(0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return std::nullopt;
        m_sectorSize = 1 << shift;
        if (!ReadFat())
            return std::nullopt;
        const auto directory = Chain(U32(0x30), m_fat, m_sectorSize, nullptr);
        if (!directory)
            return std::nullopt;
        const quint32 cutoff = U32(0x38);
        std::optional<QByteArray> ministream;
        for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
            const char* entry = directory->constData() + at;
            const int nameBytes = qFromLittleEndian<quint16>(entry + 0x40);
            const int type = uchar(entry[0x42]);
            const quint32 start = qFromLittleEndian<quint32>(entry + 0x74);
            const quint32 size = qFromLittleEndian<quint32>(entry + 0x78);
            if (type == 5 && at == 0) {
                ministream = Chain(start, m_fat, m_sectorSize, nullptr);
                continue;
            }
            if (type != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), nameBytes / 2 - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                continue;
            if (size >= cutoff) {
                const auto data = Chain(start, m_fat, m_sectorSize, nullptr);
                return data && data->size() >= size ? std::optional(data->left(size)) : std::nullopt;
            }
            const auto miniFatBytes = Chain(U32(0x3c), m_fat, m_sectorSize, nullptr);
            if (!ministream || !miniFatBytes)
                return std::nullopt;
            const auto data = Chain(start, Entries(*miniFatBytes), 64, &*ministream);
            return data && data->size() >= size ? std::optional(data->left(size)) : std::nullopt;
        }
        return std::nullopt;
    }

private:
    static constexpr quint32 kEnd = 0xfffffffe;

    quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

    static QList<quint32> Entries(const QByteArray& bytes)
    {
        QList<quint32> entries;
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
            entries << qFromLittleEndian<quint32>(bytes.constData() + at);
        return entries;
    }

    std::optional<QByteArray> Sector(quint32 id) const
    {
        const qint64 at = (qint64(id) + 1) * m_sectorSize;
        if (at + m_sectorSize > m_bytes.size())
            return std::nullopt;
        return m_bytes.mid(at, m_sectorSize);
    }

    bool ReadFat()
    {
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << U32(0x4c + 4 * i);
        quint32 next = U32(0x44);
        for (quint32 n = U32(0x48); n > 0 && next < kEnd; --n) {
            const auto sector = Sector(next);
            if (!sector)
                return false;
            QList<quint32> entries = Entries(*sector);
            next = entries.takeLast();
            fatSectors << entries;
        }
        const quint32 count = U32(0x2c);
        for (quint32 i = 0; i < count && i < quint32(fatSectors.size()); ++i) {
            const auto sector = Sector(fatSectors.at(i));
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
        for (qsizetype steps = 0; id < kEnd; ++steps) {
            if (id >= quint32(fat.size()) || steps > fat.size())
                return std::nullopt;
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
            id = fat.at(id);
        }
        return data;
    }

    const QByteArray& m_bytes;
    int m_sectorSize = 512;
    QList<quint32> m_fat;
};

// The cells the workbook's sheets declare (their dimension records), or nothing when the
// workbook stream cannot be found.
std::optional<quint64> DeclaredCells(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const auto stream = CompoundFile(bytes).Stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!stream)
        return std::nullopt;
    quint64 cells = 0;
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const quint16 id = qFromLittleEndian<quint16>(stream->constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream->constData() + at + 2);
        const char* data = stream->constData() + at + 4;
        if (at + 4 + length > stream->size())
            break;
        if (id == 0x0200 && length >= 14)
            cells += quint64(qFromLittleEndian<quint32>(data + 4)) * qFromLittleEndian<quint16>(data + 10);
        else if (id == 0x0200 && length >= 10)
            cells += quint64(qFromLittleEndian<quint16>(data + 2)) * qFromLittleEndian<quint16>(data + 6);
        at += 4 + length;
    }
    return cells;
}

} // namespace

TXlsWorkbook::TXlsWorkbook(const QString& fileName)
{
    const auto cells = DeclaredCells(fileName);
    if (!cells) {
        m_problem = QStringLiteral("无法读取该Excel文件，请确认它是Excel 97-2003工作簿(.xls)。");
        return;
    }
    if (*cells > kMaxCells) {
        m_problem = QStringLiteral("该Excel文件声明的单元格过多（%1个，最多%2个），文件可能已损坏。")
                        .arg(*cells)
                        .arg(kMaxCells);
        return;
    }
    const void* handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    if (rc == FREEXL_OK)
        m_handle = handle;
    else if (handle)
        freexl_close(handle);
    if (!m_handle)
        m_problem = QStringLiteral("无法读取该Excel文件，请确认它是Excel 97-2003工作簿(.xls)。");
}

TXlsWorkbook::~TXlsWorkbook()
{
    if (m_handle)
        freexl_close(m_handle);
}

QStringList TXlsWorkbook::SheetNames() const
{
    QStringList names;
    unsigned int count = 0;
    if (!m_handle || freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return names;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            names << QString::fromUtf8(name);
        else
            names << QString();
    }
    return names;
}

QList<QVariantList> TXlsWorkbook::Rows(const QString& sheetName) const
{
    QList<QVariantList> rows;
    const qsizetype index = SheetNames().indexOf(sheetName);
    if (index < 0 ||
        freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        return rows;
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK)
        return rows;
    for (unsigned int r = 0; r < rowCount; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            row << (freexl_get_cell_value(m_handle, r, c, &cell) == FREEXL_OK ? CellValue(cell) : QVariant());
        }
        rows << row;
    }
    return rows;
}
