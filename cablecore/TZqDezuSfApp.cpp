#include "TZqDezuSfApp.h"

#include "CableDb.h"
#include "DataSet.h"
#include "MessageSeam.h"
#include "TCableStates.h"
#include "TDBAction.h"
#include "TRegistration.h"
#include "TZqCzy.h"

#include "TZqDezuYwAction.h"
#include "TZqFpgl.h"
#include "TZqRjgl.h"
#include "TfrmDsgl.h"
#include "TfrmFpPrn.h"
#include "Tfrm_Bzsg.h"
#include "Tfrm_Rjgl.h"
#include "Tfrm_SfNew.h"
#include "Tfrm_UserDj.h"
#include <QDate>
#include <QScopedValueRollback>

namespace {

qint64 KeyOf(const QString& text)
{
    return text.trimmed().toLongLong();
}

} // namespace

TZqDezuSfApp::TZqDezuSfApp(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuSfApp::~TZqDezuSfApp() = default;

TZqDezuSfApp& TZqDezuSfApp::Of(QObject* frame, DataSet* list)
{
    auto* app = frame->findChild<TZqDezuSfApp*>(QString(), Qt::FindDirectChildrenOnly);
    if (!app)
        app = new TZqDezuSfApp(frame);
    if (app->ZqQuery() != list)
        app->SetZqQuery(list);
    return *app;
}

bool TZqDezuSfApp::ListEmpty() const
{
    return !ZqQuery() || !ZqQuery()->Active() || ZqQuery()->IsEmpty() || ZqQuery()->Eof();
}

QString TZqDezuSfApp::ListText(const QString& field) const
{
    if (ListEmpty() || !ZqQuery()->HasField(field))
        return QString();
    return ZqQuery()->Value(field).toString();
}

QString TZqDezuSfApp::SqRefusal(const QString& userId)
{
    const std::optional<TYwActionType_User> state = TZqDezuYwAction::UserState(KeyOf(userId));
    if (!state)
        return QStringLiteral("该用户资料不存在，不能申请报装施工！");
    if (*state != TYwActionType_User::DPG)
        return QStringLiteral("该用户已经申请过报装施工，不能重复申请！");
    return QString();
}

QString TZqDezuSfApp::CbRefusal(const QString& sgglId)
{
    const std::optional<TYwActionType_Sggl> state = TZqDezuYwAction::SgglState(KeyOf(sgglId));
    if (!state)
        return QStringLiteral("该用户还没有申请报装施工，不能催办！");
    if (*state == TYwActionType_Sggl::WC)
        return QStringLiteral("该报装施工已经验收，不能催办！");
    return QString();
}

QString TZqDezuSfApp::YsRefusal(const QString& sgglId)
{
    const std::optional<TYwActionType_Sggl> state = TZqDezuYwAction::SgglState(KeyOf(sgglId));
    if (!state)
        return QStringLiteral("该用户还没有申请报装施工，不能验收！");
    if (*state == TYwActionType_Sggl::WC)
        return QStringLiteral("该报装施工已经验收，不能重复验收！");
    return QString();
}

void TZqDezuSfApp::UserBzGl(TFormRunAction action)
{
    // A registered subscriber's data change through the data change, not here.
    if (action == raEdit)
        return;
    if (action != raDelete) {
        TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_UserDj>(ZqQuery(), action, QStringLiteral("用户报装管理"),
                                                           ZqQuery(), QStringLiteral("0"));
        return;
    }
    if (ListEmpty())
        return;
    // A subscriber already sent to construction has an order that would point at nothing, and
    // settled money stays in its settlement: both are refused before the question.
    const QString refusal = TRegistration::CancelRefusal(KeyOf(ListText(QStringLiteral("YHGL_ID"))));
    if (!refusal.isEmpty()) {
        Msg::Warn(refusal, QStringLiteral("提示"));
        return;
    }
    TZq_DataEntity_Jb::DeleteYWDataEntity(ZqQuery(), QStringLiteral("用户报装管理"), [](const QVariant& key) {
        TRegistration::Cancel(key.toLongLong(), CurrentOperatorName());
    });
}

void TZqDezuSfApp::UserDj_Old(TFormRunAction action)
{
    if (action != raAdd)
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_UserOld>(ZqQuery(), action, QStringLiteral("旧用户登记"),
                                                        ZqQuery(), QStringLiteral("0"));
}

bool TZqDezuSfApp::StepMayStart(TFormRunAction action, const QString& keyField,
                                QString (*refusal)(const QString&)) const
{
    if (action != raAdd)
        return true;
    if (ListEmpty())
        return false;
    const QString why = refusal(ListText(keyField));
    if (why.isEmpty())
        return true;
    Msg::Warn(why, QStringLiteral("提示"));
    return false;
}

void TZqDezuSfApp::BzsgSq(TFormRunAction action)
{
    if (!StepMayStart(action, QStringLiteral("YHGL_ID"), &SqRefusal))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_BzsgSq>(ZqQuery(), action, QStringLiteral("报装施工申请"),
                                                       ZqQuery(), QStringLiteral("0"));
}

void TZqDezuSfApp::BzsgCb(TFormRunAction action)
{
    if (!StepMayStart(action, QStringLiteral("SGGL_ID"), &CbRefusal))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_BzsgCb>(ZqQuery(), action, QStringLiteral("报装施工催办"),
                                                       ZqQuery(), QStringLiteral("0"));
}

void TZqDezuSfApp::BzsgYs(TFormRunAction action)
{
    if (!StepMayStart(action, QStringLiteral("SGGL_ID"), &YsRefusal))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_BzsgYs>(ZqQuery(), action, QStringLiteral("报装施工验收"),
                                                       ZqQuery(), QStringLiteral("0"));
}

void TZqDezuSfApp::UserWhfGl(TFormRunAction action)
{
    // One collection page at a time: a start that arrives while the page is open brings no
    // second page up over it.
    static bool collecting = false;
    if (collecting)
        return;
    const QScopedValueRollback<bool> open(collecting, true);
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_SfNew>(ZqQuery(), action, QStringLiteral("维护费管理"),
                                                      ZqQuery(), QStringLiteral("0"));
}

void TZqDezuSfApp::WhfRjgl(TFormRunAction action)
{
    const QString caption = QStringLiteral("日结管理");
    if (action == raAdd) {
        const QString refusal = TZqRjgl::DateRefusal(QDate::currentDate());
        if (!refusal.isEmpty()) {
            Msg::Warn(refusal, QStringLiteral("提示"));
            return;
        }
    }
    if (action != raDelete) {
        TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Rjgl>(ZqQuery(), action, caption, ZqQuery(),
                                                         QStringLiteral("0"));
        return;
    }
    // The settlement goes with its stamps, so that its records can be settled again.
    TZq_DataEntity_Jb::DeleteYWDataEntity(ZqQuery(), caption,
                                          [](const QVariant& key) { TZqRjgl::Delete(key.toLongLong()); });
}

void TZqDezuSfApp::FpPrnGl(TFormEntityAction action)
{
    if (ListEmpty())
        return;
    const QString caption = QStringLiteral("发票管理");
    if (action == faAdd) {
        const QString refusal =
            ListText(QStringLiteral("KP_FLAG")) == QString::number(int(TInvoicedFlag::Issued))
                ? QStringLiteral("对不起，该收费记录已经开票！")
                : TZqFpgl::IssueRefusal(ListText(QStringLiteral("SFRECORD_ID")).toLongLong());
        if (!refusal.isEmpty()) {
            Msg::Warn(refusal, QStringLiteral("提示"));
            return;
        }
        TEntityManager::CreateEntityManager<TfrmFpPrn>(faAdd, caption, ZqQuery(), nullptr,
                                                       QStringLiteral("0"));
        return;
    }
    if (action != faDelete)
        return;
    // The invoice is voided (its number never issued again) and its fee record's KP_FLAG cleared;
    // a voided one stays as it is.
    const qint64 invoice = ListText(QStringLiteral("FPGL_ID")).toLongLong();
    const QString refusal = TZqFpgl::DeleteRefusal(invoice);
    if (!refusal.isEmpty()) {
        Msg::Warn(refusal, QStringLiteral("提示"));
        return;
    }
    TEntityManager manager;
    manager.SetCaption(caption);
    if (!manager.GetIniParams())
        return;
    DeleteAfterQuestion(manager.DeleteMessage,
                        [invoice] { TZqFpgl::Delete(invoice, CurrentOperatorName()); });
}

void TZqDezuSfApp::DeleteAfterQuestion(const QString& question, const std::function<void()>& remove)
{
    if (Msg::Ask(question, QStringLiteral("提示")) != QMessageBox::Yes)
        return;
    remove();
    ZqQuery()->Close();
    ZqQuery()->Open();
}

void TZqDezuSfApp::WhfDsgl()
{
    RunWhfDsManager();
    // Imported fees of today belong in the day's list.
    if (ZqQuery() && ZqQuery()->Active()) {
        ZqQuery()->Close();
        ZqQuery()->Open();
    }
}
