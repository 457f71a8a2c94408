#include "TMaterialsOps.h"

#include "CableDb.h"

namespace TMaterialsOps {

QString GoodsCodeRefusal(const QString& code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return QString();
    const int same =
        CableDb().Scalar(QStringLiteral("select count(*) from DEZU_QC_GOODS where gNo=?"), {text}).toInt();
    return same <= 1 ? QString()
                     : QStringLiteral("对不起，已存在编号为〖") + text + QStringLiteral("〗的器材!");
}

QString SupplierNameRefusal(const QString& name)
{
    const QString text = name.trimmed();
    const int same =
        CableDb().Scalar(QStringLiteral("select count(*) from DEZU_QC_GYS where trim(GYSName)=?"), {text}).toInt();
    return same <= 1 ? QString()
                     : QStringLiteral("对不起，已存在名称为〖") + text + QStringLiteral("〗的供应商!");
}

} // namespace TMaterialsOps
