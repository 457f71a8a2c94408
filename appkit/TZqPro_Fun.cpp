/*
 * Static helpers that tie a command name (item) to its settings in the main INI file and to the
 * current operator and connection: which list statement opens, which saved grid layout loads,
 * whether the grid shows a footer and whether the operator holds the command's right. InitFmt is
 * the main path and does footer, right test, layout lookup and list opening in that order. Other
 * helpers build a toolbar from actions, reorder a list by a clicked column, report a missing right
 * and call exported functions of outside libraries.
 */
#include "TZqPro_Fun.h"

#include "ControlProps.h"
#include "DataSet.h"
#include "MessageSeam.h"
#include "OutsideLibrary.h"
#include "TConfigFile.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDialect.h"
#include "TEh_DbgFmt.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqADOConnection.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMenu>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

namespace {

Q_LOGGING_CATEGORY(lcProFun, "opsdesk.appkit.profun")

const QString kOutlookSql = QStringLiteral("OUTLOOKSQL");
const QString kFooter = QStringLiteral("DGFOOTER");
const QString kRight = QStringLiteral("QXFLAG");
// A "Y" for an item in this section makes its layout files separate for each operator role.
const QString kPerRole = QStringLiteral("权限区分");

bool isYes(const QString& value)
{
    // Only an exact uppercase "Y" counts as yes.
    return value == QLatin1String("Y");
}

// The sort direction of the next GetDataOrderBy, shared by every grid of the process.
bool g_ascending = false;

} // namespace

bool TZqPro_Fun::IsSqlServer()
{
    // False without a connection or a dialect, so the callers then use the plain statements and
    // layouts.
    IZqDbConnection* connection = GConnection();
    TDialect* dialect = connection ? connection->GetDialect() : nullptr;
    return dialect && dialect->TargetDatabase() == tdbSqlServer;
}

int TZqPro_Fun::CurrentRole()
{
    // 0 when no operator is logged on; ShowNoQxMessage stays silent for 0.
    return CurCzy ? CurCzy->CzyClass() : 0;
}

QStringList TZqPro_Fun::LayoutCandidates(const QString& item, bool sqlServer, bool perRole, int role)
{
    // Candidate files come in lookup order. For item "X" on SQL Server, per-role and role 3, they
    // are the layout files of "X_S3" and then "X3". Without SQL Server only "X3" is left. Without
    // per-role the role part is empty, giving "X_S" and then "X".
    const QString rolePart = perRole ? QString::number(role) : QString();
    QStringList names;
    if (sqlServer)
        names << item + QStringLiteral("_S") + rolePart;
    names << item + rolePart;
    QStringList files;
    for (const QString& name : names)
        files << TEh_DbgFmt::LayoutFile(name);
    return files;
}

QString TZqPro_Fun::LayoutFile(const QString& item)
{
    const TIniFile ini(TUtils::MainIni());
    const QStringList candidates = LayoutCandidates(
        item, IsSqlServer(), isYes(ini.ReadString(kPerRole, item, QStringLiteral("N"))), CurrentRole());
    // The first file that exists wins, so a layout saved for SQL Server takes precedence over the
    // plain one.
    for (const QString& file : candidates) {
        if (QFile::exists(file))
            return file;
    }
    return QString();
}

bool TZqPro_Fun::ShareLayout(const QString& item)
{
    const QString file = LayoutFile(item);
    if (file.isEmpty()) {
        Msg::Warn(QStringLiteral("〖") + item +
                      QStringLiteral("〗还没有保存的表格格式，请先在“设置...”中保存!"),
                  QStringLiteral("提示"));
        return false;
    }
    TConfigFile::SaveConfigFile(file);
    Msg::Info(QStringLiteral("表格格式已共享，其他工作站下次启动时取用。"), QStringLiteral("提示"));
    return true;
}

QString TZqPro_Fun::ListStatement(const QString& item, bool sqlServer)
{
    TIniFile ini(TUtils::MainIni());
    QString sql;
    if (sqlServer)
        sql = ini.ReadString(kOutlookSql, item + QStringLiteral("_S"));
    if (sql.trimmed().isEmpty())
        sql = ini.ReadString(kOutlookSql, item);
    return sql.trimmed();
}

