#pragma once

#include "uikitreport_export.h"

#include <QImage>
#include <QScrollArea>

class TReportEngine;

// Shows one page of a prepared report at a time, painted when it is shown, with zoom modes
// and page moves.
class UIKITREPORT_EXPORT TReportPreview : public QScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { Fixed, WholePage, PageWidth };

    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    // Shows the engine's first page; nullptr shows nothing. The engine is not owned.
    void SetEngine(const TReportEngine* engine);
    const TReportEngine* Engine() const { return m_engine; }

    // The engine laid out more pages (or all of them): the page count is told again, and the
    // page shown is painted again when the layout is complete (its total of pages).
    void PagesAdded();

    int PageIndex() const { return m_page; }
    int PageCount() const;
    void SetPage(int page);
    void First() { SetPage(0); }
    void Prior() { SetPage(m_page - 1); }
    void Next() { SetPage(m_page + 1); }
    void Last() { SetPage(PageCount() - 1); }

    void SetZoom(double zoom);
    void SetZoomMode(ZoomMode mode);
    double Zoom() const { return m_zoom; }
    ZoomMode CurrentZoomMode() const { return m_mode; }

signals:
    void PageChanged(int page, int count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Repaint();
    double PxPerMmAt100() const;

    const TReportEngine* m_engine = nullptr;
    QWidget* m_canvas;
    QImage m_image;
    int m_page = 0;
    double m_zoom = 1.0;
    ZoomMode m_mode = ZoomMode::PageWidth;
};
