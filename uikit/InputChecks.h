#pragma once

#include "uikit_export.h"

#include <QString>

// Input checks of the dialogs: each is false when the text passes; otherwise it shows `msg`
// (caption "提示") and returns true, and the caller focuses the control and stops.

// Passes a decimal or scientific number ("12.5", "-3", "1e3").
UIKIT_EXPORT bool IsNotNumber(const QString& s, const QString& msg);
// Passes a date "yyyy-MM-dd", also without leading zeros ("2024-3-5").
UIKIT_EXPORT bool IsNotDate(const QString& s, const QString& msg);
// Passes text with more than blanks.
UIKIT_EXPORT bool IsNullString(const QString& s, const QString& msg);
