#pragma once

#include "appkit_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;
class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TZqDBGrid;

// The module list helpers: a module command (the caption of its navigation item) becomes a
// configured list through the main INI file (sections "OUTLOOKSQL", "DGFOOTER", "QXFLAG" and
// "权限区分") and the grid-layout files Sys/<command>[_S][role].fmt; the module toolbar is
// built from the frame's actions for the command. Every operation is class-level.
class APPKIT_EXPORT TZqPro_Fun
{
public:
    TZqPro_Fun() = delete;

    // Prepares the list of command `item`: footer, right, layout and, when `open` is true, the
    // data. Returns `item` when the operator may see the list, an empty string otherwise.
    // A failing list statement raises TDbError after footer and layout were applied.
    static QString InitFmt(const QString& item, bool open, DataSet* dataSet, TZqDBGrid* grid);

    // The layout files InitFmt tries, in order.
    static QStringList LayoutCandidates(const QString& item, bool sqlServer, bool perRole, int role);
    // The layout file the command's grid loads: the first of LayoutCandidates that exists
    // (empty when none does).
    static QString LayoutFile(const QString& item);
    // "共享给所有工作站": uploads the command's layout file to the configuration-file store,
    // from which the other workstations fetch it at their next start. False after a message
    // when the command has no layout file.
    static bool ShareLayout(const QString& item);
    // The list statement of the command: the "_S" key first on SQL Server, then the plain key.
    static QString ListStatement(const QString& item, bool sqlServer);
    // Whether the connection's dialect reports SQL Server.
    static bool IsSqlServer();
    // The logged-in operator's role number (0 without an operator object).
    static int CurrentRole();

    // Rebuilds the toolbar: one button per visible action whose "Category" equals `category`
    // or is empty, in list order; an action whose "Hint" is exactly "|" gives a separator.
    static void InitActionToToolButton(QToolBar* toolBar, const QList<QAction*>& actions,
                                       const QString& category);
    // Gives every button whose caption equals `caption` the drop-down menu.
    static void SetPopupMenuToToolButton(QToolBar* toolBar, QMenu* menu, const QString& caption);

    // Opens the display-options dialog for the grid and the command.
    static void SetViewItem(const QString& item, TZqDBGrid* grid);
    static void RunEgFmtTool(const QString& item, TZqDBGrid*& grid);

    // Toggles the grid's footer row with its sums; `flag` has no effect.
    static void SetGridSumList(TZqDBGrid* grid, bool flag);

    // Re-sorts the query by the field of the grid column: a trailing top-level ORDER BY (any
    // letter case, outside quotes) is replaced. The direction flips at every call of the
    // process, starting descending. False when nothing was done.
    static bool GetDataOrderBy(DataSet* query, TZqDBGrid* grid, int column);
    // The statement sorted by `field`; empty when the field is no plain name.
    static QString OrderedStatement(const QString& sql, const QString& field, bool ascending);

    // "默认查询"/name of the main INI file is "Y".
    static bool GetSerMrSetup(const QString& name);
    // No rights filter is applied through it: true for every name.
    static bool CheckRightOfRName(const QString& name);
    static void ShowNoQxMessage();
    static void ShowNoQxMessage(const QString& flag);

    // Outside libraries loaded by name (the program folder first, then the system's library
    // path). A missing library or export gives -1 (or nothing), never an error.
    // Mode "SHOW" calls export `funName` as a TFormDllFunc with the main window and `parent`,
    // "FREE" as a TFreeDllFunc with `param` (mode in any letter case); the library stays loaded.
    static int RunDllTool(QWidget* parent, const QString& dllName, const QString& funName,
                          const QString& mode, int param);
    // Calls export `funName` as a TTextDllFunc with `param`; the library stays loaded.
    static void RunFunToDll(const QString& dllName, const QString& funName, const QString& param);
    // A report of `tallyprint`: export EXECTREPORT_TJ for kind "TJBB", EXECTREPORT_PRN for any
    // other, as a TReportDllFunc; 0 without loading anything for an empty query. The library
    // is released after the call.
    static int RunTallyprintDll(DataSet* query, const QString& kind);
};

// Further exports of outside libraries called by name (see also TFormDllFunc).
using TFreeDllFunc = int (*)(int param);
using TTextDllFunc = void (*)(const QString* param);
using TReportDllFunc = int (*)(DataSet* query, const QString* kind);
