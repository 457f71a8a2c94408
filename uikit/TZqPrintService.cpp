#include "TZqPrintService.h"

#include "MessageSeam.h"
#include "TZqDBGrid.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kScreenDpi = 96.0;
// Below this size a scaled-down table cuts texts instead of shrinking further.
constexpr double kSmallestPoints = 5.0;
// Rows measured for the widths between two turns of the event loop.
constexpr int kMeasuredAtOnce = 2048;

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
        width = qMax(width, bodyMetrics.horizontalAdvance(table.widest.value(k)) + room);
        width = qMax(width, boldMetrics.horizontalAdvance(table.footer.value(k)) + room);
        widths.append(width);
    }
    return widths;
}

int TGridPrintTable::RowCount() const
{
    return m_grid ? m_gridRows : int(rows.size());
}

QStringList TGridPrintTable::Row(int row) const
{
    if (!m_grid)
        return rows.value(row);
    QStringList texts;
    QAbstractItemModel* model = m_grid->DataModel();
    if (!model || row < 0 || row >= model->rowCount())
        return texts;
    for (int column : m_logical)
        texts.append(m_grid->CellText(model->index(row, column)));
    return texts;
}

namespace {

// How wide a text prints, to find each column's longest text: the advances of its characters,
// each character measured once. Laying out every text of a long list took minutes; the longest
// text found is laid out again for the page.
class TCharWidths
{
public:
    explicit TCharWidths(const QFont& font) : m_metrics(font), m_basic(0x10000, -1) {}

    int Width(const QString& text)
    {
        int width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                width += Other(QChar::surrogateToUcs4(c, text.at(i + 1)));
                ++i;
                continue;
            }
            int& known = m_basic[c.unicode()];
            if (known < 0)
                known = m_metrics.horizontalAdvance(c);
            width += known;
        }
        return width;
    }

private:
    int Other(char32_t code)
    {
        const auto found = m_other.constFind(code);
        if (found != m_other.constEnd())
            return *found;
        return *m_other.insert(code, m_metrics.horizontalAdvance(QString::fromUcs4(&code, 1)));
    }

    QFontMetrics m_metrics;
    std::vector<int> m_basic;
    QHash<char32_t, int> m_other;
};

} // namespace

