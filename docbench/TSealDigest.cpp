#include "TSealDigest.h"

#include "TDeploySettings.h"
#include "TZqOfficeDocument.h"

#include <QMessageAuthenticationCode>

namespace {

QByteArray sealKey()
{
    return TDeploySettings::SealKey().toUtf8();
}

// The content is the same for every seal of a document: seals are left out of it.
QByteArray digest(const QByteArray& key, const QByteArray& content, const TOfficeSeal& seal)
{
    if (key.isEmpty())
        return {};
    const char sep = '\x1f';
    QByteArray message = content;
    for (const QString& part : {seal.name, seal.unit, seal.author, seal.time})
        message += sep + part.toUtf8();
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Constant-time comparison of two digests.
bool sameDigest(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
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
                     .arg(check.seal.name, check.seal.author, check.seal.time,
                          check.intact ? QStringLiteral("验证通过，文档自加盖后未被修改。")
                                       : QStringLiteral("验证失败，文档在加盖后已被修改（或印章不是以本系统的印章密钥加盖的）！"));
    }
    return lines.join(QLatin1Char('\n'));
}
