#pragma once

#include "uikitbase_export.h"

#include <QString>

// The one verifier of operator passwords: the login, the password change and the screen
// lock all compare through it. New passwords are stored as a salted PBKDF2-SHA256 hash
// with a scheme prefix; a password stored by earlier installations in the cipher's stored
// form still verifies, and the caller is told to replace it by a hash.
class UIKITBASE_EXPORT TPasswordHash
{
public:
    TPasswordHash() = delete;

    struct Check
    {
        bool ok = false;
        bool needsRehash = false; // verified against a legacy stored form
    };

    static QString Hash(const QString& password);
    static Check Verify(const QString& password, const QString& stored);
    static bool IsHash(const QString& stored);
};
