#pragma once

#include "MessageSeam.h"
#include "TDbError.h"

#include <exception>

// Runs a slot's work; an error is shown to the operator instead of leaving Qt's event loop.
template <typename F> void GuardedSlot(F&& work)
{
    try {
        work();
    } catch (const TDbError& e) {
        Msg::Error(e.Message());
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()));
    }
}
