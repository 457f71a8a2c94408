#include "TZqDezuApp.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TfrmSpgl.h"
#include "TfrmXxzl.h"

TZqDezuApp::TZqDezuApp(QObject* owner) : QObject(owner) {}

TZqDezuApp::~TZqDezuApp() = default;

void TZqDezuApp::SetZqQuery(DataSet* query)
{
    m_query = query;
    if (query && CurDBAction)
        query->SetConnection(CurDBAction);
}

bool TZqDezuApp::ExecSpsw(const QString& spObj, const QString& objId, const QString& spcc)
{
    return RunSpManager(spObj, objId, spcc);
}

bool TZqDezuApp::ShowXxzl(const QString& userId)
{
    if (!m_query || !m_query->Active() || m_query->IsEmpty())
        return false;
    // A row without a subscriber (an unused discount, a job) would open an empty window.
    if (userId.trimmed().isEmpty() ||
        !CurDBAction->CheckTbHaveData(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID"),
                                      userId.trimmed())) {
        Msg::Warn(QStringLiteral("该记录没有对应的用户资料！"), QStringLiteral("提示"));
        return false;
    }
    RunShowXxzl(userId);
    return true;
}

void TZqDezuApp::AddYwLog(const QString&, const QString&, const QString&) {}

void TZqDezuApp::ShowYwLog(const QString&, const QString&, const QString&) {}
