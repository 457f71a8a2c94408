#pragma once

#include "TRefusal.h"

#include <QString>

#include <functional>

// The refusal text a business operation raised; empty when it went through.
inline QString RefusalOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const TRefusal& refusal) {
        return refusal.Message();
    }
    return QString();
}
