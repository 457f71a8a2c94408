#include "TZqDezuJbzl.h"

#include "CableDb.h"
#include "DataSet.h"
#include "MessageSeam.h"
#include "TfrmAreaTree.h"
#include "TfrmYulb_Add.h"

TZqDezuJbzl::TZqDezuJbzl(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuJbzl::~TZqDezuJbzl() = default;

QString TZqDezuJbzl::DeleteRefusal(qint64 yhlbId, const QString& yhlb)
{
    TDBAction& db = CableDb();
    if (db.Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where YHLB=?"), {yhlb.trimmed()})
            .toLongLong() > 0)
        return QStringLiteral("已有用户属于用户类别〖%1〗，不能删除！").arg(yhlb.trimmed());
    if (db.Scalar(QStringLiteral("select count(*) from DEZU_JB_YWSFFZGL where YHLBID_FZ=?"), {yhlbId})
            .toLongLong() > 0)
        return QStringLiteral("用户类别〖%1〗已设有收费标准，不能删除！").arg(yhlb.trimmed());
    return QString();
}

void TZqDezuJbzl::Jbzl_Yhlb(TFormRunAction action)
{
    DataSet* list = ZqQuery();
    if (action == raDelete && list && list->Active() && !list->IsEmpty()) {
        const QString refusal = DeleteRefusal(list->Value(QStringLiteral("YHLBGL_ID")).toLongLong(),
                                              list->Value(QStringLiteral("YHLB")).toString());
        if (!refusal.isEmpty()) {
            Msg::Warn(refusal, QStringLiteral("提示"));
            return;
        }
    }
    TZq_DataEntity_Jb::CreateYWDataEntity<TfrmYulb_Add>(list, action, QStringLiteral("用户类别管理"), list,
                                                        QStringLiteral("0"));
}

void TZqDezuJbzl::Jbzl_Area()
{
    TfrmAreaTree dialog;
    Msg::Exec(&dialog);
}
