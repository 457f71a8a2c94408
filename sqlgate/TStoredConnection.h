#pragma once

#include "sqlgate_export.h"

#include <QString>

// The connection string kept enciphered in Config/App.ini, section "数据库连接": the key
// "CurConnection" names the key that holds the active string.
class SQLGATE_EXPORT TStoredConnection
{
public:
    TStoredConnection() = delete;

    static QString IniFile();
    // The deciphered active string; empty when the file, the key or the value is missing.
    static QString Load();
    // Enciphers and stores `plainText` under `keyName`, makes it the active one and keeps
    // the file readable by its owner only.
    static bool Store(const QString& keyName, const QString& plainText);
};
