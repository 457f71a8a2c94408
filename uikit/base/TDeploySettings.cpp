/*
 * Reads and writes the [Deployment] section of a per-user INI file, reopening the file on every
 * call. Missing random keys are made on demand. EnsureRandomValue draws 24 strong random bytes
 * from libgcrypt and stores their base64 text through SetValue. It returns that text only once it
 * is written, so a key that could not be saved is never handed out.
 */
#include "TDeploySettings.h"

#include "GcryptInit.h"
#include "TIniFile.h"
#include "TUtils.h"

#include <gcrypt.h>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDeploy, "opsdesk.deploy")

namespace {

const QString kSection = QStringLiteral("Deployment");
const QString kCipherKey = QStringLiteral("CipherKey");
const QString kSealKey = QStringLiteral("SealKey");
constexpr int kKeyBytes = 24;

} // namespace

QString TDeploySettings::FileName()
{
    // An explicit path in the environment wins; otherwise XDG_CONFIG_HOME is used, then ~/.config.
    const QString fromEnv = qEnvironmentVariable("OPSDESK_SETTINGS_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/opsdesk/settings.ini");
}

QString TDeploySettings::Value(const QString& key, const QString& def)
{
    const TIniFile ini(FileName());
    return ini.ReadString(kSection, key, def);
}

bool TDeploySettings::SetValue(const QString& key, const QString& value)
{
    const QString file = FileName();
    const QString folder = QFileInfo(file).absolutePath();
    // Fails without touching the file when its folder cannot be prepared.
    if (!TUtils::MakeOwnerOnlyFolder(folder)) {
        qCWarning(lcDeploy) << "settings folder not made:" << folder;
        return false;
    }
    TIniFile ini(file);
    ini.SetOwnerOnly(true);
    if (!ini.WriteString(kSection, key, value)) {
        qCWarning(lcDeploy) << "settings not written:" << file << ini.ErrorString();
        return false;
    }
    return true;
}

QString TDeploySettings::CipherKey()
{
    return Value(kCipherKey);
}

bool TDeploySettings::EnsureCipherKey()
{
    return !EnsureRandomValue(kCipherKey).isEmpty();
}

QString TDeploySettings::SealKey()
{
    return EnsureRandomValue(kSealKey);
}

QString TDeploySettings::EnsureRandomValue(const QString& key)
{
    const QString present = Value(key);
    if (!present.isEmpty())
        return present;
    EnsureGcrypt();
    QByteArray bytes(kKeyBytes, '\0');
    gcry_randomize(bytes.data(), static_cast<size_t>(bytes.size()), GCRY_STRONG_RANDOM);
    // 24 bytes give a 32-character base64 string.
    const QString made = QString::fromLatin1(bytes.toBase64());
    return SetValue(key, made) ? made : QString();
}

QStringList TDeploySettings::CipherKeysToTry()
{
    const QString current = CipherKey();
    // The empty key string is always tried, and comes last when a current key exists.
    if (current.isEmpty())
        return {QString()};
    return {current, QString()};
}
