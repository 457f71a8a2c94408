/*
 * Shows a data model in a table view through an ordered column list. Each entry is matched to a
 * data-model column by its field name, ignoring case, and ApplyColumns pushes titles, order,
 * visibility, widths and the sort marker onto the horizontal header. An identity proxy between the
 * view and the data model replaces header captions and supplies cell backgrounds, and a delegate
 * formats money, yes/no and number cells. Model signals mark the footer sums dirty and schedule a
 * zero-delay timer that adds up every row, fetching unread rows first; sums can also be handed in
 * from outside. User moves and resizes on the header flow back into the column list, and
 * m_applying keeps the grid's own header changes from being read back.
 */
#include "TZqDBGrid.h"

#include "DateFormats.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPainter>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <memory>

// Shows the column titles of the grid over the data model's own header texts.
class TGridTitleModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Replaces the whole title map, which is keyed by model column. Emitting headerDataChanged
    // over all columns makes the header repaint its captions; with no columns there is no valid
    // range, so nothing is emitted.
    void SetTitles(const QHash<int, QString>& titles)
    {
        m_titles = titles;
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the background role is intercepted. The callback gets the source-model index, so
        // callers colour cells by data-model row and column. With no callback or an invalid
        // colour, the source model's own data is used.
        if (role == Qt::BackgroundRole && background) {
            const QColor colour = background(mapToSource(index));
            if (colour.isValid())
                return QBrush(colour);
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal display text is replaced. Sections without an entry keep the model's
        // caption, and every other role passes through, UserRole included.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titles.contains(section))
            return m_titles.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // Set by SetCellBackground; while it is empty, data() skips the lookup.
    TZqDBGrid::CellBackground background;

private:
    // Model column to title; filled only for columns matched to an entry of the grid's column
    // list.
    QHash<int, QString> m_titles;
};

// The row below the cells that shows the footer sums, aligned with the columns.
class TGridFooter : public QWidget
{
public:
    explicit TGridFooter(TZqDBGrid* grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // An invalid footer colour means none was set, so the palette's window colour fills the
        // strip.
        painter.fillRect(rect(), m_grid->m_footerColor.isValid() ? m_grid->m_footerColor
                                                                 : palette().color(QPalette::Window));
        // Rows are never read while painting; sums still to be made come from the timer.
        if (m_grid->m_sumsDirty)
            m_grid->ScheduleSums();
        painter.setFont(m_grid->m_footerFont);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width(), 0);
        const QHeaderView* header = m_grid->horizontalHeader();
        for (int i = 0; i < m_grid->ColumnCount(); ++i) {
            // Entries whose field is missing from the data (-1) have no section and so no footer
            // cell.
            const int logical = m_grid->m_logical.value(i, -1);
            if (logical < 0 || header->isSectionHidden(logical))
                continue;
            // The cell takes its section's viewport position and size, so it follows horizontal
            // scrolling, resizing and column moves.
            const QRect cell(header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                             height());
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(cell.right(), 0, cell.right(), height());
            painter.setPen(palette().color(QPalette::WindowText));
            // Passing compute false makes FooterTextFor read only the cached sums. The 3 and 4
            // pixel insets keep right-aligned text clear of the separator line.
            painter.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                             m_grid->FooterTextFor(i, false));
        }
    }

private:
    TZqDBGrid* m_grid;
};