TGridPrintTable TGridPrintTable::FromGrid(const TZqDBGrid& grid, const QString& title)
{
    TGridPrintTable table;
    table.title = title;
    table.m_grid = &grid;
    const QPointer<QAbstractItemModel> model = grid.DataModel();
    QList<int> indexes;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const int column = grid.ModelColumn(i);
        if (column < 0 || !grid.Column(i).visible)
            continue;
        table.m_logical.append(column);
        indexes.append(i);
        table.headers.append(grid.Column(i).title);
        table.widths.append(grid.columnWidth(column) > 0 ? grid.columnWidth(column) : 80);
        table.rightAligned.append(false);
        table.widest.append(QString());
    }
    if (model) {
        // The widths and the alignment are taken from the rows as they come, while the list still
        // holds them; the texts are read again page by page.
        QFont font;
        font.setPointSizeF(9);
        TCharWidths widths(font);
        QList<int> widest(table.m_logical.size(), 0);
        int measured = 0;
        // Measures the rows read and not measured yet, at most `most`; whether rows are left.
        const auto measureSome = [&](int most) {
            // A list whose count is known counts rows not read yet: it tells how many it has read.
            const QVariant read = model->property("rowsRead");
            const int rows = read.isValid() ? qMin(read.toInt(), model->rowCount()) : model->rowCount();
            const int upTo = measured + qMin(most, rows - measured);
            for (; measured < upTo; ++measured) {
                for (int k = 0; k < table.m_logical.size(); ++k) {
                    const QModelIndex index = model->index(measured, table.m_logical.at(k));
                    const QString text = grid.CellText(index);
                    if (!text.isEmpty()) {
                        const int width = widths.Width(text);
                        if (width > widest.at(k)) {
                            widest[k] = width;
                            table.widest[k] = text;
                        }
                    }
                    if (!table.rightAligned.at(k) && TZqDBGrid::IsNumber(TZqDBGrid::CellValue(index)))
                        table.rightAligned[k] = true;
                }
            }
            return measured < rows;
        };
        const auto measure = [&] { measureSome(std::numeric_limits<int>::max()); };
        const auto again = [&] {
            measured = 0;
            widest.fill(0);
            table.widest.fill(QString());
            table.rightAligned.fill(false);
        };
        // A list read again from its start meanwhile is measured again.
        const QMetaObject::Connection reset = QObject::connect(model, &QAbstractItemModel::modelReset, again);
        const auto unwatchReset = qScopeGuard([reset] { QObject::disconnect(reset); });
        // Rows read before whose pages the list let go are read again, a block at a time with the
        // window answering (a list printed before was read to its end); "取消" gives up.
        std::unique_ptr<QProgressDialog> wait;
        while (model && measureSome(kMeasuredAtOnce)) {
            if (!wait) {
                wait = std::make_unique<QProgressDialog>(const_cast<TZqDBGrid*>(&grid));
                wait->setObjectName(QStringLiteral("dlgReadRows"));
                wait->setWindowTitle(QStringLiteral("请稍候"));
                wait->setCancelButtonText(QStringLiteral("取消"));
                wait->setRange(0, 0);
                wait->setWindowModality(Qt::WindowModal);
                wait->show();
            }
            wait->setLabelText(QStringLiteral("正在读取列表的行，已读 %1 行……").arg(measured));
            QCoreApplication::processEvents();
            if (wait->wasCanceled() || !model) {
                table.complete = false;
                return table;
            }
        }
        wait.reset();
        if (!model) {
            table.complete = false;
            return table;
        }
        const QList<QMetaObject::Connection> watches{
            QObject::connect(model, &QAbstractItemModel::rowsInserted, measure),
            QObject::connect(model, &QAbstractItemModel::dataChanged, measure)};
        const bool read = grid.ReadAllRows();
        for (const QMetaObject::Connection& watch : watches)
            QObject::disconnect(watch);
        if (!read || !model) {
            table.complete = false;
            return table;
        }
        measure();
        table.m_gridRows = model->rowCount();
    }
    if (grid.FooterRowCount() > 0 && grid.SumListActive()) {
        for (int index : indexes)
            table.footer.append(grid.FooterText(index));
    }
    return table;
}

namespace {

// Where everything of a printed table stands on its pages, for one device: a page is painted
// from this alone, reading only its own rows.
class TGridPageLayout
{
public:
    TGridPageLayout(const TGridPrintTable& table, QPaintDevice* device)
        : m_table(table), m_page(0, 0, device->width(), device->height())
    {
        const double dpi = device->logicalDpiX();
        m_body.setPointSizeF(9);
        m_bold = m_body;
        m_bold.setBold(true);
        m_title = m_body;
        m_title.setPointSizeF(14);
        m_title.setBold(true);

        // Each column gets its grid width or, when wider, what its longest text needs. A table
        // wider than the page is scaled down with its fonts, so cells keep their whole text;
        // only below the smallest readable font does a text get cut.
        m_pad = qMax(2, int(dpi / 48));
        const QList<int> needed = TZqPrintService::ColumnWidths(table, m_body, m_bold, device, m_pad);
        const int total = qMax(1, std::accumulate(needed.begin(), needed.end(), 0));
        const double scale = total > m_page.width() ? double(m_page.width()) / total : 1.0;
        if (scale < 1.0) {
            for (QFont* font : {&m_body, &m_bold})
                font->setPointSizeF(qMax(kSmallestPoints, font->pointSizeF() * scale));
        }
        int at = 0;
        for (int width : needed) {
            m_x.append(at);
            at += int(width * scale);
        }
        m_x.append(at);

        m_rowHeight = int(QFontMetrics(m_body, device).height() * 1.5);
        m_titleHeight = int(QFontMetrics(m_title, device).height() * 1.8);
        // The footer takes the line after the last row, like one more row.
        m_bottom = m_page.height() - m_rowHeight;
        m_perPage = qMax(1, (m_bottom - m_titleHeight - m_rowHeight) / m_rowHeight);
        m_lines = table.RowCount() + (table.footer.isEmpty() ? 0 : 1);
        m_pages = qMax(1, (m_lines + m_perPage - 1) / m_perPage);
    }

