#pragma once

#include "accounts_export.h"

#include <QString>
#include <QStringList>

// The login remembered on this machine: section "DLOGIN" of Config/OptionList.ini with the
// last operator name ("DUN"), the password in the cipher's stored form ("DPW", empty when
// not remembered) and whether it is remembered ("CFLAG" Y/N).
class ACCOUNTS_EXPORT TRememberedLogin
{
public:
    QString name;
    QString password; // the likeliest of the candidates
    // What "DPW" may stand for, likeliest first: deciphered under the current key string,
    // under the empty one of earlier installations, or kept in clear by one of them. The
    // login box takes the one that opens the operator.
    QStringList candidates;
    bool remember = false;

    // Reads the section. Without "DPW" the candidate is the default login password.
    static TRememberedLogin Read();
    // Writes the section after a successful login under the current key string; the file is
    // readable by its owner only from its first write.
    static bool Write(const QString& name, const QString& password, bool remember);

    static QString FileName();
    // True when the text is a stored form of the cipher under the current key string (it
    // deciphers and enciphers back to itself into printable text).
    static bool IsStoredForm(const QString& text);
    static bool IsStoredFormUnder(const QString& text, const QString& keyString);
};
