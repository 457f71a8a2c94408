#pragma once

#include "uikit_export.h"

#include <QObject>
#include <QString>

// The reversible text cipher of stored secrets (connection string, remembered login,
// passwords of earlier installations): SHA-1 of the key string gives a CAST-128 key,
// CFB-8 from the enciphered zero block, Base64 text. Works on the GB18030 bytes of the
// text so that stored forms written by earlier installations read back unchanged.
class UIKIT_EXPORT TZqEncrypt : public QObject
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
};
