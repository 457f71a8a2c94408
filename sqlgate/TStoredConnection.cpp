#include "TStoredConnection.h"

#include "TIniFile.h"
#include "TUtils.h"
#include "TZqEncrypt.h"

#include <QFile>

namespace {

const QString kSection = QStringLiteral("数据库连接");

} // namespace

QString TStoredConnection::IniFile()
{
    return TUtils::ResolvePath(QStringLiteral("Config/App.ini"));
}

QString TStoredConnection::Load()
{
    const TIniFile ini(IniFile());
    const QString keyName = ini.ReadString(kSection, QStringLiteral("CurConnection"));
    if (keyName.isEmpty())
        return QString();
    const QString stored = ini.ReadString(kSection, keyName);
    if (stored.isEmpty())
        return QString();
    return TZqEncrypt().Decrypt(stored);
}

bool TStoredConnection::Store(const QString& keyName, const QString& plainText)
{
    const QString file = IniFile();
    TIniFile ini(file);
    ini.SetAutoSave(false);
    ini.WriteString(kSection, QStringLiteral("CurConnection"), keyName);
    ini.WriteString(kSection, keyName, TZqEncrypt().Encrypt(plainText));
    const bool ok = ini.UpdateFile();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}