namespace {

// The field name of a model column: its UserRole header text when the model gives one (so a
// model may show captions of its own), else its display header text.
QString fieldOf(const QAbstractItemModel* model, int column)
{
    const QVariant field = model->headerData(column, Qt::Horizontal, Qt::UserRole);
    // A UserRole value that is not a string, or is empty, falls back to the display text.
    if (field.typeId() == QMetaType::QString && !field.toString().isEmpty())
        return field.toString();
    return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Item delegate that formats every cell through the grid's fixed rules rather than the locale's.
class TGridDelegate : public QStyledItemDelegate
{
public:
    explicit TGridDelegate(TZqDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QString displayText(const QVariant& value, const QLocale&) const override
    {
        // The locale argument is unused: a double reads with up to 15 significant digits and no
        // group separators, whatever the system locale.
        return TZqDBGrid::DisplayText(value);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The text comes through displayText(); only a money column's amount reads otherwise.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant value = TZqDBGrid::CellValue(index);
        // index.column() is the proxy column, which equals the data-model column because the title
        // proxy is an identity proxy.
        if ((option->features & QStyleOptionViewItem::HasDisplay) && m_grid->IsMoneyColumn(index.column())) {
            // A money-column cell that gives no money keeps the text displayText produced.
            if (const auto money = TZqDBGrid::CellMoney(value))
                option->text = money->ToString();
        }
        // The flag check comes after money and returns early, so a flag column is always centred
        // and never right-aligned.
        if ((option->features & QStyleOptionViewItem::HasDisplay) && m_grid->IsYesNoColumn(index.column())) {
            option->text = TZqDBGrid::YesNoText(value);
            option->displayAlignment = Qt::AlignCenter;
            return;
        }
        // Numbers are right-aligned only when the model gives no alignment of its own. IsNumber
        // checks the variant type, so digits held in a string stay left-aligned.
        if (!index.data(Qt::TextAlignmentRole).isValid() && TZqDBGrid::IsNumber(value))
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    TZqDBGrid* m_grid;
};

} // namespace

TZqDBGrid::TZqDBGrid(QWidget* parent) : QTableView(parent)
{
    // The title proxy becomes the view's permanent model, and setModel later attaches a data model
    // behind it. The footer starts hidden until SetFooterRowCount shows it.
    m_titles = new TGridTitleModel(this);
    m_footer = new TGridFooter(this);
    m_footer->hide();
    m_footerFont = font();
    m_footerFont.setBold(true);
    setItemDelegate(new TGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Header clicks are reported through TitleClicked instead of sorting the view; only
    // SetSortMarker drives the sort indicator.
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height: the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    connect(header, &QHeaderView::sectionMoved, this, &TZqDBGrid::HeaderSectionMoved);
    connect(header, &QHeaderView::sectionResized, this, &TZqDBGrid::HeaderSectionResized);
    connect(header, &QHeaderView::sectionClicked, this, &TZqDBGrid::HeaderSectionClicked);
    // The footer repaints on horizontal scrolling because its cells follow the header's viewport
    // positions.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // The base-class setModel is called directly because this class's override expects a data
    // model, not the proxy.
    QTableView::setModel(m_titles);
}

TZqDBGrid::~TZqDBGrid() = default;

void TZqDBGrid::SetCellBackground(const CellBackground& background)
{
    m_titles->background = background;
    // The viewport is repainted so the new colours show without any data change.
    viewport()->update();
}

void TZqDBGrid::setModel(QAbstractItemModel* model)
{
    // Setting the same model again does nothing, so its connections are not doubled.
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_titles->setSourceModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &TZqDBGrid::ModelStructureChanged);
        connect(model, &QAbstractItemModel::columnsInserted, this, &TZqDBGrid::ModelStructureChanged);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &TZqDBGrid::ModelStructureChanged);
        connect(model, &QAbstractItemModel::columnsMoved, this, &TZqDBGrid::ModelStructureChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int, int) {
                    // Only horizontal header changes can change field names; vertical ones are
                    // ignored.
                    if (orientation == Qt::Horizontal)
                        ModelStructureChanged();
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, &TZqDBGrid::ModelRowsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TZqDBGrid::ModelRowsChanged);
        // dataChanged counts as a row change because cell values feed the sums.
        connect(model, &QAbstractItemModel::dataChanged, this, &TZqDBGrid::ModelRowsChanged);
    }
    // This also runs for a null model, which empties the default columns and the mapping.
    ModelStructureChanged();
}

QAbstractItemModel* TZqDBGrid::DataModel() const
{
    // Gives null once the model is destroyed, because m_model is a QPointer.
    return m_model.data();
}

// Columns -----------------------------------------------------------------------------------

void TZqDBGrid::SetColumns(const QList<TGridColumn>& columns)
{
    m_columns = columns;
    // A set list is persistent: later model structure changes only remap it. Entries whose field
    // the model lacks stay in the list with model column -1.
    m_persistent = true;
    m_sumsDirty = true;
    ApplyColumns();
    ScheduleSums();
}

void TZqDBGrid::ClearColumns()
{
    // Dropping persistence lets later model changes rebuild the default columns again.
    m_persistent = false;
    RebuildDefaultColumns();
    ApplyColumns();
}

bool TZqDBGrid::LoadColumnsFromFile(const QString& path)
{
    const auto columns = TZqGridLayout::Load(path);
    // An empty result from the loader leaves the columns, the persistence flag and the sums
    // untouched.
    if (!columns)
        return false;
    SetColumns(*columns);
    return true;
}

bool TZqDBGrid::SaveColumnsToFile(const QString& path) const
{
    // Saves the list as it stands, default columns included. Widths follow user resizing because
    // HeaderSectionResized writes them back.
    return TZqGridLayout::Save(path, m_columns);
}

void TZqDBGrid::EditColumn(int index, const std::function<void(TGridColumn&)>& change)
{
    // Shared path for the single-column setters; an index out of range is ignored.
    if (index < 0 || index >= m_columns.size())
        return;
    change(m_columns[index]);
    // An edit makes even the default columns persistent, so they survive later model changes. The
    // sums are marked dirty because the footer kind may have changed.
    MakePersistent();
    m_sumsDirty = true;
    ApplyColumns();
    ScheduleSums();
}

void TZqDBGrid::SetColumnTitle(int index, const QString& title)
{
    EditColumn(index, [&](TGridColumn& column) { column.title = title; });
}

void TZqDBGrid::SetColumnVisible(int index, bool visible)
{
    EditColumn(index, [&](TGridColumn& column) { column.visible = visible; });
}

void TZqDBGrid::SetColumnPixelWidth(int index, int width)
{
    // A negative width clamps to 0, which ApplyColumns treats as the header's default size.
    EditColumn(index, [&](TGridColumn& column) { column.width = qMax(0, width); });
}

void TZqDBGrid::SetColumnFooter(int index, TFooterKind kind)
{
    EditColumn(index, [&](TGridColumn& column) { column.footer = kind; });
}

void TZqDBGrid::MoveColumn(int from, int to)
{
    // Both indices must be in range and differ. QList::move shifts the entries between them:
    // moving 0 to 2 in A,B,C gives B,C,A.
    if (from < 0 || from >= m_columns.size() || to < 0 || to >= m_columns.size() || from == to)
        return;
    m_columns.move(from, to);
    MakePersistent();
    ApplyColumns();
    // Emitted after ApplyColumns. Its header moves are not read back because m_applying was set
    // while they ran.
    emit ColumnMoved(from, to);
}

int TZqDBGrid::ColumnOfField(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // The first match wins; a field listed twice is found only at its first place, which is
        // also the only place ApplyColumns shows it.
        if (m_columns.at(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TZqDBGrid::ModelColumn(int index) const
{
    return m_logical.value(index, -1);
}

void TZqDBGrid::SetSortMarker(int index, SortMarker marker)
{
    // The marker is kept by field name, not index, so it stays on the same field after columns
    // move or a list is reloaded.
    m_sortField = marker == SortMarker::None ? QString() : m_columns.value(index).fieldName;
    // An empty field always means None, so ColumnSortMarker and ApplyColumns never see a marker
    // without a field.
    m_sortMarker = m_sortField.isEmpty() ? SortMarker::None : marker;
    ApplyColumns();
}

TZqDBGrid::SortMarker TZqDBGrid::ColumnSortMarker(int index) const
{
    if (m_sortField.isEmpty() || index < 0 || index >= m_columns.size())
        return SortMarker::None;
    // Compared by field, so every entry with the marked field name reports the marker.
    return m_columns.at(index).fieldName.compare(m_sortField, Qt::CaseInsensitive) == 0 ? m_sortMarker
                                                                                        : SortMarker::None;
}

void TZqDBGrid::RebuildDefaultColumns()
{
    m_columns.clear();
    if (!m_model)
        return;
    // One entry per model column in model order, titled with its field name; with no model the
    // list stays empty.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        TGridColumn column;
        column.fieldName = fieldOf(m_model, c);
        column.title = column.fieldName;
        m_columns.append(column);
    }
}

void TZqDBGrid::ModelStructureChanged()
{
    // A persistent list is only remapped to the new model columns; a default list is rebuilt
    // first.
    if (!m_persistent)
        RebuildDefaultColumns();
    m_sumsDirty = true;
    ApplyColumns();
    ScheduleSums();
}

void TZqDBGrid::ModelRowsChanged()
{
    // Signals the model sends while EnsureSums fetches rows are ignored, so fetching does not
    // schedule another sum from inside the sum.
    if (m_summing)
        return;
    m_sumsDirty = true;
    ScheduleSums();
}

// Puts the column list onto the header: which model column each entry shows, titles,
// display order, hidden sections, widths and the sort marker.
void TZqDBGrid::ApplyColumns()
{
    // Stays set throughout, so the sectionMoved and sectionResized signals raised below are not
    // taken as user edits.
    m_applying = true;
    QHeaderView* header = horizontalHeader();
    const int modelColumns = m_model ? m_model->columnCount() : 0;
    QHash<QString, int> byField;
    // Filling from the last column down means that when two model columns share a field name, the
    // lower index wins, since later inserts overwrite. fieldOf reads the source model, so the
    // replaced titles never feed back into matching.
    for (int c = modelColumns - 1; c >= 0; --c)
        byField.insert(fieldOf(m_model, c).toUpper(), c);

    m_logical.clear();
    QList<bool> used(modelColumns, false);
    QHash<int, QString> titles;
    for (const TGridColumn& column : std::as_const(m_columns)) {
        // Both sides are upper-cased, so matching ignores case.
        int logical = byField.value(column.fieldName.toUpper(), -1);
        if (logical >= 0 && used.at(logical))
            logical = -1; // a field is shown once
        if (logical >= 0) {
            used[logical] = true;
            // Only matched columns get a title; the others keep the model's caption and are hidden
            // below.
            titles.insert(logical, column.title);
        }
        m_logical.append(logical);
    }
    m_titles->SetTitles(titles);

    // Matched entries take consecutive visual positions in list order. With list B,A over model
    // columns A=0 and B=1, B moves from visual 1 to 0, and A is then already at 1.
    int visual = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int logical = m_logical.at(i);
        if (logical < 0)
            continue;
        const int from = header->visualIndex(logical);
        if (from != visual)
            header->moveSection(from, visual);
        ++visual;
        header->setSectionHidden(logical, !m_columns.at(i).visible);
        // A width of 0 means the header's default section size.
        header->resizeSection(logical, m_columns.at(i).width > 0 ? m_columns.at(i).width
                                                                 : header->defaultSectionSize());
    }
    // Model columns that no entry claims are hidden, so the grid shows only the listed fields.
    for (int logical = 0; logical < modelColumns; ++logical) {
        if (!used.at(logical))
            header->setSectionHidden(logical, true);
    }

    // The indicator follows the first entry with the sort field, and it is hidden when that field
    // is missing from the data.
    const int sortIndex = m_sortField.isEmpty() ? -1 : ColumnOfField(m_sortField);
    const int sortLogical = sortIndex >= 0 ? m_logical.at(sortIndex) : -1;
    header->setSortIndicatorShown(sortLogical >= 0);
    if (sortLogical >= 0)
        header->setSortIndicator(sortLogical,
                                 m_sortMarker == SortMarker::Up ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_applying = false;
    m_footer->update();
}

void TZqDBGrid::HeaderSectionMoved(int, int, int)
{
    // Moves made by ApplyColumns are already in the list.
    if (m_applying)
        return;
    // Entries whose field is missing keep their places; the shown ones follow the header.
    QList<int> places;
    QList<int> shown;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_logical.at(i) >= 0) {
            places.append(i);
            shown.append(i);
        }
    }
    const QHeaderView* header = horizontalHeader();
    // Sorting by current visual index puts the shown entries in their new display order.
    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        return header->visualIndex(m_logical.at(a)) < header->visualIndex(m_logical.at(b));
    });
    int from = -1;
    int to = -1;
    QList<TGridColumn> reordered = m_columns;
    QList<int> logical = m_logical;
    // The shown entries are written back into the slots they held before. With slots 0,1,2 holding
    // A,B,C and visual order C,A,B, the list becomes C,A,B.
    for (int k = 0; k < places.size(); ++k) {
        reordered[places.at(k)] = m_columns.at(shown.at(k));
        logical[places.at(k)] = m_logical.at(shown.at(k));
    }
    // The moved column is the one that travelled farthest.
    int farthest = 0;
    // In that example A and B each move 1 and C moves 2, so ColumnMoved(2, 0) is emitted. On a tie
    // the first one found is kept, because only a strictly larger distance replaces it.
    for (int k = 0; k < places.size(); ++k) {
        const int distance = qAbs(places.at(k) - shown.at(k));
        if (distance > farthest) {
            farthest = distance;
            from = shown.at(k);
            to = places.at(k);
        }
    }
    m_columns = reordered;
    m_logical = logical;
    // A user move makes the list persistent, so a later model change keeps the new order.
    MakePersistent();
    m_footer->update();
    if (from >= 0)
        emit ColumnMoved(from, to);
}

