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
// titles and widths, every row's texts, the footer texts and a title.
struct UIKIT_EXPORT TGridPrintTable
{
    QString title;
    QStringList headers;
    QList<int> widths; // screen pixels
    QList<bool> rightAligned;
    QList<QStringList> rows;
    QStringList footer; // empty without a footer row
    // False when the operator gave up waiting for the rows (nothing is printed then).
    bool complete = true;

    // Reads every row of the grid's data model (TZqDBGrid::ReadAllRows).
    static TGridPrintTable FromGrid(const TZqDBGrid& grid, const QString& title);
};

// Prints a grid: a preview with printing, direct printing and PDF export. Pages repeat the
// title and the column titles and carry a page number; the footer follows the last row.
class UIKIT_EXPORT TZqPrintService
{
public:
    TZqPrintService() = delete;

    // Paints the table onto the pages of the device (printer or PDF writer); the number of pages.
    static int Render(const TGridPrintTable& table, QPagedPaintDevice* device);

    // Opens the print preview (through the message seam); its result code. Print, preview and
    // export do nothing when the operator gave up waiting for the rows.
    static int Preview(const TZqDBGrid& grid, const QString& title, QWidget* parent = nullptr);
    static bool Print(const TZqDBGrid& grid, const QString& title, QPrinter* printer);
    static bool ExportPdf(const TZqDBGrid& grid, const QString& title, const QString& fileName);

    // The device width each column needs for its grid width and its longest text.
    static QList<int> ColumnWidths(const TGridPrintTable& table, const QFont& body, const QFont& bold,
                                   QPaintDevice* device, int pad);

private:
    static void PreparePage(const TGridPrintTable& table, QPagedPaintDevice* device);
};
