/*
 * TfrmDbgFmt edits a copy of a grid's columns in a six-column table; after each move it rebuilds
 * the whole table, and Columns() reads the rows back. TEh_DbgFmt runs that dialog for its grid
 * through Msg::Exec, gives the accepted columns to the grid and may save them to a layout file. It
 * also loads per-field cell colours from an INI section and installs a callback that colours the
 * grid's cells from them. The grid is held by a QPointer, so each entry point returns early once
 * the grid is gone.
 */
#include "TEh_DbgFmt.h"

#include "MessageSeam.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqDBGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmDbgFmt::TfrmDbgFmt(const QList<TGridColumn>& columns, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("表格格式设置"));
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tbColumns"));
    m_table->setColumnCount(6);
    m_table->setHorizontalHeaderLabels({QStringLiteral("显示"), QStringLiteral("字段"),
                                        QStringLiteral("标题"), QStringLiteral("宽度"),
                                        QStringLiteral("合计"), QStringLiteral("金额")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setMinimumSectionSize(48);

    auto* up = new QPushButton(QStringLiteral("∧"), this);
    up->setObjectName(QStringLiteral("ButtonUp"));
    auto* down = new QPushButton(QStringLiteral("∨"), this);
    down->setObjectName(QStringLiteral("ButtonDown"));
    auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName(QStringLiteral("ButtonSave"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    side->addWidget(save);
    side->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(side);
    resize(520, 380);
    // Row 0 is selected at the start so the move buttons have a target; an empty list selects
    // nothing.
    Fill(columns, columns.isEmpty() ? -1 : 0);
}

TfrmDbgFmt::~TfrmDbgFmt() = default;

QTableWidgetItem* TfrmDbgFmt::CheckItem(bool checked)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void TfrmDbgFmt::Fill(const QList<TGridColumn>& columns, int selected)
{
    m_table->setRowCount(int(columns.size()));
    for (int row = 0; row < columns.size(); ++row) {
        const TGridColumn& column = columns.at(row);
        m_table->setItem(row, ColVisible, CheckItem(column.visible));
        auto* field = new QTableWidgetItem(column.fieldName);
        field->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The yes/no flag has no column of its own, so it travels in the field item's user data
        // and survives Columns().
        field->setData(Qt::UserRole, column.yesNo); // a flag column stays one
        m_table->setItem(row, ColField, field);
        m_table->setItem(row, ColTitle, new QTableWidgetItem(column.title));
        auto* width = new QTableWidgetItem;
        width->setData(Qt::EditRole, column.width);
        m_table->setItem(row, ColWidth, width);
        QTableWidgetItem* footer = CheckItem(column.footer != TFooterKind::None);
        // The check box only says on or off. The exact kind stays in user data, so a move, or
        // unchecking and checking again, restores it.
        footer->setData(Qt::UserRole, int(column.footer)); // a row count stays a row count
        m_table->setItem(row, ColFooter, footer);
        m_table->setItem(row, ColMoney, CheckItem(column.money));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setSectionResizeMode(ColTitle, QHeaderView::Stretch);
    if (selected >= 0)
        m_table->selectRow(selected);
}

QList<TGridColumn> TfrmDbgFmt::Columns() const
{
    QList<TGridColumn> columns;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        TGridColumn column;
        column.fieldName = m_table->item(row, ColField)->text();
        column.yesNo = m_table->item(row, ColField)->data(Qt::UserRole).toBool();
        column.title = m_table->item(row, ColTitle)->text();
        // A negative width typed into the cell reads back as 0.
        column.width = qMax(0, m_table->item(row, ColWidth)->data(Qt::EditRole).toInt());
        column.visible = m_table->item(row, ColVisible)->checkState() == Qt::Checked;
        const QTableWidgetItem* footer = m_table->item(row, ColFooter);
        const auto kind = TFooterKind(footer->data(Qt::UserRole).toInt());
        // Unchecked gives None. A newly checked footer, whose stored kind is None, becomes Sum. A
        // checked footer with a stored kind keeps that kind.
        column.footer = footer->checkState() != Qt::Checked ? TFooterKind::None
                        : kind == TFooterKind::None         ? TFooterKind::Sum
                                                            : kind;
        column.money = m_table->item(row, ColMoney)->checkState() == Qt::Checked;
        columns.append(column);
    }
    return columns;
}

void TfrmDbgFmt::MoveSelected(int step)
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        Msg::Warn(QStringLiteral("请选择移动项目！"), QStringLiteral("提示"), this);
        return;
    }
    const int from = rows.first().row();
    const int to = from + step;
    // Moving the top row up or the bottom row down does nothing and shows no message.
    if (to < 0 || to >= m_table->rowCount())
        return;
    // The table is read back, reordered and refilled, so check states and user data move with
    // their row. For example, step -1 from row 3 puts that column at row 2 and selects it.
    QList<TGridColumn> columns = Columns();
    columns.move(from, to);
    Fill(columns, to);
}

TEh_DbgFmt::TEh_DbgFmt(QObject* parent) : QObject(parent) {}

TEh_DbgFmt::~TEh_DbgFmt() = default;

TZqDBGrid* TEh_DbgFmt::ResultDbgrid() const
{
    return m_grid.data();
}

void TEh_DbgFmt::SetResultDbgrid(TZqDBGrid* grid)
{
    m_grid = grid;
}

QString TEh_DbgFmt::LayoutFile(const QString& name)
{
    return TUtils::ResolvePath(QStringLiteral("Sys/") + name + QStringLiteral(".fmt"));
}

bool TEh_DbgFmt::RunFmtTool(const QString& name)
{
    if (!m_grid)
        return false;
    // The dialog edits a copy, and the grid stays unchanged unless the dialog is accepted.
    TfrmDbgFmt dialog(m_grid->Columns(), m_grid->window());
    if (Msg::Exec(&dialog) != QDialog::Accepted)
        return false;
    m_grid->SetColumns(dialog.Columns());
    // An empty name applies the columns to the grid without writing a file.
    if (name.isEmpty())
        return true;
    const QString file = LayoutFile(name);
    // Creates the layout file's folder first if it is missing.
    QDir().mkpath(QFileInfo(file).path());
    QString error;
    // A failed save only warns; the grid keeps the new columns and the call still returns true.
    if (!TZqGridLayout::Save(file, m_grid->Columns(), &error))
        Msg::Warn(QStringLiteral("表格格式没有保存：") + file + u'\n' + error, QStringLiteral("提示"));
    return true;
}

void TEh_DbgFmt::SetLayoutName(const QString& name)
{
    m_layoutName = name;
    // Old colours are dropped before reading, so an empty name leaves no colours at all.
    m_cellColours.clear();
    if (name.isEmpty())
        return;
    const TIniFile ini(TUtils::ResolvePath(m_iniName));
    // Keys and values are trimmed and keys are upper-cased to match the lookup; an entry whose
    // value is not a valid colour is skipped.
    for (const auto& [key, value] : ini.ReadSectionValues(name)) {
        const QColor colour(value.trimmed());
        if (colour.isValid())
            m_cellColours.insert(key.trimmed().toUpper(), colour);
    }
}

bool TEh_DbgFmt::GetDbgridGetCellParams(const QModelIndex& cell, QColor& colour) const
{
    if (!m_grid || !cell.isValid() || m_cellColours.isEmpty())
        return false;
    const QList<TGridColumn> columns = m_grid->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        // Finds the grid column that shows the cell's model column; any grid column mapped to
        // another model column is skipped.
        if (m_grid->ModelColumn(i) != cell.column())
            continue;
        const QString field = columns.at(i).fieldName.toUpper();
        const QString text = TZqDBGrid::DisplayText(TZqDBGrid::CellValue(cell)).toUpper();
        // The specific key is tried first: in a STATUS cell showing "Y", "STATUS:Y" wins over
        // "STATUS".
        for (const QString& key : {field + u':' + text, field}) {
            const auto found = m_cellColours.constFind(key);
            if (found != m_cellColours.constEnd()) {
                colour = *found;
                return true;
            }
        }
        // Only the first matching grid column is checked; if neither key is found there, the cell
        // gets no colour.
        return false;
    }
    return false;
}

void TEh_DbgFmt::ApplyCellColours()
{
    if (!m_grid)
        return;
    // Uncoloured cells get an invalid QColor.
    m_grid->SetCellBackground([this](const QModelIndex& cell) {
        QColor colour;
        return GetDbgridGetCellParams(cell, colour) ? colour : QColor();
    });
}
