#pragma once

#include "uikitbase_export.h"

#include <QString>
#include <QStringList>

// Settings of one installation that must not live in the program folder: the cipher's
// key string and the passwords that used to be built into the program.
// They are read from the INI file named by OPSDESK_SETTINGS_FILE, or else from
// $XDG_CONFIG_HOME/opsdesk/settings.ini (~/.config/opsdesk/settings.ini), section [Deployment].
class UIKITBASE_EXPORT TDeploySettings
{
public:
    TDeploySettings() = delete;

    static QString FileName();
    // Value of `key`, or `def` when the file or the key is missing.
    static QString Value(const QString& key, const QString& def = QString());
    // Writes a key; the file and a folder made for it are readable by their owner only.
    static bool SetValue(const QString& key, const QString& value);

    // The cipher's key string; empty until EnsureCipherKey has made one.
    static QString CipherKey();
    // Gives the installation a random key string when it has none yet; false when the
    // settings file cannot be written (the empty key string then stays in use).
    static bool EnsureCipherKey();
    // Key strings under which a stored form may have been written, current first: the
    // stored forms of earlier installations were all made with the empty key string.
    static QStringList CipherKeysToTry();

    // The key of the seals' digests in office documents, made at random the first time it is
    // asked for; empty when the settings file cannot be written.
    static QString SealKey();

private:
    // The key's value, made at random and written when there is none yet.
    static QString EnsureRandomValue(const QString& key);
};
