/*
 * Finds the deployment INI file, from an environment variable or else under the XDG config folder,
 * and opens it on every call to read one key of its [Deployment] section.
 */
#include "TDeploySettings.h"

#include "TIniFile.h"

#include <QDir>
#include <QStandardPaths>

QString TDeploySettings::FileName()
{
    const QString fromEnv = qEnvironmentVariable("OPSDESK_SETTINGS_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config in the home folder.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/opsdesk/settings.ini");
}

QString TDeploySettings::Value(const QString& key, const QString& def)
{
    const TIniFile ini(FileName());
    return ini.ReadString(QStringLiteral("Deployment"), key, def);
}

QString TDeploySettings::CipherKey()
{
    return Value(QStringLiteral("CipherKey"));
}
