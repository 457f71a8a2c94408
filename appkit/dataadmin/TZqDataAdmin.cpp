#include "TZqDataAdmin.h"

#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TfrmDBackUp_Server.h"
#include "TfrmDataDel.h"
#include "TfrmDataMng.h"
#include "TfrmData_Warn.h"
#include "TfrmInitDataTool.h"

TZqDataAdmin::TZqDataAdmin(QObject* parent) : QObject(parent) {}

void TZqDataAdmin::BackOrReaData_Server(const QString& mode)
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("数据库备份与恢复")))
        return;
    RunDbBackUpTools(mode);
}

void TZqDataAdmin::ShowDelData()
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("资料删除")))
        return;
    TfrmDataDel dialog;
    Msg::Exec(&dialog);
}

void TZqDataAdmin::InitData()
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("数据初始化")))
        return;
    TfrmInitDataTool dialog;
    Msg::Exec(&dialog);
}

void TZqDataAdmin::ShowDataImport()
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("数据管理-导入Excel数据")))
        return;
    TfrmDataMng dialog;
    Msg::Exec(&dialog);
}

void TZqDataAdmin::ShowWarnData()
{
    RunKcWarnData();
}
