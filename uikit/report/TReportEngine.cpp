/*
 * Turns a report template and named datasets into laid-out, painted pages. NextBand walks the
 * report as a stream of bands (title, then per row a group header, master data and group footer,
 * then summary), while a Cursor carries the row, phase and running sums. LayoutPage stacks those
 * bands between page header and footer until the next one would not fit. BeginPrepare collects the
 * SUM keys and resets the cursor, and PrepareMore stores one starting cursor per page, so
 * RenderPage, PageText and Print replay LayoutPage from a stored start. Field texts come from
 * Evaluate, which replaces each bracketed token through Token and formats its value.
 */
#include "TReportEngine.h"

#include "DateFormats.h"
#include "Money.h"
#include "TReportChart.h"

#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Capture 1 is the text inside one pair of square brackets that holds no bracket, so "[PAGE#] of
// [TOTALPAGES#]" gives two matches; static so the pattern is compiled once.
const QRegularExpression& tokenPattern()
{
    static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    return re;
}

const QRegularExpression& sumPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*SUM\\(\\s*([^.()\\s]+)\\.([^()\\s]+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The argument is ignored, so every COUNT gives the same row count.
const QRegularExpression& countPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\s*COUNT\\([^()]*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Sums are kept in whole hundredths so they add without floating drift; 12.345 gives
// llround(1234.5) = 1235. A value that does not convert to a number adds 0.
qint64 toHundredths(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? qint64(std::llround(d * 100.0)) : 0;
}

// Only these integer and floating types count; a string of digits stays text in TableRows.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Null gives an empty string. Format money rounds to cents with two decimals and integer to a
// whole number; otherwise a double or float prints whole values without decimals (3.0 gives 3) and
// others with two (2.5 gives 2.50); other types use toString.
QString formatValue(const QVariant& v, const QString& format)
{
    if (v.isNull())
        return {};
    if (format == QLatin1String("money") || format == QLatin1String("integer")) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) {
            return format == QLatin1String("money")
                       ? QString::number(double(std::llround(d * 100)) / 100, 'f', 2)
                       : QString::number(std::llround(d));
        }
    }
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        const double d = v.toDouble();
        // The 1e15 bound keeps the cast to qint64 in range; larger values take the two-decimal
        // form.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(double(std::llround(d * 100)) / 100, 'f', 2);
    }
    return v.toString();
}

// Bands whose COUNT and SUM tokens read the per-group aggregates rather than the report totals.
bool groupBand(TBandType type)
{
    return type == TBandType::GroupHeader || type == TBandType::GroupFooter;
}

} // namespace

TReportEngine::TReportEngine() = default;
TReportEngine::~TReportEngine() = default;

// Changing the template or the data drops the page starts, so PageCount is 0 until the layout is
// prepared again.
void TReportEngine::SetTemplate(const TReportTemplate& tmpl)
{
    m_template = tmpl;
    m_pageStarts.clear();
    m_prepared = false;
}

void TReportEngine::SetDataSet(const QString& name, const IReportDataSet* data)
{
    // Names are stored in lower case so lookups ignore case; a second dataset under the same name
    // replaces the first.
    m_data.insert(name.toLower(), data);
    m_pageStarts.clear();
    m_prepared = false;
}

void TReportEngine::ClearDataSets()
{
    m_data.clear();
    m_pageStarts.clear();
    m_prepared = false;
}

// Without a dataset under the master name the report has no rows, so NextBand goes from the title
// straight to the summary.
int TReportEngine::MasterRows() const
{
    const IReportDataSet* master = m_data.value(m_template.master.toLower());
    return master ? master->RowCount() : 0;
}

bool TReportEngine::MasterComplete() const
{
    const IReportDataSet* master = m_data.value(m_template.master.toLower());
    // A missing master counts as complete, so PrepareMore never waits for it.
    return !master || master->Complete();
}

// Groups are runs of consecutive rows with equal keys, so a key that comes back after another one
// starts a new group.
QVariant TReportEngine::GroupKey(int row) const
{
    const IReportDataSet* master = m_data.value(m_template.master.toLower());
    return master ? master->Value(row, master->FieldIndex(m_template.groupBy)) : QVariant();
}