void TZqDBGrid::HeaderSectionResized(int logical, int, int newSize)
{
    // The footer repaints on every resize, including those from ApplyColumns, so its cells stay
    // under their sections.
    m_footer->update();
    if (m_applying)
        return;
    const int index = m_logical.indexOf(logical);
    // Only user resizes are stored, and a size of 0 is not stored. A width change alone does not
    // make the list persistent.
    if (index >= 0 && newSize > 0)
        m_columns[index].width = newSize;
}

void TZqDBGrid::HeaderSectionClicked(int logical)
{
    // Turns the clicked section into its list index; a section that no entry maps to raises no
    // signal.
    const int index = m_logical.indexOf(logical);
    if (index >= 0)
        emit TitleClicked(index);
}

// Footer --------------------------------------------------------------------------------------

void TZqDBGrid::SetFooterRowCount(int count)
{
    // A count above 1 clamps to 1, and a negative one to 0.
    m_footerRows = qBound(0, count, 1);
    m_footer->setVisible(FooterShown());
    // Reserves or releases the bottom viewport margin for the footer.
    updateGeometries();
    ScheduleSums();
}

void TZqDBGrid::SetSumListActive(bool active)
{
    m_sumActive = active;
    m_sumsDirty = true;
    ScheduleSums();
    m_footer->update();
}