    int Pages() const { return m_pages; }
    QSize PageSize() const { return m_page.size(); }

    // Paints one page; the painter's device has the layout's resolution.
    void Paint(QPainter& painter, int pageIndex) const
    {
        int top = 0;
        painter.setFont(m_title);
        painter.drawText(QRect(0, top, m_page.width(), m_titleHeight), Qt::AlignCenter, m_table.title);
        top += m_titleHeight;
        DrawRow(painter, top, m_table.headers, m_bold, true);
        top += m_rowHeight;
        for (int line = pageIndex * m_perPage; line < qMin(m_lines, (pageIndex + 1) * m_perPage); ++line) {
            if (line < m_table.RowCount())
                DrawRow(painter, top, m_table.Row(line), m_body, false);
            else
                DrawRow(painter, top, m_table.footer, m_bold, false);
            top += m_rowHeight;
        }
        painter.setFont(m_body);
        painter.drawText(QRect(0, m_bottom, m_page.width(), m_rowHeight), Qt::AlignCenter,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(pageIndex + 1).arg(m_pages));
    }

private:
    void DrawRow(QPainter& painter, int top, const QStringList& texts, const QFont& font, bool isHeader) const
    {
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        for (int k = 0; k < m_table.widths.size(); ++k) {
            const QRect cell(m_x.at(k), top, m_x.at(k + 1) - m_x.at(k), m_rowHeight);
            painter.drawRect(cell);
            const QRect inner = cell.adjusted(m_pad, 0, -m_pad, 0);
            const Qt::Alignment align =
                isHeader ? Qt::AlignHCenter
                         : (m_table.rightAligned.value(k) ? Qt::AlignRight : Qt::AlignLeft);
            painter.drawText(inner, align | Qt::AlignVCenter,
                             metrics.elidedText(texts.value(k), Qt::ElideRight, inner.width()));
        }
    }

    const TGridPrintTable& m_table;
    QRect m_page;
    QFont m_body;
    QFont m_bold;
    QFont m_title;
    QList<int> m_x;
    int m_pad = 2;
    int m_rowHeight = 1;
    int m_titleHeight = 1;
    int m_bottom = 0;
    int m_perPage = 1;
    int m_lines = 0;
    int m_pages = 1;
};

// The page shown, centred in the scroll area.
class PageCanvas : public QWidget
{
public:
    explicit PageCanvas(const QImage* image) : m_image(image) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image->isNull())
            return;
        QPainter painter(this);
        const QPoint at((width() - m_image->width()) / 2, 8);
        painter.fillRect(QRect(at + QPoint(3, 3), m_image->size()), QColor(0, 0, 0, 60));
        painter.drawImage(at, *m_image);
    }

private:
    const QImage* m_image;
};

