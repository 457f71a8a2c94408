#pragma once

#include "MessageSeam.h"
#include "TZqModuleFrame.h"

#include <functional>

// The edit and delete guard of the lists whose rows end in a confirmed state (the stored number
// of `confirmed`): an empty list does nothing, a confirmed row is refused with `refusal`, any
// other row goes to `call`.
template <typename State>
void UnlessConfirmed(TZqModuleFrame& frame, State confirmed, const QString& refusal,
                     const std::function<void()>& call)
{
    if (frame.ListEmpty())
        return;
    if (frame.CurrentText(QStringLiteral("state")).trimmed() == QString::number(int(confirmed))) {
        Msg::Warn(refusal, QStringLiteral("提示"));
        return;
    }
    call();
}
