#include "TZqDezuJbzl.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TCategoryOps.h"
#include "TfrmAreaTree.h"
#include "TfrmYulb_Add.h"

TZqDezuJbzl::TZqDezuJbzl(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuJbzl::~TZqDezuJbzl() = default;

void TZqDezuJbzl::Jbzl_Yhlb(TFormRunAction action)
{
    DataSet* list = ZqQuery();
    if (action == raDelete) {
        TZq_DataEntity_Jb::DeleteYWDataEntity(list, QStringLiteral("用户类别管理"), [](const QVariant& key) {
            TCategoryOps::Delete(key.toLongLong());
        });
        return;
    }
    TZq_DataEntity_Jb::CreateYWDataEntity<TfrmYulb_Add>(list, action, QStringLiteral("用户类别管理"), list,
                                                        QStringLiteral("0"));
}

void TZqDezuJbzl::Jbzl_Area()
{
    TfrmAreaTree dialog;
    Msg::Exec(&dialog);
}