void TZqDBGrid::SetFooterColor(const QColor& color)
{
    m_footerColor = color;
    m_footer->update();
}

void TZqDBGrid::SetFooterFont(const QFont& font)
{
    m_footerFont = font;
    updateGeometries();
    m_footer->update();
}

void TZqDBGrid::SetFooterSumSource(TFooterSumSource source)
{
    m_sumSource = source;
    // Switching the source drops the pending state and the old sums. With Model the sums are
    // rebuilt on the next timer tick; with External the footer stays empty until SetFooterSums.
    m_sumsPending = false;
    m_sums.clear();
    m_sumsDirty = true;
    ScheduleSums();
    m_footer->update();
}

void TZqDBGrid::ScheduleSums()
{
    // Requests are merged into one zero-delay timer: m_sumScheduled blocks further timers until it
    // fires. Nothing is scheduled for external sums, an inactive sum list or a hidden footer.
    if (m_sumScheduled || m_sumSource != TFooterSumSource::Model || !m_sumActive || !FooterShown())
        return;
    m_sumScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_sumScheduled = false;
        // The conditions are checked again because they may change before the event loop runs the
        // timer.
        if (m_sumsDirty && m_sumActive && FooterShown())
            SumFromModel();
    });
}

void TZqDBGrid::SumFromModel()
{
    // Marking the sums dirty first forces a recount even when they are up to date.
    m_sumsDirty = true;
    EnsureSums();
    m_footer->update();
}

