#pragma once

#include "uikitbase_export.h"

#include <QObject>
#include <QString>

#include <functional>

// The reversible text cipher of stored secrets (connection string, remembered login,
// passwords of earlier installations): SHA-1 of the key string gives a CAST-128 key,
// CFB-8 from the enciphered zero block, Base64 text. Works on the GB18030 bytes of the
// text so that stored forms written by earlier installations read back unchanged.
class UIKITBASE_EXPORT TZqEncrypt : public QObject
{
    Q_OBJECT
public:
    explicit TZqEncrypt(QObject* parent = nullptr);

    QString Encrypt(const QString& s) const;
    QString Decrypt(const QString& s) const;
    QString GetEncryptResult(const QString& s) const { return Encrypt(s); }
    QString GetResultEncrypt(const QString& s) const { return Decrypt(s); }

    // The same operations with an explicit key string instead of the deployment setting.
    static QString EncryptWithKey(const QString& s, const QString& keyString);
    static QString DecryptWithKey(const QString& s, const QString& keyString);

    // Deciphers a stored form under the current key string or, failing that, under one an
    // earlier installation used; `plausible` tells a real plain text from noise. Empty
    // when no key gives a plausible text. `underOldKey` tells that the stored form should
    // be written again under the current key.
    static QString DecryptStored(const QString& s, const std::function<bool(const QString&)>& plausible,
                                 bool* underOldKey = nullptr);
};
