/*
 * Helpers over the administration ini file: its resolved path, the numbered statements of a
 * section, and binding a marker character in a statement as parameters.
 */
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
    // Keys are read as "1" up to the count of keys in the section.
    for (int k = 1; k <= count; ++k)
        statements << ini.ReadString(section, QString::number(k));
    return statements;
}

SqlStatement WithMarkerBound(const QString& statement, QChar marker, const QVariant& value)
{
    SqlStatement result;
    QString sql = statement;
    // A quoted marker loses its quotes first, so where id='$' becomes where id=? with the value
    // bound instead of quoted.
    sql.replace(u'\'' + QString(marker) + u'\'', QString(marker));
    // Each marker gets its own ? and the same value; two markers give two parameters.
    for (const QChar c : std::as_const(sql)) {
        if (c == marker) {
            result.Text += u'?';
            result.Params << value;
        } else {
            result.Text += c;
        }
    }
    return result;
}

SqlStatement WithRowKey(const QString& statement, const QVariant& value)
{
    return WithMarkerBound(statement, u'$', value);
}

} // namespace TDataAminIni