QString TZqPro_Fun::InitFmt(const QString& item, bool open, DataSet* dataSet, TZqDBGrid* grid)
{
    // Returns item when the operator may use the command, and an empty string when the right test
    // fails. Exceptions from opening the list are not caught here.
    TIniFile ini(TUtils::MainIni());

    // The footer is set before the right is tested, also for an operator without it.
    if (grid) {
        if (isYes(ini.ReadString(kFooter, item, QStringLiteral("N")))) {
            // The list is closed first only when it is going to be reopened below.
            if (open && dataSet && dataSet->Active())
                dataSet->Close();
            grid->SetFooterRowCount(1);
            grid->SetSumListActive(true);
            grid->SetFooterColor(grid->palette().color(QPalette::Window));
            QFont font = grid->FooterFont();
            font.setBold(true);
            grid->SetFooterFont(font);
        } else {
            grid->SetFooterRowCount(0);
            grid->SetSumListActive(false);
        }
    }

    const QString right = ini.ReadString(kRight, item).trimmed();
    // A blank QXFLAG means the command needs no right. Otherwise only GetQxCz returning 1 lets it
    // through, and with no operator logged on the command is refused.
    if (!right.isEmpty() && (!CurCzy || CurCzy->GetQxCz(right) != 1))
        return QString();

    const bool sqlServer = IsSqlServer();
    if (grid) {
        // Without any candidate file the grid's columns are cleared.
        const QString chosen = LayoutFile(item);
        // A layout that does not load leaves the columns as they were.
        if (chosen.isEmpty())
            grid->ClearColumns();
        else if (!grid->LoadColumnsFromFile(chosen))
            qCWarning(lcProFun) << "grid layout not loaded:" << chosen;
    }

    if (open && dataSet) {
        // The list is closed even when no statement is configured, so a command without one leaves
        // the list closed.
        dataSet->Close();
        const QString sql = ListStatement(item, sqlServer);
        if (!sql.isEmpty())
            GConnection()->SelectDataSet(sql, dataSet);
    }
    return item;
}

void TZqPro_Fun::InitActionToToolButton(QToolBar* toolBar, const QList<QAction*>& actions,
                                        const QString& category)
{
    if (!toolBar)
        return;
    // -1 lets Qt set the tooltip's display time from the length of its text.
    toolBar->setToolTipDuration(-1);
    // clear removes the buttons but leaves the QActions to their owner, so the same actions can be
    // added again for the next command.
    toolBar->clear();
    for (QAction* action : actions) {
        if (!action || !action->isVisible())
            continue;
        const QString actionCategory = action->property("Category").toString();
        // An action with an empty category appears under every command.
        if (!actionCategory.isEmpty() && actionCategory != category)
            continue;
        if (!CheckRightOfRName(ControlProps::Hint(action)))
            continue;
        // A hint of exactly "|" puts a separator in the action's place; the action itself is not
        // added.
        if (ControlProps::Hint(action) == QLatin1String("|")) {
            toolBar->addSeparator();
            continue;
        }
        toolBar->addAction(action);
        if (QWidget* button = toolBar->widgetForAction(action))
            button->setCursor(Qt::PointingHandCursor);
    }
}

void TZqPro_Fun::SetPopupMenuToToolButton(QToolBar* toolBar, QMenu* menu, const QString& caption)
{
    if (!toolBar)
        return;
    for (QAction* action : toolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        // Every button whose text equals caption gets the menu.
        if (button && button->text() == caption)
            button->setMenu(menu);
    }
}

void TZqPro_Fun::SetViewItem(const QString& item, TZqDBGrid* grid)
{
    RunEgFmtTool(item, grid);
}

void TZqPro_Fun::SetGridSumList(TZqDBGrid* grid, bool)
{
    if (!grid)
        return;
    // Toggles the footer: a grid without footer rows gets one bold sum row, and a grid with any
    // footer rows loses them. The footer colour here is the palette's Base colour, where InitFmt
    // uses Window.
    if (grid->FooterRowCount() == 0) {
        grid->SetFooterRowCount(1);
        grid->SetSumListActive(true);
        QFont font = grid->FooterFont();
        font.setBold(true);
        grid->SetFooterFont(font);
        grid->SetFooterColor(grid->palette().color(QPalette::Base));
    } else {
        grid->SetFooterRowCount(0);
        grid->SetSumListActive(false);
    }
}

QString TZqPro_Fun::OrderedStatement(const QString& sql, const QString& field, bool ascending)
{
    // Only a plain identifier is accepted as the field, so no other text is spliced into the
    // statement. A blank sql or a field that is not such an identifier gives an empty string. For
    // field "QTY" with ascending false, the statement ends in "\norder by QTY desc".
    if (sql.trimmed().isEmpty() || !TZqADOConnection::IsPlainIdentifier(field))
        return QString();
    return DataSet::WithoutTrailingOrderBy(sql).trimmed() + QStringLiteral("\norder by ") + field +
           (ascending ? QString() : QStringLiteral(" desc"));
}

