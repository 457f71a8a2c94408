#pragma once

#include "uikit_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;
class QWidget;
class TZqDBGrid;

// A grid as it is shown, ready to print: the visible columns in display order with their
// titles and widths, the rows, the footer texts and a title. A table read from a grid holds
// none of its rows: a page reads its own rows from the grid when it is painted, so a long list
// prints and previews in bounded memory.
struct UIKIT_EXPORT TGridPrintTable
{
    QString title;
    QStringList headers;
    QList<int> widths; // screen pixels
    QList<bool> rightAligned;
    // Rows held by the table itself (a table made by hand); empty for a table read from a grid.
    QList<QStringList> rows;
    // Per column the widest text of the grid's rows, found while they were read.
    QStringList widest;
    QStringList footer; // empty without a footer row
    // False when the operator gave up waiting for the rows (nothing is printed then).
    bool complete = true;

    int RowCount() const;
    // The texts of one row: held, or read from the grid.
    QStringList Row(int row) const;

    // Reads every row of the grid's data model once (TZqDBGrid::ReadAllRows) for the widths,
    // the alignment and the count, keeping none. The grid must outlive the table.
    static TGridPrintTable FromGrid(const TZqDBGrid& grid, const QString& title);

private:
    const TZqDBGrid* m_grid = nullptr;
    QList<int> m_logical;
    int m_gridRows = 0;
};

// Prints a grid: a preview with printing, direct printing and PDF export. Pages repeat the
// title and the column titles and carry a page number; the footer follows the last row. The
// preview paints the page it shows and holds no other.
class UIKIT_EXPORT TZqPrintService
{
public:
    TZqPrintService() = delete;

    // Paints the table onto the pages of the device (printer or PDF writer); the number of pages.
    static int Render(const TGridPrintTable& table, QPagedPaintDevice* device);

    // Opens the print preview (through the message seam); its result code. Print, preview and
    // export do nothing when the operator gave up waiting for the rows. The memory the preview
    // used is given back to the system when it closes.
    static int Preview(const TZqDBGrid& grid, const QString& title, QWidget* parent = nullptr);
    static bool Print(const TZqDBGrid& grid, const QString& title, QPrinter* printer);
    static bool ExportPdf(const TZqDBGrid& grid, const QString& title, const QString& fileName);

    // The device width each column needs for its grid width and its longest text.
    static QList<int> ColumnWidths(const TGridPrintTable& table, const QFont& body, const QFont& bold,
                                   QPaintDevice* device, int pad);

private:
    static void PreparePage(const TGridPrintTable& table, QPagedPaintDevice* device);
};
