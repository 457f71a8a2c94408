#include "TZqDataAdmin.h"

#include "TfrmDBackUp_Server.h"

TZqDataAdmin::TZqDataAdmin(QObject* parent) : QObject(parent) {}

void TZqDataAdmin::BackOrReaData_Server(const QString& mode)
{
    RunDbBackUpTools(mode);
}
