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
    // What is wrong with the file itself (damaged or unreadable), as the operator is told;
    // empty when it reads soundly or is missing.
    static QString FileProblem();
    // The deciphered active string; empty when the file, the key or the value is missing.
    // A string stored under the cipher's earlier (empty) key string still reads.
    static QString Load(bool* underOldKey = nullptr);
    // Writes the active string again under the current key string when it was stored under
    // an earlier one; true when nothing needed doing or the write succeeded.
    static bool RewriteUnderCurrentKey();
    // Enciphers and stores `plainText` under `keyName`, makes it the active one and keeps
    // the file readable by its owner only.
    static bool Store(const QString& keyName, const QString& plainText);
};
