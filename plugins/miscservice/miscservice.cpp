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
        TModuleAction::Pending(QStringLiteral("YX_ADD"), QStringLiteral(" 添加 "),
                               QStringLiteral("优惠申请")),
        // TZqDezuQtyw::YhuiGl(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("YX_EDIT"), QStringLiteral("修改"), QStringLiteral("优惠申请")),
        // TZqDezuQtyw::YhuiGl(raDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("YX_DEL"), QStringLiteral(" 删除 "),
                               QStringLiteral("优惠申请")),
        // TZqDezuQtyw::YskGl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("YSK_ADD"), QStringLiteral(" 添加 "),
                               QStringLiteral("预收款管理")),
        // TZqDezuQtyw::YskGl(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("YSK_EDIT"), QStringLiteral("修改"),
                               QStringLiteral("预收款管理")),
        // TZqDezuQtyw::YskGl(raDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("YSK_DEL"), QStringLiteral(" 删除 "),
                               QStringLiteral("预收款管理")),
        // TZqDezuQtyw::TzfGl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("TZF_ADD"), QStringLiteral(" 添加 "),
                               QStringLiteral("特种费管理")),
        // TZqDezuQtyw::TzfGl(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("TZF_EDIT"), QStringLiteral("修改"),
                               QStringLiteral("特种费管理")),
        // TZqDezuQtyw::TzfGl(raDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("TZF_DEL"), QStringLiteral(" 删除 "),
                               QStringLiteral("特种费管理")),
        // TZqDezuQtyw::WlxcGl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("WL_ADD"), QStringLiteral(" 添加 "),
                               QStringLiteral("网络巡检管理")),
        // TZqDezuQtyw::WlxcGl(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("WL_EDIT"), QStringLiteral("修改"),
                               QStringLiteral("网络巡检管理")),
        // TZqDezuQtyw::WlxcGl(raDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("WL_DEL"), QStringLiteral(" 删除 "),
                               QStringLiteral("网络巡检管理")),
        // TZqDezuQtyw::TkGl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("TK_ADD"), QStringLiteral(" 添加 "),
                               QStringLiteral("退款管理")),
        // TZqDezuQtyw::TkGl(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("TK_EDIT"), QStringLiteral("修改"), QStringLiteral("退款管理")),
        // TZqDezuQtyw::TkGl(raDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("TK_DEL"), QStringLiteral(" 删除 "),
                               QStringLiteral("退款管理")),
        // TZqDezuQtyw::Sh_Tzf: not offered yet
        TModuleAction::Pending(QStringLiteral("TZF_SH"), QStringLiteral("审核"),
                               QStringLiteral("特种费管理")),
        // TZqDezuQtyw::Sh_Tk: not offered yet
        TModuleAction::Pending(QStringLiteral("TK_SH"), QStringLiteral("审核"), QStringLiteral("退款管理")),
        // TZqDezuQtyw::Sh_Yhui: not offered yet
        TModuleAction::Pending(QStringLiteral("YX_SH"), QStringLiteral("审核"), QStringLiteral("优惠申请")),
        // TZqDezuQtyw::Sh_Ysk: not offered yet
        TModuleAction::Pending(QStringLiteral("YSK_SH"), QStringLiteral("审核"),
                               QStringLiteral("预收款管理")),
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
