/*
 * Reads and writes the enciphered connection string kept in the program's ini file. Load follows
 * the active-key entry to the stored value and deciphers it. It accepts a decipherment only when
 * the text parses as a known connection kind. Store enciphers a string under the current key and
 * names it the active one. RewriteUnderCurrentKey ties the two together, storing again a string
 * that only deciphered under an earlier key.
 */
#include "TStoredConnection.h"

#include "TConfigProblems.h"
#include "TConnectionString.h"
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

QString TStoredConnection::FileProblem()
{
    const TIniFile ini(IniFile());
    if (!ini.IsReadable())
        return TConfigProblems::Describe(ini.FileName(), false);
    if (ini.IsDamaged())
        return TConfigProblems::Describe(ini.FileName(), true, ini.Damage());
    return QString();
}

QString TStoredConnection::Load(bool* underOldKey)
{
    // Cleared first, so a caller's flag is false on every early return for a missing key or value.
    if (underOldKey)
        *underOldKey = false;
    const TIniFile ini(IniFile());
    const QString keyName = ini.ReadString(kSection, QStringLiteral("CurConnection"));
    if (keyName.isEmpty())
        return QString();
    const QString stored = ini.ReadString(kSection, keyName);
    if (stored.isEmpty())
        return QString();
    // The predicate tells DecryptStored which decipherment is right: empty text or text of unknown
    // kind is refused, so a wrong key's output is not taken for a connection string.
    const QString plain = TZqEncrypt::DecryptStored(
        stored,
        [](const QString& text) {
            const auto kind = TConnectionString::KindOf(text);
            return kind != TConnectionString::Empty && kind != TConnectionString::UnknownKind;
        },
        underOldKey);
    // Noise when nothing reads: the connection then fails and the dialog is offered.
    return plain.isEmpty() ? TZqEncrypt().Decrypt(stored) : plain;
}

bool TStoredConnection::RewriteUnderCurrentKey()
{
    bool underOldKey = false;
    const QString plain = Load(&underOldKey);
    if (!underOldKey)
        return true;
    // Load does not return the active key name, so it is read from the file again.
    return Store(TIniFile(IniFile()).ReadString(kSection, QStringLiteral("CurConnection")), plain);
}

bool TStoredConnection::Store(const QString& keyName, const QString& plainText)
{
    const QString file = IniFile();
    TIniFile ini(file);
    // Auto-save is off so both writes reach the file in the one UpdateFile whose result is
    // returned.
    ini.SetAutoSave(false);
    ini.SetOwnerOnly(true);
    ini.WriteString(kSection, QStringLiteral("CurConnection"), keyName);
    ini.WriteString(kSection, keyName, TZqEncrypt().Encrypt(plainText));
    return ini.UpdateFile();
}
