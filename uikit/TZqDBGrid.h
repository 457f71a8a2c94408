#pragma once

#include "Money.h"
#include "TZqGridLayout.h"
#include "uikit_export.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

class TGridFooter;
class TGridTitleModel;

// Where the footer sums come from.
enum class TFooterSumSource {
    Model,    // the grid adds up every row of the data model, reading the rows not yet read
    External, // the caller hands the sums over (for example from one SQL aggregate)
};

// The data grid of every list: a table view over any item model with a column list
// (titles, widths, order, hidden columns, footer sums) that can be stored in a grid-layout
// file, a sort marker in the titles, one optional footer row with sums kept in whole fen, and
// single or multiple row selection.
//
// Without a column list of its own (after ClearColumns) the grid shows one default column per
// data field. A model column's field name is its Qt::UserRole header text when the model gives
// one, else its display header text. Rows are read as the view needs them, so a long list
// shows its first screen at once.
class UIKIT_EXPORT TZqDBGrid : public QTableView
{
    Q_OBJECT
public:
    enum class SortMarker { None, Up, Down };

    explicit TZqDBGrid(QWidget* parent = nullptr);
    ~TZqDBGrid() override;

    // The grid does not own the data model.
    void setModel(QAbstractItemModel* model) override;
    QAbstractItemModel* DataModel() const;

    // Columns in display order.
    QList<TGridColumn> Columns() const { return m_columns; }
    int ColumnCount() const { return int(m_columns.size()); }
    TGridColumn Column(int index) const { return m_columns.value(index); }
    // True once a column list was set, loaded or edited; false for the default columns.
    bool HasPersistentColumns() const { return m_persistent; }
    void SetColumns(const QList<TGridColumn>& columns);
    // Back to one default column per data field.
    void ClearColumns();
    // A missing or damaged file leaves the columns as they are and gives false.
    bool LoadColumnsFromFile(const QString& path);
    bool SaveColumnsToFile(const QString& path) const;

    void SetColumnTitle(int index, const QString& title);
    void SetColumnVisible(int index, bool visible);
    void SetColumnPixelWidth(int index, int width);
    void SetColumnFooter(int index, TFooterKind kind);
    // Moves a column in the display order and reports it through ColumnMoved.
    void MoveColumn(int from, int to);
    // Index in Columns() of the column showing the field (ignoring case); -1 when none.
    int ColumnOfField(const QString& field) const;
    // The data-model column behind Columns()[index]; -1 when the data has no such field.
    int ModelColumn(int index) const;

    // Shows the marker on one column title (and none on the others).
    void SetSortMarker(int index, SortMarker marker);
    SortMarker ColumnSortMarker(int index) const;

    // Footer row: shown when the row count is 1; sums are shown while the sum list is active.
    int FooterRowCount() const { return m_footerRows; }
    void SetFooterRowCount(int count);
    bool SumListActive() const { return m_sumActive; }
    void SetSumListActive(bool active);
    QColor FooterColor() const { return m_footerColor; }
    void SetFooterColor(const QColor& color);
    QFont FooterFont() const { return m_footerFont; }
    void SetFooterFont(const QFont& font);

    TFooterSumSource FooterSumSource() const { return m_sumSource; }
    void SetFooterSumSource(TFooterSumSource source);
    // Adds up the footer columns over every row of the data model (Model source): the rows not
    // read yet are asked for, and rows that come later make the sums again ("…" until then).
    void SumFromModel();
    // Has the data model read all its rows; rows that come later are waited for with the window
    // answering and a window that says so, whose "取消" gives up (false; false too when the
    // model goes away meanwhile).
    bool ReadAllRows() const;
    // Sums computed elsewhere, by field name; the source becomes External. Sums of the fields
    // named integral are shown without decimals.
    void SetFooterSums(const QHash<QString, Money>& sums, const QStringList& integralFields = {});
    // Sums computed elsewhere are on their way: the footer columns show "…" until SetFooterSums.
    void SetFooterSumsPending();
    bool FooterSumsPending() const { return m_sumsPending; }
    // The sum of a footer column; nothing for a column without a footer sum or without a sum
    // (its field missing from the data, or not among the sums handed over).
    std::optional<Money> FooterSum(int index) const;
    // What the footer cell of the column shows. Like FooterSum, with the model as source it
    // first asks for the rows not yet read ("…" while they are on their way).
    QString FooterText(int index) const;

