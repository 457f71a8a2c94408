#pragma once

#include "uikitbase_export.h"

// Initialises libgcrypt once per process before its first use.
UIKITBASE_EXPORT void EnsureGcrypt();
