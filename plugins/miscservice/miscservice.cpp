// Plug-in "其他业务管理": other business: discounts, prepayments, special fees, network inspections, refunds.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuApp.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuQtyw::YhuiGl(raAdd): not offered yet
        {QStringLiteral("YX_ADD"), QStringLiteral("优惠申请"), QStringLiteral(" 添加 "), QString(), true, {}},
        // TZqDezuQtyw::YhuiGl(raEdit): not offered yet
        {QStringLiteral("YX_EDIT"), QStringLiteral("优惠申请"), QStringLiteral("修改"), QString(), true, {}},
        // TZqDezuQtyw::YhuiGl(raDelete): not offered yet
        {QStringLiteral("YX_DEL"), QStringLiteral("优惠申请"), QStringLiteral(" 删除 "), QString(), true, {}},
        // TZqDezuQtyw::YskGl(raAdd): not offered yet
        {QStringLiteral("YSK_ADD"),
         QStringLiteral("预收款管理"),
         QStringLiteral(" 添加 "),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::YskGl(raEdit): not offered yet
        {QStringLiteral("YSK_EDIT"),
         QStringLiteral("预收款管理"),
         QStringLiteral("修改"),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::YskGl(raDelete): not offered yet
        {QStringLiteral("YSK_DEL"),
         QStringLiteral("预收款管理"),
         QStringLiteral(" 删除 "),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::TzfGl(raAdd): not offered yet
        {QStringLiteral("TZF_ADD"),
         QStringLiteral("特种费管理"),
         QStringLiteral(" 添加 "),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::TzfGl(raEdit): not offered yet
        {QStringLiteral("TZF_EDIT"),
         QStringLiteral("特种费管理"),
         QStringLiteral("修改"),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::TzfGl(raDelete): not offered yet
        {QStringLiteral("TZF_DEL"),
         QStringLiteral("特种费管理"),
         QStringLiteral(" 删除 "),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::WlxcGl(raAdd): not offered yet
        {QStringLiteral("WL_ADD"),
         QStringLiteral("网络巡检管理"),
         QStringLiteral(" 添加 "),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::WlxcGl(raEdit): not offered yet
        {QStringLiteral("WL_EDIT"),
         QStringLiteral("网络巡检管理"),
         QStringLiteral("修改"),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::WlxcGl(raDelete): not offered yet
        {QStringLiteral("WL_DEL"),
         QStringLiteral("网络巡检管理"),
         QStringLiteral(" 删除 "),
         QString(),
         true,
         {}},
        // TZqDezuQtyw::TkGl(raAdd): not offered yet
        {QStringLiteral("TK_ADD"), QStringLiteral("退款管理"), QStringLiteral(" 添加 "), QString(), true, {}},
        // TZqDezuQtyw::TkGl(raEdit): not offered yet
        {QStringLiteral("TK_EDIT"), QStringLiteral("退款管理"), QStringLiteral("修改"), QString(), true, {}},
        // TZqDezuQtyw::TkGl(raDelete): not offered yet
        {QStringLiteral("TK_DEL"), QStringLiteral("退款管理"), QStringLiteral(" 删除 "), QString(), true, {}},
        // TZqDezuQtyw::Sh_Tzf: not offered yet
        {QStringLiteral("TZF_SH"), QStringLiteral("特种费管理"), QStringLiteral("审核"), QString(), true, {}},
        // TZqDezuQtyw::Sh_Tk: not offered yet
        {QStringLiteral("TK_SH"), QStringLiteral("退款管理"), QStringLiteral("审核"), QString(), true, {}},
        // TZqDezuQtyw::Sh_Yhui: not offered yet
        {QStringLiteral("YX_SH"), QStringLiteral("优惠申请"), QStringLiteral("审核"), QString(), true, {}},
        // TZqDezuQtyw::Sh_Ysk: not offered yet
        {QStringLiteral("YSK_SH"), QStringLiteral("预收款管理"), QStringLiteral("审核"), QString(), true, {}},
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) {
             // A discount application names its subscriber in its own column.
             const bool discount = f.Hint() == QStringLiteral("优惠申请");
             ModuleComponent<TZqDezuApp>(f).ShowXxzl(
                 f.CurrentText(discount ? QStringLiteral("YHID_YHUIGL") : QStringLiteral("YHGL_ID")));
         }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_QTYWPlugin"), QStringLiteral("其他业务管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
