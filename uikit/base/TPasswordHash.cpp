/*
 * Hashes passwords as "pbkdf2-sha256$iterations$salt$hash", using a fresh 16-byte salt and a
 * 32-byte PBKDF2-SHA256 result, both in base64. It checks a password against either such a hash or
 * an older stored form. Older forms are recognised by lacking the scheme prefix. They are compared
 * against the password encrypted under each key from TDeploySettings::CipherKeysToTry.
 */
#include "TPasswordHash.h"

#include "GcryptInit.h"
#include "TDeploySettings.h"
#include "TZqEncrypt.h"

#include <gcrypt.h>

#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr unsigned long kIterations = 100000;
// A stored hash asking for more is refused: a crafted row must not hold up every login.
constexpr unsigned long kMaxIterations = 1000000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray pbkdf2(const QString& password, const QByteArray& salt, unsigned long iterations)
{
    EnsureGcrypt();
    const QByteArray pass = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    const gcry_error_t err = gcry_kdf_derive(
        pass.constData(), static_cast<size_t>(pass.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, salt.constData(),
        static_cast<size_t>(salt.size()), iterations, static_cast<size_t>(out.size()), out.data());
    // A derivation error gives an empty array, which Verify never accepts.
    return err ? QByteArray() : out;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    // A length difference alone makes the result false. The loop still runs over the shorter
    // length with no early exit, so timing does not show where bytes differ.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

QString TPasswordHash::Hash(const QString& password)
{
    EnsureGcrypt();
    QByteArray salt(kSaltBytes, '\0');
    gcry_randomize(salt.data(), static_cast<size_t>(salt.size()), GCRY_STRONG_RANDOM);
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(pbkdf2(password, salt, kIterations).toBase64())}
        .join(u'$');
}

bool TPasswordHash::IsHash(const QString& stored)
{
    return stored.startsWith(kScheme + u'$');
}

TPasswordHash::Check TPasswordHash::Verify(const QString& password, const QString& stored)
{
    if (!IsHash(stored)) {
        // Stored forms in the operator table were made under the empty key string.
        bool ok = false;
        // "|| ok" comes last, so every key is compared even after a match.
        for (const QString& key : TDeploySettings::CipherKeysToTry())
            ok = constantTimeEqual(TZqEncrypt::EncryptWithKey(password, key).toLatin1(), stored.toLatin1()) ||
                 ok;
        // Both values carry the match for an older stored form; for a PBKDF2 hash the second stays
        // false.
        return {ok, ok};
    }
    const QStringList parts = stored.split(u'$');
    bool numeric = false;
    const unsigned long iterations = parts.value(1).toULong(&numeric);
    // Anything but exactly four parts with 1 to kMaxIterations rounds gives a default-constructed
    // Check without deriving.
    if (parts.size() != 4 || !numeric || iterations == 0 || iterations > kMaxIterations)
        return {};
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray actual = pbkdf2(password, salt, iterations);
    return {!actual.isEmpty() && constantTimeEqual(actual, expected), false};
}
