#include "TRememberedLogin.h"

#include "TIniFile.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqEncrypt.h"

#include <QFile>

namespace {

const QString kSection = QStringLiteral("DLOGIN");

} // namespace

QString TRememberedLogin::FileName()
{
    return TUtils::ResolvePath(QStringLiteral("Config\\OptionList.ini"));
}

bool TRememberedLogin::IsStoredForm(const QString& text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return false;
    const TZqEncrypt cipher;
    const QString clear = cipher.Decrypt(text);
    if (clear.isEmpty() || cipher.Encrypt(clear) != text)
        return false;
    for (const QChar c : clear) {
        if (!c.isPrint() || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

TRememberedLogin TRememberedLogin::Read()
{
    const TIniFile ini(FileName());
    TRememberedLogin login;
    login.name = ini.ReadString(kSection, QStringLiteral("DUN"));
    if (!ini.ValueExists(kSection, QStringLiteral("DPW"))) {
        login.password = TZqCzy::DefaultLoginPassword();
    } else {
        const QString stored = ini.ReadString(kSection, QStringLiteral("DPW"));
        login.password = IsStoredForm(stored) ? TZqEncrypt().Decrypt(stored) : stored;
    }
    login.remember = ini.ReadString(kSection, QStringLiteral("CFLAG"), QStringLiteral("N")) == u'Y';
    return login;
}

bool TRememberedLogin::Write(const QString& name, const QString& password, bool remember)
{
    TIniFile ini(FileName());
    ini.SetAutoSave(false);
    ini.WriteString(kSection, QStringLiteral("DUN"), name);
    ini.WriteString(kSection, QStringLiteral("DPW"), remember ? TZqEncrypt().Encrypt(password) : QString());
    ini.WriteString(kSection, QStringLiteral("CFLAG"), remember ? QStringLiteral("Y") : QStringLiteral("N"));
    const bool saved = ini.UpdateFile();
    QFile::setPermissions(ini.FileName(), QFile::ReadOwner | QFile::WriteOwner);
    return saved;
}
