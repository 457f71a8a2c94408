/*
 * Reads legacy Excel workbooks through FreeXL into Qt values. The constructor opens the file and
 * keeps the handle only when the open succeeds, and the destructor closes it. SheetNames lists the
 * sheets by index, and Rows picks a sheet by name and converts each cell with CellValue. A
 * workbook that did not open has no handle, so SheetNames returns an empty list, and Rows, which
 * finds its sheet through SheetNames, returns no rows. Rows changes the handle's active worksheet,
 * so the active sheet is whichever sheet the last Rows call chose.
 */
#include "TXlsWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <freexl.h>

namespace {

// Maps a FreeXL cell to a QVariant by its type. Date, datetime and time cells arrive as text and
// are parsed, so text that does not match the format gives an invalid QDate, QDateTime or QTime.
// Empty and unknown cell types give a null QVariant.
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
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
    default:
        return QVariant();
    }
}

} // namespace

TXlsWorkbook::TXlsWorkbook(const QString& fileName)
{
    const void* handle = nullptr;
    // QFile::encodeName gives the file name in the local 8-bit encoding that the C library takes.
    const int rc = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    // On failure, a handle the library still handed back is closed here, so m_handle is only ever
    // an opened workbook and the destructor closes it once.
    if (rc == FREEXL_OK)
        m_handle = handle;
    else if (handle)
        freexl_close(handle);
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
        // A sheet whose name cannot be read still gets an empty entry, so a position in the list
        // stays the sheet's index for freexl_select_active_worksheet.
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
    // The sheet is found by its position in SheetNames. With duplicate names the first one wins.
    const qsizetype index = SheetNames().indexOf(sheetName);
    if (index < 0 || freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        return rows;
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK)
        return rows;
    for (unsigned int r = 0; r < rowCount; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            // A cell that cannot be read becomes a null QVariant, so every row has exactly
            // columnCount entries.
            row << (freexl_get_cell_value(m_handle, r, c, &cell) == FREEXL_OK ? CellValue(cell) : QVariant());
        }
        rows << row;
    }
    return rows;
}