// Only SUM keys on the master dataset are added here, to the totals and, when grouped, to the
// group sums; other datasets are totalled in Token. Without grouping groupCount is never reset and
// equals totalCount.
void TReportEngine::Accumulate(Aggregates& sums, int row, bool group) const
{
    const IReportDataSet* master = m_data.value(m_template.master.toLower());
    for (int i = 0; i < m_sumKeys.size(); ++i) {
        if (!master || m_sumKeys[i].first.compare(m_template.master, Qt::CaseInsensitive) != 0)
            continue;
        const qint64 v = toHundredths(master->Value(row, master->FieldIndex(m_sumKeys[i].second)));
        sums.totalSums[i] += v;
        if (group)
            sums.groupSums[i] += v;
    }
    ++sums.totalCount;
    ++sums.groupCount;
}

// Each call moves the cursor just past the band it returns, so a copy of a cursor restarts the
// walk at that point; missing bands are skipped by looping on. A row runs phase 0 (group header
// when the key differs from the previous row or at row 0, after zeroing the group sums), phase 1
// (sums, then master band) and phase 2 (next row, then group footer when the next key differs or
// no row follows).
bool TReportEngine::NextBand(Cursor& c, Placed& placed) const
{
    const bool grouped = !m_template.groupBy.isEmpty();
    while (true) {
        switch (c.step) {
        case Step::Title:
            c.step = Step::Rows;
            if (const TReportBand* band = m_template.Band(TBandType::ReportTitle)) {
                placed = {band, -1, c.sums};
                return true;
            }
            break;
        case Step::Rows: {
            // Read on every call, so rows that arrive during an incremental layout are picked up.
            const int n = MasterRows();
            if (c.row >= n) {
                c.step = Step::Summary;
                break;
            }
            if (c.phase == 0) {
                c.phase = 1;
                if (grouped && (c.row == 0 || GroupKey(c.row) != GroupKey(c.row - 1))) {
                    std::fill(c.sums.groupSums.begin(), c.sums.groupSums.end(), 0);
                    c.sums.groupCount = 0;
                    if (const TReportBand* band = m_template.Band(TBandType::GroupHeader)) {
                        placed = {band, c.row, c.sums};
                        return true;
                    }
                }
            } else if (c.phase == 1) {
                // The row is added before its band is returned, so a SUM in the data band already
                // includes that row.
                Accumulate(c.sums, c.row, grouped);
                c.phase = 2;
                if (const TReportBand* band = m_template.Band(TBandType::MasterData)) {
                    placed = {band, c.row, c.sums};
                    return true;
                }
            } else {
                c.phase = 0;
                // The footer is placed with the group's last row, so its field tokens read that
                // group's values.
                const int row = c.row++;
                if (grouped && (c.row >= n || GroupKey(c.row) != GroupKey(row))) {
                    if (const TReportBand* band = m_template.Band(TBandType::GroupFooter)) {
                        placed = {band, row, c.sums};
                        return true;
                    }
                }
            }
            break;
        }
        case Step::Summary:
            c.step = Step::Done;
            if (const TReportBand* band = m_template.Band(TBandType::Summary)) {
                placed = {band, -1, c.sums};
                return true;
            }
            break;
        case Step::Done:
            return false;
        }
    }
}

// top and bottom are millimetres from the page top; the body may reach the top of the page footer.
// place may be null, which PrepareMore uses to measure pages without painting.
void TReportEngine::LayoutPage(Cursor& cursor, int page,
                               const std::function<void(const Placed&, double)>& place) const
{
    const TReportBand* header = m_template.Band(TBandType::PageHeader);
    const TReportBand* footer = m_template.Band(TBandType::PageFooter);
    double top = m_template.margin;
    const double bottom = m_template.pageHeight - m_template.margin - (footer ? footer->height : 0);
    bool placedBody = false;
    Placed placed{};

    // The report title goes above the page header, only on the page where the walk begins; if the
    // first band is not a title the cursor is restored so it follows the header.
    if (cursor.step == Step::Title) {
        Cursor at = cursor;
        if (NextBand(cursor, placed) && placed.band->type == TBandType::ReportTitle) {
            if (place)
                place(placed, top);
            top += placed.band->height;
            placedBody = true;
        } else {
            cursor = at;
        }
    }
    if (header) {
        if (place)
            place({header, cursor.row, cursor.sums}, top);
        top += header->height;
    }
    while (true) {
        const Cursor before = cursor;
        if (!NextBand(cursor, placed))
            break;
        // A band that does not fit ends the page and goes back to open the next one. placedBody
        // lets the first body band through even when it is taller than the space, so the layout
        // keeps moving.
        if (placedBody && top + placed.band->height > bottom) {
            cursor = before;
            break;
        }
        if (place)
            place(placed, top);
        top += placed.band->height;
        placedBody = true;
    }
    // The footer sits on the bottom margin and reads the row before the cursor, clamped to 0 for
    // an empty report.
    if (footer && place)
        place({footer, std::max(0, cursor.row - 1), cursor.sums},
              m_template.pageHeight - m_template.margin - footer->height);
    Q_UNUSED(page);
}

