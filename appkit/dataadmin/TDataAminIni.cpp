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

SqlStatement WithMarkerBound(const QString& statement, QChar marker, const QVariant& value)
{
    SqlStatement result;
    const QString quoted = u'\'' + QString(marker) + u'\'';
    qsizetype i = 0;
    while (i < statement.size()) {
        const QChar c = statement.at(i);
        if (c == u'\'' && statement.mid(i, 3) == quoted) {
            // The marker quoted on its own stands for a text value.
            result.Text += u'?';
            result.Params << value;
            i += 3;
        } else if (c == u'\'') {
            // A literal of the statement ('' inside it is a quote) stays as written.
            qsizetype end = i + 1;
            while (end < statement.size()) {
                if (statement.at(end) == u'\'' &&
                    (end + 1 >= statement.size() || statement.at(end + 1) != u'\''))
                    break;
                end += statement.at(end) == u'\'' ? 2 : 1;
            }
            result.Text += statement.mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == marker) {
            result.Text += u'?';
            result.Params << value;
            ++i;
        } else {
            result.Text += c;
            ++i;
        }
    }
    return result;
}

SqlStatement WithRowKey(const QString& statement, const QVariant& value)
{
    return WithMarkerBound(statement, u'$', value);
}

} // namespace TDataAminIni
