/*
 * Computes and checks the keyed digests of seals. The message is the document's DigestContent
 * followed by the seal's name, unit, author and time, and it is keyed by the seal key from the
 * deployment settings. Compute is used when stamping. Verify recomputes each seal's digest against
 * the current content and compares it with the stored one, and Report turns the results into the
 * operator's message.
 */
#include "TSealDigest.h"

#include "GcryptInit.h"
#include "TDeploySettings.h"
#include "TZqOfficeDocument.h"

#include <gcrypt.h>

namespace {

// HMAC-SHA256 from libgcrypt, the project's cryptographic library.
QByteArray hmacSha256(const QByteArray& key, const QByteArray& message)
{
    EnsureGcrypt();
    gcry_md_hd_t handle = nullptr;
    // Any libgcrypt failure gives an empty digest, which sameDigest never accepts.
    if (gcry_md_open(&handle, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC) != 0)
        return {};
    QByteArray digest;
    if (gcry_md_setkey(handle, key.constData(), size_t(key.size())) == 0) {
        gcry_md_write(handle, message.constData(), size_t(message.size()));
        const unsigned char* out = gcry_md_read(handle, GCRY_MD_SHA256);
        digest = QByteArray(reinterpret_cast<const char*>(out), int(gcry_md_get_algo_dlen(GCRY_MD_SHA256)));
    }
    gcry_md_close(handle);
    return digest;
}

QByteArray sealKey()
{
    return TDeploySettings::SealKey().toUtf8();
}

// The content is the same for every seal of a document: seals are left out of it.
QByteArray digest(const QByteArray& key, const QByteArray& content, const TOfficeSeal& seal)
{
    if (key.isEmpty())
        return {};
    // The separator keeps fields from running together: name "ab" with unit "c" and name "a" with
    // unit "bc" give different messages.
    const char sep = '\x1f';
    QByteArray message = content;
    for (const QString& part : {seal.name, seal.unit, seal.author, seal.time})
        message += sep + part.toUtf8();
    return hmacSha256(key, message);
}

// Constant-time comparison of two digests.
bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    // Different lengths fail at once, and so does an empty digest, so a seal stamped without a key
    // never verifies.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    // Every byte is compared wherever the first difference lies, so the time taken does not depend
    // on its position.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QByteArray TSealDigest::Compute(const TZqOfficeDocument& document, const TOfficeSeal& seal)
{
    return digest(sealKey(), document.DigestContent(), seal);
}

QList<TSealDigest::Check> TSealDigest::Verify(const TZqOfficeDocument& document)
{
    const QList<int> ids = document.SealsInText();
    if (ids.isEmpty())
        return {};
    // The key and the content are taken once for all the seals.
    const QByteArray key = sealKey();
    const QByteArray content = document.DigestContent();
    QList<Check> checks;
    for (int id : ids) {
        const TOfficeSeal& seal = document.Seals[id];
        checks << Check{seal, sameDigest(digest(key, content, seal), seal.digest)};
    }
    return checks;
}

QString TSealDigest::Report(const QList<Check>& checks)
{
    if (checks.isEmpty())
        return QStringLiteral("文档中没有印章。");
    QStringList lines;
    for (const Check& check : checks) {
        lines << QStringLiteral("印章“%1”由 %2 于 %3 加盖：%4")
                     .arg(
                         check.seal.name, check.seal.author, check.seal.time,
                         check.intact
                             ? QStringLiteral("验证通过，文档自加盖后未被修改。")
                             : QStringLiteral(
                                   "验证失败，文档在加盖后已被修改（或印章不是以本系统的印章密钥加盖的）！"));
    }
    return lines.join(QLatin1Char('\n'));
}
