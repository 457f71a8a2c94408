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
        // The chosen document with its lines.
        TModuleAction::DocumentPrint(
            QStringLiteral("单据打印"), QStringLiteral("领料单 %1　领料日期：%2　申请人：%3"),
            {QStringLiteral("OUT_NO"), QStringLiteral("OUT_DATE"), QStringLiteral("SQR")}),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("AC_EDIT"), QStringLiteral("AC_DEL"), QStringLiteral("AC_SH")},
        QStringLiteral("领料单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockissue"), QStringLiteral("器材领料管理"), ActionList(),
                             TStockDetails::StockOut());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
