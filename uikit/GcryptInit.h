#pragma once

#include "uikit_export.h"

// Initialises libgcrypt once per process before its first use.
UIKIT_EXPORT void EnsureGcrypt();
