/*
 * Sets up libgcrypt once per process, even with racing threads: version check, no secure memory,
 * setup finished.
 */
#include "GcryptInit.h"

#include <gcrypt.h>

#include <mutex>

void EnsureGcrypt()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}
