// Plug-in "器材领料管理": materials requisitions.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TStockDetails.h"
#include "TZqDezuGoods.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuGoods& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuGoods>(frame);
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("领料申请开单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutMain(QStringLiteral("添加领料单")); }},
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修改申请单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutMain(QStringLiteral("修改领料单")); }},
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删除申请单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutDel(); }},
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审核申请单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutSh(); }},
        // A document has no subscriber detail to show.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("单据打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockissue"), QStringLiteral("器材领料管理"), Actions(),
                             TStockDetails::StockOut());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