void TZqDBGrid::EnsureSums() const
{
    // Const so FooterSum and FooterText can call it; the state it updates is mutable. It returns
    // at once for external sums, clean sums, or a call made while summing is already under way.
    if (m_sumSource != TFooterSumSource::Model || !m_sumsDirty || m_summing)
        return;
    // While set, ModelRowsChanged ignores the rows that fetchMore adds.
    m_summing = true;
    m_sums.clear();
    m_sumsWaiting = false;
    if (m_model) {
        // A sum over the rows read so far would be wrong: the rows not read yet are asked for.
        // Rows that come later (read beside the window) make the sums again when they are there.
        while (m_model && m_model->canFetchMore(QModelIndex())) {
            const int before = m_model->rowCount();
            m_model->fetchMore(QModelIndex());
            // If fetchMore adds no rows while more remain, the rows come later. The sums stay
            // dirty, m_sumsWaiting makes the footer show an ellipsis, and the later rowsInserted
            // reschedules the sum through ModelRowsChanged.
            if (m_model && m_model->rowCount() == before && m_model->canFetchMore(QModelIndex())) {
                m_sumsWaiting = true;
                m_summing = false;
                return;
            }
        }
    }
    if (m_model) {
        const int rows = m_model->rowCount();
        for (int i = 0; i < m_columns.size(); ++i) {
            const int logical = m_logical.value(i, -1);
            if (m_columns.at(i).footer == TFooterKind::Count) { // a whole number shows without decimals
                m_sums.insert(m_columns.at(i).fieldName.toUpper(),
                              {Money::FromFen(qint64(rows) * 100), true});
                continue;
            }
            if (m_columns.at(i).footer != TFooterKind::Sum || logical < 0)
                continue;
            FooterValue total;
            for (int row = 0; row < rows; ++row) {
                bool integral = true;
                // Cells that give no money, such as nulls or non-numeric text, are skipped. Any
                // non-integral cell makes the whole sum show decimals: 3 and 2.5 give 5.5.
                if (const auto money =
                        CellMoney(TZqDBGrid::CellValue(m_model->index(row, logical)), &integral)) {
                    total.sum += *money;
                    total.integral = total.integral && integral;
                }
            }
            // Keyed by the upper-cased field name, so entries with the same field share one sum.
            m_sums.insert(m_columns.at(i).fieldName.toUpper(), total);
        }
    }
    m_sumsDirty = false;
    m_summing = false;
}

