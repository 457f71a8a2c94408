#pragma once

#include "uikit_export.h"

#include <QString>

// Settings of one installation that must not live in the program folder: the cipher's
// key string and the passwords that used to be built into the program.
// They are read from the INI file named by OPSDESK_SETTINGS_FILE, or else from
// $XDG_CONFIG_HOME/opsdesk/settings.ini (~/.config/opsdesk/settings.ini), section [Deployment].
class UIKIT_EXPORT TDeploySettings
{
public:
    TDeploySettings() = delete;

    static QString FileName();
    // Value of `key`, or `def` when the file or the key is missing.
    static QString Value(const QString& key, const QString& def = QString());

    // The cipher's key string; empty by default, under which all existing stored forms were made.
    static QString CipherKey();
};
