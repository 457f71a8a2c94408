#pragma once

#include "accounts_export.h"

#include <QString>

// The login remembered on this machine: section "DLOGIN" of Config/OptionList.ini with the
// last operator name ("DUN"), the password in the cipher's stored form ("DPW", empty when
// not remembered) and whether it is remembered ("CFLAG" Y/N).
class ACCOUNTS_EXPORT TRememberedLogin
{
public:
    QString name;
    QString password; // as typed, deciphered from the file
    bool remember = false;

    // Reads the section. Without "DPW" the password is the default login password; a "DPW"
    // that an earlier installation kept in clear is taken as it stands.
    static TRememberedLogin Read();
    // Writes the section after a successful login; the file is left readable by its owner only.
    static bool Write(const QString& name, const QString& password, bool remember);

    static QString FileName();
    // True when the text is a stored form of the cipher (it deciphers and enciphers back to itself
    // into printable text).
    static bool IsStoredForm(const QString& text);
};
