/*
 * Entry points of the data administration menu: each method opens one data tool, three as modal
 * dialogs run through Msg::Exec and two through a run function.
 */
#include "TZqDataAdmin.h"

#include "MessageSeam.h"
#include "TfrmDBackUp_Server.h"
#include "TfrmDataDel.h"
#include "TfrmDataMng.h"
#include "TfrmData_Warn.h"
#include "TfrmInitDataTool.h"

TZqDataAdmin::TZqDataAdmin(QObject* parent) : QObject(parent) {}

void TZqDataAdmin::BackOrReaData_Server(const QString& mode)
{
    // The mode is passed on unchanged to the backup tool.
    RunDbBackUpTools(mode);
}

void TZqDataAdmin::ShowDelData()
{
    TfrmDataDel dialog;
    Msg::Exec(&dialog);
}

void TZqDataAdmin::InitData()
{
    TfrmInitDataTool dialog;
    Msg::Exec(&dialog);
}

void TZqDataAdmin::ShowDataImport()
{
    TfrmDataMng dialog;
    Msg::Exec(&dialog);
}

void TZqDataAdmin::ShowWarnData()
{
    RunKcWarnData();
}
