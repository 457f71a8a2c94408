#pragma once

#include "uikitreport_export.h"

#include "TReportData.h"
#include "TReportTemplate.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

// Lays out a template over named datasets and paints its pages. Preparing walks the rows
// once and keeps only where each page starts (row and running sums), so a page is painted
// on demand and the pages are never held in memory together.
class UIKITREPORT_EXPORT TReportEngine
{
public:
    TReportEngine();
    ~TReportEngine();

    void SetTemplate(const TReportTemplate& tmpl);
    const TReportTemplate& Template() const { return m_template; }

    // The engine does not own the datasets; they must outlive its use.
    void SetDataSet(const QString& name, const IReportDataSet* data);
    void ClearDataSets();

    // Lays out the pages; call again after the template or the data changed.
    void Prepare();
    // The same step by step, so a long report shows its first page at once: BeginPrepare, then
    // PrepareMore until it says the layout is complete. The pages laid out so far can be shown.
    void BeginPrepare();
    bool PrepareMore(int pages);
    bool Prepared() const { return m_prepared; }
    // The layout stopped at rows that have not arrived yet; PrepareMore goes on once they have.
    bool WaitingForRows() const { return m_waiting; }
    // The pages laid out so far (all of them once Prepared).
    int PageCount() const { return int(m_pageStarts.size()); }
    QSizeF PageSizeMm() const { return {m_template.pageWidth, m_template.pageHeight}; }

    // Paints one page with the painter's origin at the page's top left corner; a millimetre
    // is pxPerMm device pixels.
    void RenderPage(int page, QPainter* painter, double pxPerMm) const;
    // The texts of one page in the order they are painted.
    QStringList PageText(int page) const;

    // Prints every page onto the device (printer or PDF writer); the number of pages.
    int Print(QPagedPaintDevice* device) const;
    bool ExportPdf(const QString& fileName, QString* error = nullptr) const;
    // The report as rows of cells, once: title, column titles, data, group and summary bands.
    // Each field stands in the column of its left edge; a field of one number gives that number,
    // an amount field (format "money") that amount as a Money.
    QList<QVariantList> TableRows() const;

    struct Aggregates
    {
        QList<qint64> groupSums; // hundredths
        QList<qint64> totalSums;
        int groupCount = 0;
        int totalCount = 0;
    };

private:
    enum class Step { Title, Rows, Summary, Done };
    struct Cursor
    {
        Step step = Step::Title;
        int row = 0;
        int phase = 0; // 0 group header, 1 data, 2 group footer
        Aggregates sums;
    };
    struct Placed
    {
        const TReportBand* band;
        int row;
        Aggregates sums;
    };

    // The next band of the report after the cursor, advancing it; false at the end.
    bool NextBand(Cursor& cursor, Placed& placed) const;
    // Places the bands of one page from the cursor, calling place(band, top) for each.
    void LayoutPage(Cursor& cursor, int page, const std::function<void(const Placed&, double)>& place) const;
    void Accumulate(Aggregates& sums, int row, bool group) const;
    QVariant GroupKey(int row) const;
    int MasterRows() const;
    bool MasterComplete() const;

    QString Evaluate(const QString& text, const Placed& placed, int page, const QString& format,
                     QVariant* single) const;
    QVariant Token(const QString& token, const Placed& placed, int page) const;
    void PaintBand(QPainter* painter, const Placed& placed, double top, int page, double pxPerMm) const;

    TReportTemplate m_template;
    QHash<QString, const IReportDataSet*> m_data; // lower-case names
    QList<QPair<QString, QString>> m_sumKeys;     // (dataset, field) of every SUM in the template
    QList<Cursor> m_pageStarts;
    Cursor m_next; // where the next page starts while the layout is not complete
    bool m_prepared = false;
    bool m_waiting = false;
};
