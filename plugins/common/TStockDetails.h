#pragma once

#include "TZqModuleFrame.h"

// The detail rows of the stock document lists: the lines of the current document head, with
// the columns fixed by the form.
namespace TStockDetails {

inline TGridColumn column(const char* field, const char* title, bool money = false)
{
    TGridColumn c;
    c.fieldName = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.money = money;
    return c;
}

// Stock-out documents (requisitions and other stock-out): the lines with their goods.
inline TModuleDetail StockOut()
{
    return {QStringLiteral("OUT_MAIN_ID"),
            QStringLiteral("select a.*,b.gNo,b.gNAME,b.gModel from DEZU_QC_OUT_DETAIL a,DEZU_QC_GOODS b "
                           "where a.GOODS_ID=b.GOODS_ID and a.OUTMAIN_ID=?"),
            {column("gNo", "编号"), column("gNAME", "名称"), column("gModel", "规格型号"),
             column("OUT_NUM", "数量"), column("OutRemark", "说明")}};
}

// Stock-in documents.
inline TModuleDetail StockIn()
{
    return {QStringLiteral("IN_MAIN_ID"),
            QStringLiteral(
                "select *, round(In_Num*InPrice, 2) as IN_JE from DEZU_QC_IN_DETAIL where INMAIN_ID=?"),
            {column("GoodsNo", "编号"), column("GoodsName", "名称"), column("Depart", "规格型号"),
             column("IN_NUM", "数量"), column("InPrice", "进货单价", true), column("IN_JE", "金额", true),
             column("InRemark", "说明")}};
}

} // namespace TStockDetails