// The print preview: one page at a time, painted when it is shown, so a list of thousands of
// pages takes no more memory than one; printing paints the pages one after another.
class TGridPreview : public QDialog
{
public:
    TGridPreview(const TGridPrintTable& table, QPrinter* printer, QWidget* parent)
        : QDialog(parent), m_table(table), m_printer(printer), m_layout(table, printer),
          m_canvas(new PageCanvas(&m_image))
    {
        setObjectName(QStringLiteral("dlgPrintPreview"));
        setWindowTitle(table.title.isEmpty() ? QStringLiteral("打印预览") : table.title);
        auto* bar = new QHBoxLayout;
        const auto button = [this, bar](const char* name, const QString& text, auto slot) {
            auto* b = new QPushButton(text, this);
            b->setObjectName(QLatin1String(name));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, slot);
            bar->addWidget(b);
            return b;
        };
        button("btnPrint", QStringLiteral("打印[&P]"), [this] { PrintAll(); });
        button("btnFirst", QStringLiteral("第一页"), [this] { ShowPage(0); });
        button("btnPrior", QStringLiteral("上一页"), [this] { ShowPage(m_shown - 1); });
        button("btnNext", QStringLiteral("下一页"), [this] { ShowPage(m_shown + 1); });
        button("btnLast", QStringLiteral("最后一页"), [this] { ShowPage(m_layout.Pages() - 1); });
        m_pageLabel = new QLabel(this);
        m_pageLabel->setObjectName(QStringLiteral("lbPage"));
        bar->addWidget(m_pageLabel);
        button("btnWholePage", QStringLiteral("整页"), [this] { SetWhole(true); });
        button("btnPageWidth", QStringLiteral("页宽"), [this] { SetWhole(false); });
        bar->addStretch();
        button("btnClose", QStringLiteral("关闭[&C]"), [this] { reject(); });
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("saPage"));
        m_scroll->setWidget(m_canvas);
        m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_scroll->setBackgroundRole(QPalette::Dark);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(m_scroll, 1);
        resize(900, 700);
        ShowPage(0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QDialog::resizeEvent(event);
        Paint();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_PageDown)
            ShowPage(m_shown + 1);
        else if (event->key() == Qt::Key_PageUp)
            ShowPage(m_shown - 1);
        else
            QDialog::keyPressEvent(event);
    }

private:
    void ShowPage(int page)
    {
        m_shown = std::clamp(page, 0, m_layout.Pages() - 1);
        m_pageLabel->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(m_shown + 1).arg(m_layout.Pages()));
        Paint();
    }
    void SetWhole(bool whole)
    {
        m_whole = whole;
        Paint();
    }
    // The page at the scale the view asks for: the layout's device pixels scaled down.
    void Paint()
    {
        const QSize page = m_layout.PageSize();
        if (page.isEmpty())
            return;
        const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
        double scale = double(room.width()) / page.width();
        if (m_whole)
            scale = std::min(scale, double(room.height()) / page.height());
        scale = std::max(scale, 0.05);
        m_image = QImage(QSize(int(page.width() * scale), int(page.height() * scale)), QImage::Format_RGB32);
        const int dotsPerMeter = int(m_printer->logicalDpiX() / 0.0254);
        m_image.setDotsPerMeterX(dotsPerMeter);
        m_image.setDotsPerMeterY(int(m_printer->logicalDpiY() / 0.0254));
        m_image.fill(Qt::white);
        {
            QPainter painter(&m_image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(scale, scale);
            m_layout.Paint(painter, m_shown);
        }
        m_canvas->resize(std::max(m_image.width() + 16, m_scroll->viewport()->width()),
                         m_image.height() + 16);
        m_canvas->update();
    }
    void PrintAll()
    {
        QPrintDialog dialog(m_printer, this);
        if (Msg::Exec(&dialog) == QDialog::Accepted)
            TZqPrintService::Render(m_table, m_printer);
    }

    const TGridPrintTable& m_table;
    QPrinter* m_printer;
    TGridPageLayout m_layout;
    PageCanvas* m_canvas;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QImage m_image;
    int m_shown = 0;
    bool m_whole = false;
};

// Gives the pages a long list freed back to the system, not only to the allocator.
void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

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
    const TGridPageLayout layout(table, device);
    for (int page = 0; page < layout.Pages(); ++page) {
        if (page > 0)
            device->newPage();
        layout.Paint(painter, page);
    }
    painter.end();
    return layout.Pages();
}

int TZqPrintService::Preview(const TZqDBGrid& grid, const QString& title, QWidget* parent)
{
    int result = QDialog::Rejected;
    {
        const TGridPrintTable table = TGridPrintTable::FromGrid(grid, title);
        if (!table.complete)
            return result;
        QPrinter printer(QPrinter::HighResolution);
        PreparePage(table, &printer);
        printer.setDocName(title);
        TGridPreview dialog(table, &printer, parent);
        result = Msg::Exec(&dialog);
    }
    ReturnFreedMemory();
    return result;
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
