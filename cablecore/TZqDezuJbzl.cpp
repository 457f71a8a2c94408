#include "TZqDezuJbzl.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TCategoryOps.h"
#include "TfrmAreaTree.h"
#include "TfrmYulb_Add.h"

TZqDezuJbzl::TZqDezuJbzl(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuJbzl::~TZqDezuJbzl() = default;

QString TZqDezuJbzl::DeleteRefusal(qint64 yhlbId, const QString& yhlb)
{
    return TCategoryOps::DeleteRefusal(yhlbId, yhlb);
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