// Stops early when PrepareMore waits for master rows that have not arrived, leaving m_waiting set.
void TReportEngine::Prepare()
{
    BeginPrepare();
    while (!PrepareMore(std::numeric_limits<int>::max()) && !m_waiting) {
    }
}

// Collects each distinct (dataset, field) of the template's SUM tokens in order; their positions
// index groupSums and totalSums, which are sized to match. Keys keep their case, so SUM(a.x) and
// SUM(A.x) get separate slots.
void TReportEngine::BeginPrepare()
{
    m_sumKeys.clear();
    for (const TReportBand& band : m_template.bands) {
        for (const TReportField& field : band.fields) {
            for (const auto& m : tokenPattern().globalMatch(field.text)) {
                const auto sum = sumPattern().match(m.captured(1));
                const QPair<QString, QString> key{sum.captured(1), sum.captured(2)};
                if (sum.hasMatch() && !m_sumKeys.contains(key))
                    m_sumKeys.append(key);
            }
        }
    }
    m_next = Cursor();
    m_next.sums.groupSums = QList<qint64>(m_sumKeys.size(), 0);
    m_next.sums.totalSums = m_next.sums.groupSums;
    m_pageStarts.clear();
    m_prepared = false;
    m_waiting = false;
}

// Each page is laid out on a copy of m_next, which moves on only when the page is accepted; a
// throwaway cursor then peeks for a further band, and none means the layout is complete. Returns
// false also when it stopped to wait.
bool TReportEngine::PrepareMore(int pages)
{
    m_waiting = false;
    for (int i = 0; i < pages && !m_prepared; ++i) {
        Cursor next = m_next;
        LayoutPage(next, int(m_pageStarts.size()), nullptr);
        // A page that reached the last row so far is laid out again once more rows are there:
        // its group footer and the summary depend on them.
        if (!MasterComplete() && (next.step != Step::Rows || next.row >= MasterRows())) {
            m_waiting = true;
            break;
        }
        // The page's starting cursor is stored, because rendering replays the layout from there.
        m_pageStarts.append(m_next);
        m_next = next;
        Cursor peek = m_next;
        Placed placed{};
        m_prepared = !NextBand(peek, placed);
    }
    return m_prepared;
}

