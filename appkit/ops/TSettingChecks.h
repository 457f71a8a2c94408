#pragma once

#include "appkitops_export.h"

#include <QString>

// The values a setting can take, checked by its kind before it is stored: a value that
// cannot work is refused (TRefusal) instead of being read later as something else.
class APPKITOPS_EXPORT TSettingChecks
{
public:
    TSettingChecks() = delete;

    static constexpr int kLongestLockMinutes = 1440;

    // A public flag's value: the screen-lock minutes are a whole number from 0 (no lock) to
    // kLongestLockMinutes, an on/off option is "1" or "0", and every value fits its column.
    static void CheckFlagValue(const QString& group, const QString& flag, const QString& value);
    // A numbering date pattern: year yyyy or yy, month mm, day dd, with - / . _ between them.
    static void CheckDateFormat(const QString& pattern);
};
