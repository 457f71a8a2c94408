#pragma once

#include "TZqGridLayout.h"
#include "uikit_export.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QTableWidget;
class QTableWidgetItem;
class TZqDBGrid;

// The column-format dialog: titles, widths, visibility, order and footer sums of a grid's
// columns, edited on a copy that the caller takes back with Columns() after acceptance.
class UIKIT_EXPORT TfrmDbgFmt : public QDialog
{
    Q_OBJECT
public:
    enum TableColumn { ColVisible, ColField, ColTitle, ColWidth, ColFooter, ColMoney };

    explicit TfrmDbgFmt(const QList<TGridColumn>& columns, QWidget* parent = nullptr);
    ~TfrmDbgFmt() override;

    QList<TGridColumn> Columns() const;
    QTableWidget* Table() const { return m_table; }
    // Moves the selected column one place up (-1) or down (+1); nothing at either end.
    void MoveSelected(int step);

private:
    void Fill(const QList<TGridColumn>& columns, int selected);
    static QTableWidgetItem* CheckItem(bool checked);

    QTableWidget* m_table;
};

// The grid-format tool of a grid: opens the column-format dialog for ResultDbgrid and keeps
// the layout of name N in Sys/N.fmt of the program folder, the file the list loaders read.
class UIKIT_EXPORT TEh_DbgFmt : public QObject
{
    Q_OBJECT
public:
    explicit TEh_DbgFmt(QObject* parent = nullptr);
    ~TEh_DbgFmt() override;

    TZqDBGrid* ResultDbgrid() const;
    void SetResultDbgrid(TZqDBGrid* grid);
    QString IniName() const { return m_iniName; }
    void SetIniName(const QString& name) { m_iniName = name; }

    // Sys/<name>.fmt of the program folder.
    static QString LayoutFile(const QString& name);

    // Opens the dialog for the grid; when saved, the grid takes the columns and, for a
    // non-empty name, they are written to the layout file. True when saved.
    bool RunFmtTool(const QString& name);

    // Cell colours of the layout `name`: its section of IniName holds "FIELD:text=colour" for
    // the cells of FIELD that show that text and "FIELD=colour" for every cell of FIELD; a
    // colour is "#RRGGBB" or a colour name. Read when the name is set.
    void SetLayoutName(const QString& name);
    QString LayoutName() const { return m_layoutName; }
    // A cell's background (the cell's index in the grid's data model); false when no setting
    // colours it.
    bool GetDbgridGetCellParams(const QModelIndex& cell, QColor& colour) const;
    // The grid takes its cells' backgrounds from GetDbgridGetCellParams.
    void ApplyCellColours();

private:
    QPointer<TZqDBGrid> m_grid;
    QString m_layoutName;
    QHash<QString, QColor> m_cellColours; // by upper-cased "FIELD" or "FIELD:text"
    QString m_iniName = QStringLiteral(".\\sys\\DbgFmt.ini");
};