// Resolves the inside of one token: page number counted from 1, pages laid out so far, today's
// date, COUNT, SUM, or dataset.field. An unresolved token comes back in its brackets.
QVariant TReportEngine::Token(const QString& token, const Placed& placed, int page) const
{
    const QString t = token.trimmed();
    if (t.compare(QLatin1String("PAGE#"), Qt::CaseInsensitive) == 0)
        return page + 1;
    if (t.compare(QLatin1String("TOTALPAGES#"), Qt::CaseInsensitive) == 0)
        return PageCount();
    if (t.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
        return DateFormats::DateText(QDate::currentDate());
    const bool inGroup = groupBand(placed.band->type);
    if (countPattern().match(t).hasMatch())
        return inGroup ? placed.sums.groupCount : placed.sums.totalCount;
    const auto sum = sumPattern().match(t);
    if (sum.hasMatch()) {
        const int i = m_sumKeys.indexOf({sum.captured(1), sum.captured(2)});
        const IReportDataSet* data = m_data.value(sum.captured(1).toLower());
        if (i < 0 || !data)
            return QStringLiteral("[%1]").arg(token);
        // A SUM over a dataset other than the master totals all its rows here, each time it is
        // asked.
        if (sum.captured(1).compare(m_template.master, Qt::CaseInsensitive) != 0) {
            qint64 total = 0;
            const int column = data->FieldIndex(sum.captured(2));
            for (int row = 0; row < data->RowCount(); ++row)
                total += toHundredths(data->Value(row, column));
            return double(total) / 100.0;
        }
        // Hundredths go back to units: 1235 gives 12.35.
        return double(inGroup ? placed.sums.groupSums[i] : placed.sums.totalSums[i]) / 100.0;
    }
    const int dot = t.indexOf(QLatin1Char('.'));
    // dot > 0 needs a dataset name before the dot. The master gives the placed row, clamped to 0
    // for title and summary bands placed with row -1; any other dataset gives its first row.
    if (dot > 0) {
        const IReportDataSet* data = m_data.value(t.left(dot).toLower());
        const int column = data ? data->FieldIndex(t.mid(dot + 1)) : -1;
        if (column >= 0) {
            const bool master = t.left(dot).compare(m_template.master, Qt::CaseInsensitive) == 0;
            return data->Value(master ? std::max(placed.row, 0) : 0, column);
        }
    }
    return QStringLiteral("[%1]").arg(token);
}

// Text between tokens is copied unchanged. single receives the raw value when the trimmed text is
// exactly one token, so "[Orders.Amount]" yields the number, and the built string otherwise.
QString TReportEngine::Evaluate(const QString& text, const Placed& placed, int page, const QString& format,
                                QVariant* single) const
{
    QString out;
    qsizetype last = 0;
    int tokens = 0;
    QVariant value;
    for (const auto& m : tokenPattern().globalMatch(text)) {
        out += text.mid(last, m.capturedStart() - last);
        value = Token(m.captured(1), placed, page);
        // Counts and page numbers stay whole numbers in a money field.
        const bool counted =
            countPattern().match(m.captured(1)).hasMatch() || m.captured(1).contains(QLatin1Char('#'));
        out += formatValue(value, counted ? QString() : format);
        last = m.capturedEnd();
        ++tokens;
    }
    out += text.mid(last);
    if (single)
        *single =
            (tokens == 1 && tokenPattern().match(text).captured(0) == text.trimmed()) ? value : QVariant(out);
    return out;
}

// Field rectangles are millimetres from the left margin and the band's top, scaled by pxPerMm. The
// font size is in points: 10 pt at 3 px per mm is lround(10 × 25.4 / 72 × 3) = lround(10.58) = 11
// px, never below 1. Framed fields get a 0.8 mm inner padding on each side.
void TReportEngine::PaintBand(QPainter* painter, const Placed& placed, double top, int page,
                              double pxPerMm) const
{
    for (const TReportField& field : placed.band->fields) {
        const QRectF rect((m_template.margin + field.rect.x()) * pxPerMm, (top + field.rect.y()) * pxPerMm,
                          field.rect.width() * pxPerMm, field.rect.height() * pxPerMm);
        if (field.IsChart()) {
            TReportChart::Paint(painter, rect, field, m_data.value(field.chartDataSet.toLower()));
            continue;
        }
        if (field.frame)
            painter->drawRect(rect);
        QFont font = painter->font();
        font.setPixelSize(std::max(1, int(std::lround(field.fontSize * 25.4 / 72.0 * pxPerMm))));
        font.setBold(field.bold);
        painter->setFont(font);
        Qt::Alignment align = Qt::AlignVCenter;
        align |= field.align == QLatin1String("center")  ? Qt::AlignHCenter
                 : field.align == QLatin1String("right") ? Qt::AlignRight
                                                         : Qt::AlignLeft;
        const double pad = field.frame ? 0.8 * pxPerMm : 0;
        painter->drawText(rect.adjusted(pad, 0, -pad, 0), int(align) | Qt::TextWordWrap,
                          Evaluate(field.text, placed, page, field.format, nullptr));
    }
}

// Pages outside the laid-out range paint nothing; save and restore keep the caller's pen and font,
// which PaintBand changes.
void TReportEngine::RenderPage(int page, QPainter* painter, double pxPerMm) const
{
    if (page < 0 || page >= m_pageStarts.size())
        return;
    Cursor cursor = m_pageStarts[page];
    painter->save();
    painter->setPen(Qt::black);
    LayoutPage(cursor, page,
               [&](const Placed& placed, double top) { PaintBand(painter, placed, top, page, pxPerMm); });
    painter->restore();
}

// Replays the layout without painting; charts give no text.
QStringList TReportEngine::PageText(int page) const
{
    QStringList texts;
    if (page < 0 || page >= m_pageStarts.size())
        return texts;
    Cursor cursor = m_pageStarts[page];
    LayoutPage(cursor, page, [&](const Placed& placed, double) {
        for (const TReportField& field : placed.band->fields) {
            if (!field.IsChart())
                texts.append(Evaluate(field.text, placed, page, field.format, nullptr));
        }
    });
    return texts;
}

// The page size is always given upright and the orientation set apart, so a 297 × 210 mm template
// becomes a 210 × 297 page in landscape. Returns 0 when the painter cannot start.
int TReportEngine::Print(QPagedPaintDevice* device) const
{
    const bool landscape = m_template.pageWidth > m_template.pageHeight;
    const QSizeF portrait(std::min(m_template.pageWidth, m_template.pageHeight),
                          std::max(m_template.pageWidth, m_template.pageHeight));
    device->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF()));
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    // device->width() spans the oriented page in device pixels; at 300 dpi this is about 11.8 per
    // millimetre.
    const double pxPerMm = device->width() / m_template.pageWidth;
    for (int page = 0; page < PageCount(); ++page) {
        if (page > 0)
            device->newPage();
        RenderPage(page, &painter, pxPerMm);
    }
    painter.end();
    return PageCount();
}