bool TZqPro_Fun::GetDataOrderBy(DataSet* query, TZqDBGrid* grid, int column)
{
    if (!query || !grid || column < 0 || column >= grid->ColumnCount())
        return false;
    // g_ascending is shared, so one click sorts one way and the next click on any grid sorts the
    // other way.
    const QString sql = OrderedStatement(query->SQL(), grid->Column(column).fieldName, g_ascending);
    if (sql.isEmpty())
        return false;
    // The parameters are taken before Close and handed back with the new statement, so a
    // parameterized list reopens with the same values.
    const SqlParams params = query->Params();
    query->Close();
    query->SetSQL(sql, params);
    query->Open();
    // After the reopening, which gives the grid its columns afresh.
    grid->SetSortMarker(column, g_ascending ? TZqDBGrid::SortMarker::Up : TZqDBGrid::SortMarker::Down);
    g_ascending = !g_ascending;
    return true;
}

bool TZqPro_Fun::GetSerMrSetup(const QString& name)
{
    return isYes(
        TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("默认查询"), name, QStringLiteral("N")));
}

bool TZqPro_Fun::CheckRightOfRName(const QString&)
{
    return true;
}

void TZqPro_Fun::ShowNoQxMessage()
{
    Msg::Warn(QStringLiteral("对不起，您没有权限进行该操作！"), QStringLiteral("提示"));
}

void TZqPro_Fun::ShowNoQxMessage(const QString& flag)
{
    // Role 0, which includes no operator being logged on, shows nothing.
    if (CurrentRole() == 0)
        return;
    QString name;
    if (CurDBAction) {
        try {
            // The right's display name is looked up by its flag. A database error is logged and
            // only leaves the name empty, so the warning still appears with the title "_" plus the
            // flag.
            CurDBAction->GetSerData(QStringLiteral("select * from ZQ_SYS_QX where QX_FLAG=?"), {flag});
            DataSet* row = CurDBAction->SerData();
            if (row && !row->IsEmpty())
                name = row->Value(QStringLiteral("QXMC")).toString();
        } catch (const TDbError& e) {
            qCWarning(lcProFun) << "right name:" << e.Message() << e.DriverText();
        }
    }
    Msg::Warn(QStringLiteral("对不起，您没有权限进行该操作！"), name + u'_' + flag);
}

int TZqPro_Fun::RunDllTool(QWidget* parent, const QString& dllName, const QString& funName,
                           const QString& mode, int param)
{
    // Not unloaded: what the export shows may live on after the call.
    QLibrary lib;
    // Returns -1 when the library does not load, when it lacks the export, and for a mode other
    // than SHOW or FREE, compared without regard to case.
    if (!OutsideLibrary::Load(lib, dllName))
        return -1;
    QFunctionPointer func = lib.resolve(funName.toLatin1().constData());
    if (!func)
        return -1;
    const QString kind = mode.toUpper();
    if (kind == QLatin1String("SHOW"))
        return reinterpret_cast<TFormDllFunc>(func)(OutsideLibrary::MainWindow(), parent);
    if (kind == QLatin1String("FREE"))
        return reinterpret_cast<TFreeDllFunc>(func)(param);
    return -1;
}

void TZqPro_Fun::RunFunToDll(const QString& dllName, const QString& funName, const QString& param)
{
    QLibrary lib;
    // A missing library or export is skipped without a message. The text is passed by address.
    if (!OutsideLibrary::Load(lib, dllName))
        return;
    if (QFunctionPointer func = lib.resolve(funName.toLatin1().constData()))
        reinterpret_cast<TTextDllFunc>(func)(&param);
}

int TZqPro_Fun::RunTallyprintDll(DataSet* query, const QString& kind)
{
    // An empty or closed query returns 0 without loading the library, unlike the -1 of a failed
    // load.
    if (!query || !query->Active() || query->IsEmpty())
        return 0;
    QLibrary lib;
    if (!OutsideLibrary::Load(lib, QStringLiteral("tallyprint")))
        return -1;
    // The kind "TJBB" selects the EXECTREPORT_TJ export, and any other kind selects
    // EXECTREPORT_PRN.
    const char* exportName = kind == QLatin1String("TJBB") ? "EXECTREPORT_TJ" : "EXECTREPORT_PRN";
    const auto func = reinterpret_cast<TReportDllFunc>(lib.resolve(exportName));
    const int result = func ? func(query, &kind) : -1;
    // The library is unloaded after the call, unlike in RunDllTool, which leaves its library
    // loaded.
    lib.unload();
    return result;
}
