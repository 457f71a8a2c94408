#pragma once

#include "MessageSeam.h"
#include "TDbError.h"

#include <exception>

// The text an operator is shown for an error: a database error's own message, or why the
// database could not be used (the statement stays in the log).
inline QString ErrorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const TDbError*>(&e))
        return db->ShownText();
    return QString::fromUtf8(e.what());
}

// Runs a slot's work; an error is shown to the operator instead of leaving Qt's event loop.
template <typename F> void GuardedSlot(F&& work, QWidget* parent = nullptr)
{
    try {
        work();
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e), QStringLiteral("错误"), parent);
    }
}