bool TReportEngine::ExportPdf(const QString& fileName, QString* error) const
{
    {
        QPdfWriter writer(fileName);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("opsdesk"));
        Print(&writer);
    }
    if (!QFile::exists(fileName) || QFile(fileName).size() == 0) {
        if (error)
            *error = QStringLiteral("PDF文件无法写入：%1").arg(fileName);
        return false;
    }
    return true;
}

// Columns are the distinct left edges of non-chart fields over all bands, in tenths of a
// millimetre and sorted, so fields at x = 20.0 and x = 20.04 share one. Each band gives one row
// per distinct field top; unfilled cells are null and rows can differ in length.
QList<QVariantList> TReportEngine::TableRows() const
{
    // Fields that start at the same place on the page share a column, whatever their band.
    QList<qint64> columns;
    for (const TReportBand& band : m_template.bands) {
        for (const TReportField& field : band.fields) {
            const qint64 x = std::llround(field.rect.x() * 10);
            if (!field.IsChart() && !columns.contains(x))
                columns.append(x);
        }
    }
    std::sort(columns.begin(), columns.end());
    QList<QVariantList> rows;
    auto addBand = [&](const Placed& placed) {
        // QMap keeps the lines ordered by top, so stacked fields come out top to bottom.
        QMap<qint64, QVariantList> lines; // by the fields' top
        for (const TReportField& field : placed.band->fields) {
            if (field.IsChart())
                continue;
            QVariantList& cells = lines[std::llround(field.rect.y() * 10)];
            const int column = int(columns.indexOf(std::llround(field.rect.x() * 10)));
            while (cells.size() <= column)
                cells.append(QVariant());
            QVariant single;
            // Page is 0, so PAGE# gives 1 in every cell.
            const QString text = Evaluate(field.text, placed, 0, field.format, &single);
            cells[column] = isNumber(single) ? single : QVariant(text);
            // An amount field stays an amount, so an export can give it two decimals.
            if (isNumber(single) && field.format == QLatin1String("money"))
                cells[column] = QVariant::fromValue(Money::FromDouble(single.toDouble()));
        }
        for (const QVariantList& cells : lines)
            rows.append(cells);
    };
    // A fresh cursor walks the whole report once, apart from the page layout; SUM tokens resolve
    // only once BeginPrepare has filled m_sumKeys.
    Cursor cursor;
    cursor.sums.groupSums = QList<qint64>(m_sumKeys.size(), 0);
    cursor.sums.totalSums = cursor.sums.groupSums;
    Placed placed{};
    bool headerDone = false;
    const TReportBand* header = m_template.Band(TBandType::PageHeader);
    while (NextBand(cursor, placed)) {
        // The page header, holding the column titles, is added once, just before the first band
        // that is not the report title.
        if (!headerDone && placed.band->type != TBandType::ReportTitle && header) {
            addBand({header, 0, cursor.sums});
            headerDone = true;
        }
        addBand(placed);
    }
    return rows;
}
