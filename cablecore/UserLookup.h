#pragma once

#include "DataSet.h"
#include "MessageSeam.h"

#include <QLineEdit>

#include <functional>

// Enter in a subscriber number box: reads the subscriber of the number typed (in any state)
// into `user`; `shown` then shows what was read. False after the message when the box is empty
// or no subscriber has the number, with the focus back in the box.
inline bool ReadUserOfNumber(QLineEdit* number, DataSet* user, QWidget* dialog,
                             const std::function<void()>& shown)
{
    const QString hint = QStringLiteral("提示");
    const QString text = number->text().trimmed();
    if (text.isEmpty()) {
        Msg::Warn(QStringLiteral("请输入用户编号！"), hint, dialog);
        number->setFocus();
        return false;
    }
    // The view carries the maintenance fee's valid-until date the panels show.
    user->SetSQL(QStringLiteral("select * from V_DEZU_YW_YHGL where YH_NO=?"), {text});
    user->Open();
    shown();
    if (!user->IsEmpty())
        return true;
    Msg::Warn(QStringLiteral("不存在该用户编号，请重新输入！"), hint, dialog);
    number->setFocus();
    return false;
}
