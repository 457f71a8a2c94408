// Plug-in "器材库存管理": materials goods and inventory.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectGoodsgl(faAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_ADD"), QStringLiteral("添 加")),
        // TZqDezuGoods::ExectGoodsgl(faEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_EDIT"), QStringLiteral("修 改")),
        // TZqDezuGoods::ExectGoodsgl(faDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_DEL"), QStringLiteral("删 除")),
        // TZqDezuGoods::ShowGoodsInOutHis(GOODS_ID): not offered yet
        TModuleAction::Pending(QStringLiteral("Ac_HisYw"), QStringLiteral("历史进出库记录")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("inventory"), QStringLiteral("器材库存管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