    void SetMultiSelect(bool on);
    bool MultiSelect() const;
    // Data-model rows of the selected rows, ascending.
    QList<int> SelectedRows() const;
    // Data-model row of the current row; -1 when there is none.
    int CurrentRow() const;

    // The background of a data cell, given its index in the data model; an invalid colour keeps
    // the grid's own.
    using CellBackground = std::function<QColor(const QModelIndex& cell)>;
    void SetCellBackground(const CellBackground& background);

    // How a cell value reads in the grid and in its print: dates in the fixed formats,
    // numbers without grouping and never in the locale's form.
    static QString DisplayText(const QVariant& value);
    // What a cell of the data model shows: DisplayText, two decimals in a money column, 是/否 in
    // a flag column.
    QString CellText(const QModelIndex& index) const;
    // Whether the data-model column is marked as money.
    bool IsMoneyColumn(int logical) const;
    // Whether the data-model column is marked as a yes/no flag.
    bool IsYesNoColumn(int logical) const;
    // A flag value in words: 1 "是", 0 "否"; any other value reads as DisplayText.
    static QString YesNoText(const QVariant& value);
    static bool IsWholeNumber(const QVariant& value);
    static bool IsNumber(const QVariant& value);
    // A cell's value as stored (EditRole, else DisplayRole), for sums and alignment.
    static QVariant CellValue(const QModelIndex& index);
    // A cell value as money: numbers and decimal texts; nothing for null or other values.
    // `integral` tells whether the value was a whole number type.
    static std::optional<Money> CellMoney(const QVariant& value, bool* integral = nullptr);

signals:
    // A column went from one place of the display order to another (by the user or MoveColumn).
    void ColumnMoved(int from, int to);
    // The title of Columns()[index] was clicked.
    void TitleClicked(int index);

protected:
    void updateGeometries() override;

private:
    struct FooterValue
    {
        Money sum;
        bool integral = true;
    };

    void ApplyColumns();
    void RebuildDefaultColumns();
    void ModelStructureChanged();
    void ModelRowsChanged();
    void HeaderSectionMoved(int logical, int oldVisual, int newVisual);
    void HeaderSectionResized(int logical, int oldSize, int newSize);
    void HeaderSectionClicked(int logical);
    void MakePersistent() { m_persistent = true; }
    void EditColumn(int index, const std::function<void(TGridColumn&)>& change);
    void ScheduleSums();
    void EnsureSums() const;
    void UpdateFooter();
    int FooterHeight() const;
    QString FooterTextFor(int index, bool compute) const;
    bool FooterShown() const { return m_footerRows > 0; }
    QString FooterKey(int index) const;

    QPointer<QAbstractItemModel> m_model;
    TGridTitleModel* m_titles = nullptr;
    TGridFooter* m_footer = nullptr;
    QList<TGridColumn> m_columns;
    QList<int> m_logical; // model column of each entry of m_columns, -1 when missing
    bool m_persistent = false;
    bool m_applying = false;
    QString m_sortField;
    SortMarker m_sortMarker = SortMarker::None;

    int m_footerRows = 0;
    bool m_sumActive = false;
    QColor m_footerColor;
    QFont m_footerFont;
    TFooterSumSource m_sumSource = TFooterSumSource::Model;
    mutable QHash<QString, FooterValue> m_sums; // by upper-cased field name
    mutable bool m_sumsDirty = true;
    bool m_sumsPending = false;
    bool m_sumScheduled = false;
    mutable bool m_summing = false;
    mutable bool m_sumsWaiting = false; // Model sums wait for rows that come later

    friend class TGridFooter;
};
