#include "TDataAminIni.h"

#include "TIniFile.h"
#include "TUtils.h"

namespace TDataAminIni {

QString FileName()
{
    return TUtils::ResolvePath(QStringLiteral("Sys/DataAmin.ini"));
}

QStringList NumberedStatements(const QString& fileName, const QString& section)
{
    const TIniFile ini(fileName);
    const int count = int(ini.ReadSection(section).size());
    QStringList statements;
    for (int k = 1; k <= count; ++k)
        statements << ini.ReadString(section, QString::number(k));
    return statements;
}

SqlStatement WithRowKey(const QString& statement, const QVariant& value)
{
    SqlStatement result;
    QString sql = statement;
    sql.replace(QStringLiteral("'$'"), QStringLiteral("$"));
    for (const QChar c : std::as_const(sql)) {
        if (c == u'$') {
            result.Text += u'?';
            result.Params << value;
        } else {
            result.Text += c;
        }
    }
    return result;
}

} // namespace TDataAminIni
