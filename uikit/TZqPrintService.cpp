#include "TZqPrintService.h"

#include "MessageSeam.h"
#include "TZqDBGrid.h"

#include <QDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <numeric>

namespace {

constexpr double kScreenDpi = 96.0;
// Below this size a scaled-down table cuts texts instead of shrinking further.
constexpr double kSmallestPoints = 5.0;

} // namespace

QList<int> TZqPrintService::ColumnWidths(const TGridPrintTable& table, const QFont& body, const QFont& bold,
                                         QPaintDevice* device, int pad)
{
    const double toDevice = device->logicalDpiX() / kScreenDpi;
    const QFontMetrics bodyMetrics(body, device);
    const QFontMetrics boldMetrics(bold, device);
    // One pad more than the margins: a scaled-down font is not always exactly as much narrower.
    const int room = 3 * pad;
    QList<int> widths;
    for (int k = 0; k < table.widths.size(); ++k) {
        int width = qMax(int(table.widths.at(k) * toDevice),
                         boldMetrics.horizontalAdvance(table.headers.value(k)) + room);
        for (const QStringList& row : table.rows)
            width = qMax(width, bodyMetrics.horizontalAdvance(row.value(k)) + room);
        width = qMax(width, boldMetrics.horizontalAdvance(table.footer.value(k)) + room);
        widths.append(width);
    }
    return widths;
}

TGridPrintTable TGridPrintTable::FromGrid(const TZqDBGrid& grid, const QString& title)
{
    TGridPrintTable table;
    table.title = title;
    QAbstractItemModel* model = grid.DataModel();
    QList<int> logical;
    QList<int> indexes;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const int column = grid.ModelColumn(i);
        if (column < 0 || !grid.Column(i).visible)
            continue;
        logical.append(column);
        indexes.append(i);
        table.headers.append(grid.Column(i).title);
        table.widths.append(grid.columnWidth(column) > 0 ? grid.columnWidth(column) : 80);
        table.rightAligned.append(false);
    }
    if (model && !grid.ReadAllRows()) {
        table.complete = false;
        return table;
    }
    if (model) {
        const int rows = model->rowCount();
        for (int row = 0; row < rows; ++row) {
            QStringList texts;
            for (int k = 0; k < logical.size(); ++k) {
                const QModelIndex index = model->index(row, logical.at(k));
                texts.append(grid.CellText(index));
                if (TZqDBGrid::IsNumber(TZqDBGrid::CellValue(index)))
                    table.rightAligned[k] = true;
            }
            table.rows.append(texts);
        }
    }
    if (grid.FooterRowCount() > 0 && grid.SumListActive()) {
        for (int index : indexes)
            table.footer.append(grid.FooterText(index));
    }
    return table;
}

void TZqPrintService::PreparePage(const TGridPrintTable& table, QPagedPaintDevice* device)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    // A4 portrait holds about 700 screen pixels between the margins; wider grids go landscape.
    const int total = std::accumulate(table.widths.begin(), table.widths.end(), 0);
    device->setPageOrientation(total > 700 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TZqPrintService::Render(const TGridPrintTable& table, QPagedPaintDevice* device)
{
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const QRect page(0, 0, device->width(), device->height());
    const double dpi = device->logicalDpiX();

    QFont bodyFont = painter.font();
    bodyFont.setPointSizeF(9);
    QFont boldFont = bodyFont;
    boldFont.setBold(true);
    QFont titleFont = bodyFont;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);

    // Each column gets its grid width or, when wider, what its longest text needs. A table wider
    // than the page is scaled down with its fonts, so cells keep their whole text; only below
    // the smallest readable font does a text get cut.
    const int pad = qMax(2, int(dpi / 48));
    const QList<int> needed = ColumnWidths(table, bodyFont, boldFont, device, pad);
    const int total = qMax(1, std::accumulate(needed.begin(), needed.end(), 0));
    const double scale = total > page.width() ? double(page.width()) / total : 1.0;
    if (scale < 1.0) {
        for (QFont* font : {&bodyFont, &boldFont})
            font->setPointSizeF(qMax(kSmallestPoints, font->pointSizeF() * scale));
    }
    QList<int> x;
    int at = 0;
    for (int width : needed) {
        x.append(at);
        at += int(width * scale);
    }
    x.append(at);

    painter.setFont(bodyFont);
    const int rowHeight = int(painter.fontMetrics().height() * 1.5);
    painter.setFont(titleFont);
    const int titleHeight = int(painter.fontMetrics().height() * 1.8);
    const int numberHeight = rowHeight;

    auto drawRow = [&](int top, const QStringList& texts, const QFont& font, bool isHeader) {
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        for (int k = 0; k < table.widths.size(); ++k) {
            const QRect cell(x.at(k), top, x.at(k + 1) - x.at(k), rowHeight);
            painter.drawRect(cell);
            const QRect inner = cell.adjusted(pad, 0, -pad, 0);
            const Qt::Alignment align =
                isHeader ? Qt::AlignHCenter : (table.rightAligned.value(k) ? Qt::AlignRight : Qt::AlignLeft);
            painter.drawText(inner, align | Qt::AlignVCenter,
                             metrics.elidedText(texts.value(k), Qt::ElideRight, inner.width()));
        }
    };

    // The footer takes the line after the last row, like one more row.
    const int bottom = page.height() - numberHeight;
    const int perPage = qMax(1, (bottom - titleHeight - rowHeight) / rowHeight);
    const int lines = int(table.rows.size()) + (table.footer.isEmpty() ? 0 : 1);
    const int pages = qMax(1, (lines + perPage - 1) / perPage);
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        if (pageIndex > 0)
            device->newPage();
        int top = 0;
        painter.setFont(titleFont);
        painter.drawText(QRect(0, top, page.width(), titleHeight), Qt::AlignCenter, table.title);
        top += titleHeight;
        drawRow(top, table.headers, boldFont, true);
        top += rowHeight;
        for (int line = pageIndex * perPage; line < qMin(lines, (pageIndex + 1) * perPage); ++line) {
            if (line < table.rows.size())
                drawRow(top, table.rows.at(line), bodyFont, false);
            else
                drawRow(top, table.footer, boldFont, false);
            top += rowHeight;
        }
        painter.setFont(bodyFont);
        painter.drawText(QRect(0, bottom, page.width(), numberHeight), Qt::AlignCenter,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(pageIndex + 1).arg(pages));
    }
    painter.end();
    return pages;
}

int TZqPrintService::Preview(const TZqDBGrid& grid, const QString& title, QWidget* parent)
{
    const TGridPrintTable table = TGridPrintTable::FromGrid(grid, title);
    if (!table.complete)
        return QDialog::Rejected;
    QPrinter printer(QPrinter::HighResolution);
    PreparePage(table, &printer);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&table](QPrinter* target) { Render(table, target); });
    return Msg::Exec(&dialog);
}

bool TZqPrintService::Print(const TZqDBGrid& grid, const QString& title, QPrinter* printer)
{
    if (!printer)
        return false;
    const TGridPrintTable table = TGridPrintTable::FromGrid(grid, title);
    if (!table.complete)
        return false;
    PreparePage(table, printer);
    return Render(table, printer) > 0;
}

bool TZqPrintService::ExportPdf(const TZqDBGrid& grid, const QString& title, const QString& fileName)
{
    const TGridPrintTable table = TGridPrintTable::FromGrid(grid, title);
    if (!table.complete)
        return false;
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setResolution(300);
    PreparePage(table, &writer);
    return Render(table, &writer) > 0;
}
