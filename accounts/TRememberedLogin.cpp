#include "TRememberedLogin.h"

#include "TDeploySettings.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqEncrypt.h"

namespace {

const QString kSection = QStringLiteral("DLOGIN");

} // namespace

QString TRememberedLogin::FileName()
{
    return TUtils::ResolvePath(QStringLiteral("Config\\OptionList.ini"));
}

bool TRememberedLogin::IsStoredForm(const QString& text)
{
    return IsStoredFormUnder(text, TDeploySettings::CipherKey());
}

bool TRememberedLogin::IsStoredFormUnder(const QString& text, const QString& keyString)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return false;
    const QString clear = TZqEncrypt::DecryptWithKey(text, keyString);
    if (clear.isEmpty() || TZqEncrypt::EncryptWithKey(clear, keyString) != text)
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
        login.candidates << TZqCzy::DefaultLoginPassword();
    } else {
        const QString stored = ini.ReadString(kSection, QStringLiteral("DPW"));
        for (const QString& key : TDeploySettings::CipherKeysToTry()) {
            if (IsStoredFormUnder(stored, key))
                login.candidates << TZqEncrypt::DecryptWithKey(stored, key);
        }
        if (!stored.isEmpty())
            login.candidates << stored;
    }
    login.candidates.removeDuplicates();
    login.password = login.candidates.value(0);
    login.remember = ini.ReadString(kSection, QStringLiteral("CFLAG"), QStringLiteral("N")) == u'Y';
    return login;
}

bool TRememberedLogin::Write(const QString& name, const QString& password, bool remember)
{
    TIniFile ini(FileName());
    ini.SetAutoSave(false);
    ini.SetOwnerOnly(true);
    ini.WriteString(kSection, QStringLiteral("DUN"), name);
    ini.WriteString(kSection, QStringLiteral("DPW"), remember ? TZqEncrypt().Encrypt(password) : QString());
    ini.WriteString(kSection, QStringLiteral("CFLAG"), remember ? QStringLiteral("Y") : QStringLiteral("N"));
    return ini.UpdateFile();
}
