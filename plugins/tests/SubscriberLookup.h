#pragma once

#include "TDBAction.h"
#include "TestSql.h"
#include "UserEvents.h"

#include <QDialog>
#include <QTest>

#include <functional>

// The active subscriber a front desk's road serves: U900 孙七 of the first area.
inline void AddActiveSubscriber(TDBAction& db)
{
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral(
        "insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,BZDZ,BZCS,YXCS,QYID_YHGL,STATE,YE) "
        "values (900,'U900','孙七','一般户','南街9号',1,1,1,1,0)")));
}

// A dialog handler: in the subscriber lookup titled `lookup` it clicks U900 and chooses it;
// any other dialog runs `steps`.
inline std::function<int(QDialog*)> PickingSubscriber(const QString& lookup,
                                                      const std::function<void(UserEvents&)>& steps)
{
    return UserEvents::Handler([lookup, steps](UserEvents& ui) {
        if (ui.Title() != lookup) {
            steps(ui);
            return;
        }
        QVERIFY2(ui.ClickRow(QStringLiteral("dbgMain"), QStringLiteral("U900")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    });
}
