#pragma once

// Initialises libgcrypt once per process before its first use.
void EnsureGcrypt();
