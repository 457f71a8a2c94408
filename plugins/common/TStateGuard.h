#pragma once

#include "MessageSeam.h"
#include "TZqModuleFrame.h"

#include <functional>

// The edit and delete guard of the lists whose rows are confirmed by state 1: an empty list does
// nothing, a confirmed row is refused with `refusal`, any other row goes to `call`.
inline void UnlessConfirmed(TZqModuleFrame& frame, const QString& refusal, const std::function<void()>& call)
{
    if (frame.ListEmpty())
        return;
    if (frame.CurrentText(QStringLiteral("state")) == QStringLiteral("1")) {
        Msg::Warn(refusal, QStringLiteral("提示"));
        return;
    }
    call();
}
