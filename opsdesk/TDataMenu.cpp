/*
 * Builds the data menu of the main window. Each entry checks at every trigger that the operator
 * holds administration, and only then runs its work through GuardedSlot with the owner window.
 * Entries that change the stored data are wrapped by ThenReload, so the shown view reads the data
 * again after the work returns.
 */
#include "TDataMenu.h"

#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TBackupFile.h"
#include "TOperatorAdmin.h"
#include "TViewManager.h"
#include "TZqDataAdmin.h"
#include "TfrmBackUP.h"
#include "TfrmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

// When the operator lacks administration, the user is warned in the owner window and the entry
// does nothing.
bool AdministratorOnly(QWidget* owner)
{
    if (TOperatorAdmin::HoldsAdministration())
        return true;
    Msg::Warn(QStringLiteral("只有系统管理员才能使用数据管理功能。"), QStringLiteral("提示"), owner);
    return false;
}

void AddEntry(QMenu* menu, const char* name, const QString& caption, QWidget* owner,
              const std::function<void()>& work)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Category", QStringLiteral("系统"));
    // Using owner as the connection context ends the connection once owner is destroyed. The work
    // is copied into the lambda, so it outlives this call.
    QObject::connect(action, &QAction::triggered, owner, [owner, work] {
        if (AdministratorOnly(owner))
            GuardedSlot(work, owner);
    });
}

// The shown list reads the data anew after an entry that changes it.
std::function<void()> ThenReload(const std::function<void()>& work)
{
    return [work] {
        work();
        // When there is no ViewManager, the reload is skipped.
        if (ViewManager)
            ViewManager->Reload();
    };
}

// The archive exists only for the length of this call, and mode passes "B" or "R" the same way the
// database entries do.
void RunFileTool(const QString& mode)
{
    TBackupFile archive;
    TBackupFile* tool = &archive;
    RunZqBackTools(mode, tool);
}

} // namespace

void AddDataMenu(QMenuBar* menuBar, QWidget* owner)
{
    QMenu* menu = menuBar->addMenu(QStringLiteral("数据管理(&D)"));
    menu->setObjectName(QStringLiteral("menuData"));
    AddEntry(menu, "Data_DbBackup", QStringLiteral("数据库备份"), owner,
             [] { TZqDataAdmin().BackOrReaData_Server(QStringLiteral("B")); });
    AddEntry(menu, "Data_DbRestore", QStringLiteral("数据库恢复"), owner,
             ThenReload([] { TZqDataAdmin().BackOrReaData_Server(QStringLiteral("R")); }));
    menu->addSeparator();
    AddEntry(menu, "Data_Warn", QStringLiteral("提醒资料"), owner, [] { TZqDataAdmin().ShowWarnData(); });
    AddEntry(menu, "Data_Delete", QStringLiteral("资料删除"), owner,
             ThenReload([] { TZqDataAdmin().ShowDelData(); }));
    AddEntry(menu, "Data_Init", QStringLiteral("数据初始化"), owner,
             ThenReload([] { TZqDataAdmin().InitData(); }));
    AddEntry(menu, "Data_Import", QStringLiteral("导入Excel数据"), owner,
             ThenReload([] { TZqDataAdmin().ShowDataImport(); }));
    menu->addSeparator();
    AddEntry(menu, "Data_FileBackup", QStringLiteral("文件备份"), owner,
             [] { RunFileTool(QStringLiteral("B")); });
    AddEntry(menu, "Data_FileRestore", QStringLiteral("文件恢复"), owner,
             [] { RunFileTool(QStringLiteral("R")); });
}