void TZqDBGrid::SetFooterSumsPending()
{
    // m_sumsDirty false keeps EnsureSums from counting while the external sums are on their way.
    m_sumSource = TFooterSumSource::External;
    m_sums.clear();
    m_sumsDirty = false;
    m_sumsPending = true;
    m_footer->update();
}

void TZqDBGrid::SetFooterSums(const QHash<QString, Money>& sums, const QStringList& integralFields)
{
    m_sumSource = TFooterSumSource::External;
    m_sumsPending = false;
    m_sums.clear();
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        FooterValue value;
        value.sum = it.value();
        value.integral = integralFields.contains(it.key(), Qt::CaseInsensitive);
        // Keys are upper-cased to match the lookup; integralFields is compared ignoring case. A
        // footer column whose field has no sum shows nothing.
        m_sums.insert(it.key().toUpper(), value);
    }
    m_sumsDirty = false;
    m_footer->update();
}

bool TZqDBGrid::ReadAllRows() const
{
    // A local guarded pointer notices if the model is destroyed during the nested event loop.
    const QPointer<QAbstractItemModel> model = m_model;
    if (!model)
        return true; // no list: nothing to read
    // Anything the model tells (rows in, rows with their values, a reset) is progress: the read
    // asks again. Noted also when it comes inside fetchMore, so no wait begins for rows that are
    // already there (a list whose count is known keeps its row count while its rows come).
    bool moved = false;
    QEventLoop loop;
    // One handler both records progress and ends the current wait.
    auto progress = [&moved, &loop] {
        moved = true;
        loop.quit();
    };
    QList<QMetaObject::Connection> watches;
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        watches << connect(model, signal, &loop, progress);
    watches << connect(model, &QAbstractItemModel::dataChanged, &loop, progress);
    watches << connect(model, &QAbstractItemModel::modelReset, &loop, progress);
    watches << connect(model, &QAbstractItemModel::layoutChanged, &loop, progress);
    watches << connect(model, &QObject::destroyed, &loop, progress);
    // The guard disconnects the watches on every return, cancel included.
    const auto unwatch = qScopeGuard([&watches] {
        for (const QMetaObject::Connection& watch : std::as_const(watches))
            disconnect(watch);
    });
    // A model has no signal for the end of its rows (the last rows may come with nothing more
    // to tell): while waiting, it is asked again now and then.
    QTimer askAgain;
    // Each wait lasts at most 100 ms before the model is asked again.
    askAgain.setInterval(100);
    connect(&askAgain, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> wait;
    while (model && model->canFetchMore(QModelIndex())) {
        moved = false;
        model->fetchMore(QModelIndex());
        // If fetchMore itself raised a signal, or nothing more is left, the loop checks again
        // without waiting.
        if (!model || moved || !model->canFetchMore(QModelIndex()))
            continue;
        // The rows come later (read beside the window): waited for with the window answering,
        // until they come, the model goes or is reset, or the operator gives up.
        if (!wait) {
            // The dialog is created once, and only when a wait is needed, so a model that answers
            // at once never shows one. A zero range shows a busy indicator, and a minimum duration
            // of 0 shows it at once.
            wait = std::make_unique<QProgressDialog>(const_cast<TZqDBGrid*>(this));
            wait->setObjectName(QStringLiteral("dlgReadRows"));
            wait->setWindowTitle(QStringLiteral("请稍候"));
            wait->setCancelButtonText(QStringLiteral("取消"));
            wait->setRange(0, 0);
            wait->setMinimumDuration(0);
            wait->setWindowModality(Qt::WindowModal);
            connect(wait.get(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
            wait->show();
        }
        // A model may expose a rowsRead property for the count shown; otherwise its row count is
        // used.
        const QVariant read = model->property("rowsRead");
        wait->setLabelText(QStringLiteral("正在读取列表的行，已读 %1 行……")
                               .arg(read.isValid() ? read.toInt() : model->rowCount()));
        askAgain.start();
        // The nested loop keeps the window repainting and answering while the rows arrive.
        loop.exec();
        askAgain.stop();
        if (wait->wasCanceled())
            return false;
    }
    return bool(model) || !m_model;
}

std::optional<Money> TZqDBGrid::FooterSum(int index) const
{
    // Only Sum footers give a value, never Count ones.
    if (index < 0 || index >= m_columns.size() || m_columns.at(index).footer != TFooterKind::Sum)
        return std::nullopt;
    // With the model as source this may fetch rows. While rows are still awaited, m_sums is empty
    // and nothing is returned.
    EnsureSums();
    const auto found = m_sums.constFind(m_columns.at(index).fieldName.toUpper());
    return found == m_sums.constEnd() ? std::nullopt : std::optional<Money>(found->sum);
}

QString TZqDBGrid::FooterText(int index) const
{
    return FooterTextFor(index, true);
}

QString TZqDBGrid::FooterTextFor(int index, bool compute) const
{
    if (!m_sumActive || !FooterShown() || index < 0 || index >= m_columns.size() ||
        m_columns.at(index).footer == TFooterKind::None)
        return QString();
    if (m_sumsPending)
        return QStringLiteral("…");
    // compute is true for FooterText, which may fetch rows; painting passes false and reads only
    // the cache.
    if (compute)
        EnsureSums();
    // For Model sums that are still dirty, an ellipsis shows while rows are awaited, and a blank
    // shows before the timer has run.
    if (m_sumsDirty && m_sumSource == TFooterSumSource::Model)
        return m_sumsWaiting ? QStringLiteral("…") : QString();
    const auto found = m_sums.constFind(m_columns.at(index).fieldName.toUpper());
    if (found == m_sums.constEnd())
        return QString(); // no sum to show (field missing, or the caller had none)
    const FooterValue value = *found;
    // Decimals are dropped only for integral sums in columns not marked money and with no
    // fraction: 1200 fen reads 12, while 1250 fen goes through Money::ToString.
    const bool whole = value.integral && !m_columns.at(index).money && value.sum.Fen() % 100 == 0;
    return whole ? QString::number(value.sum.Fen() / 100) : value.sum.ToString();
}

int TZqDBGrid::FooterHeight() const
{
    // The font height plus 8 pixels of padding; 0 while the footer is hidden, which clears the
    // margin.
    return FooterShown() ? QFontMetrics(m_footerFont).height() + 8 : 0;
}

void TZqDBGrid::updateGeometries()
{
    // The base class sets the margins for the headers and clears the bottom one; changing a
    // margin resizes the viewport, which comes back here while the base class is still at work
    // (it ignores that call), so the footer margin is in place before it sizes the scroll bars.
    QTableView::updateGeometries();
    QMargins margins = viewportMargins();
    // Only a changed height is written, so the re-entry it causes finds the margin equal and
    // stops.
    if (margins.bottom() != FooterHeight()) {
        margins.setBottom(FooterHeight());
        setViewportMargins(margins);
    }
    const QRect area = viewport()->geometry();
    // The footer fills the margin directly below the viewport, exactly as wide as it.
    m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), FooterHeight());
}

// Selection -----------------------------------------------------------------------------------

void TZqDBGrid::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TZqDBGrid::MultiSelect() const
{
    // MultiSelection set through the base class also counts as multiple.
    return selectionMode() == QAbstractItemView::ExtendedSelection ||
           selectionMode() == QAbstractItemView::MultiSelection;
}

QList<int> TZqDBGrid::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // These are proxy rows, which equal data-model rows because the title proxy is an identity
    // proxy.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // Sorting and removing duplicates give each row once, in ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int TZqDBGrid::CurrentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// Cell values ---------------------------------------------------------------------------------

QVariant TZqDBGrid::CellValue(const QModelIndex& index)
{
    // EditRole is read first; an invalid EditRole falls back to the display value.
    const QVariant value = index.data(Qt::EditRole);
    return value.isValid() ? value : index.data(Qt::DisplayRole);
}

bool TZqDBGrid::IsMoneyColumn(int logical) const
{
    // Takes a model column and looks up its list entry; a model column that no entry maps to is
    // never money.
    const int at = m_logical.indexOf(logical);
    return at >= 0 && m_columns.at(at).money;
}

bool TZqDBGrid::IsYesNoColumn(int logical) const
{
    const int at = m_logical.indexOf(logical);
    return at >= 0 && m_columns.at(at).yesNo;
}

QString TZqDBGrid::YesNoText(const QVariant& value)
{
    const QString text = DisplayText(value).trimmed();
    // Only the exact texts 1 and 0 are translated, after trimming. A double 1.0 reads as 1 and
    // counts; a bool true reads as true and passes through.
    if (text == QLatin1String("1"))
        return QStringLiteral("是");
    if (text == QLatin1String("0"))
        return QStringLiteral("否");
    return text;
}

QString TZqDBGrid::CellText(const QModelIndex& index) const
{
    // Follows the delegate's order: flag first, then money, else the display value through
    // DisplayText.
    if (IsYesNoColumn(index.column()))
        return YesNoText(CellValue(index));
    if (IsMoneyColumn(index.column())) {
        if (const auto money = CellMoney(CellValue(index)))
            return money->ToString();
    }
    return DisplayText(index.data(Qt::DisplayRole));
}

QString TZqDBGrid::DisplayText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits with no grouping: 1234567.5 reads 1234567.5, and very large
        // or very small values switch to exponent form.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return DateFormats::DateText(value.toDate());
    case QMetaType::QDateTime:
        return DateFormats::DateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
        // Binary data shows a fixed placeholder instead of its bytes.
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

bool TZqDBGrid::IsWholeNumber(const QVariant& value)
{
    // Only the variant type counts: a double holding 3.0, or a string of digits, is not whole.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool TZqDBGrid::IsNumber(const QVariant& value)
{
    return IsWholeNumber(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

std::optional<Money> TZqDBGrid::CellMoney(const QVariant& value, bool* integral)
{
    // integral starts false, so every early return reports a value that is not whole.
    if (integral)
        *integral = false;
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (IsWholeNumber(value)) {
        if (integral)
            *integral = true;
        // Whole numbers are taken as units: 12 becomes 1200 fen.
        return Money::FromFen(value.toLongLong() * 100);
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::FromDouble(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        const auto money = Money::Parse(text);
        // A parsed text counts as integral when it has no decimal point, so "12" is whole and
        // "12.00" is not.
        if (money && integral)
            *integral = !text.contains(u'.');
        return money;
    }
    default:
        return std::nullopt;
    }
}
