/*
 * Paints one page of the engine's report into m_image and shows it on a canvas in the scroll area.
 * Every setter, a resize and PagesAdded end in Repaint, which picks the zoom, has the engine draw
 * the page at that scale, sizes the canvas and emits PageChanged. The canvas only reads m_image
 * through a pointer, so the image is rebuilt before the canvas is asked to update.
 */
#include "TReportPreview.h"

#include "TReportEngine.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The painted page, centred in the scroll area.
class PageCanvas : public QWidget
{
public:
    explicit PageCanvas(const QImage* image) : m_image(image) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_image->isNull())
            return;
        // The page is centred horizontally and sits 8 px from the top; its shadow is 3 px down and
        // right, and the 16 px of spare canvas added in Repaint leaves room for it.
        const QPoint at((width() - m_image->width()) / 2, 8);
        painter.fillRect(QRect(at + QPoint(3, 3), m_image->size()), QColor(0, 0, 0, 60));
        painter.drawImage(at, *m_image);
    }

private:
    const QImage* m_image;
};

} // namespace

TReportPreview::TReportPreview(QWidget* parent) : QScrollArea(parent), m_canvas(new PageCanvas(&m_image))
{
    setObjectName(QStringLiteral("frxPreview1"));
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::SetEngine(const TReportEngine* engine)
{
    m_engine = engine;
    m_page = 0;
    Repaint();
}

void TReportPreview::PagesAdded()
{
    // While the engine is still laying out, a page already on screen is left as is and only the
    // new count is signalled; the first page to arrive, or the finished layout, is painted.
    if (!m_engine || m_image.isNull() || m_engine->Prepared())
        Repaint();
    else
        emit PageChanged(m_page, PageCount());
}

int TReportPreview::PageCount() const
{
    return m_engine ? m_engine->PageCount() : 0;
}

void TReportPreview::SetPage(int page)
{
    // With no pages the upper bound is max(0, -1) = 0, so the page falls back to 0.
    page = std::clamp(page, 0, std::max(0, PageCount() - 1));
    if (page == m_page && !m_image.isNull())
        return;
    m_page = page;
    Repaint();
}

void TReportPreview::SetZoom(double zoom)
{
    m_mode = ZoomMode::Fixed;
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    Repaint();
}

void TReportPreview::SetZoomMode(ZoomMode mode)
{
    m_mode = mode;
    Repaint();
}

void TReportPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A fixed zoom does not depend on the viewport, so a resize needs no new image.
    if (m_mode != ZoomMode::Fixed)
        Repaint();
}

double TReportPreview::PxPerMmAt100() const
{
    return logicalDpiX() / 25.4;
}

void TReportPreview::Repaint()
{
    if (!m_engine || PageCount() == 0) {
        m_image = QImage();
        m_canvas->resize(viewport()->size());
        m_canvas->update();
        emit PageChanged(0, 0);
        return;
    }
    const QSizeF mm = m_engine->PageSizeMm();
    const QSize room = viewport()->size() - QSize(24, 24);
    // At 96 dpi the base is 96 / 25.4 ≈ 3.78 px per mm, so an A4 width of 210 mm is 794 px; a room
    // 800 px wide gives a zoom of about 1.008.
    if (m_mode == ZoomMode::PageWidth)
        m_zoom = std::max(0.1, room.width() / (mm.width() * PxPerMmAt100()));
    else if (m_mode == ZoomMode::WholePage)
        m_zoom =
            std::max(0.1, std::min(room.width() / mm.width(), room.height() / mm.height()) / PxPerMmAt100());
    const double pxPerMm = PxPerMmAt100() * m_zoom;
    m_image = QImage(QSize(int(mm.width() * pxPerMm), int(mm.height() * pxPerMm)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_engine->RenderPage(m_page, &painter, pxPerMm);
    }
    // The canvas is kept at least as wide as the viewport so that the page can be centred on it.
    m_canvas->resize(std::max(m_image.width() + 16, viewport()->width()), m_image.height() + 16);
    m_canvas->update();
    emit PageChanged(m_page, PageCount());
}
