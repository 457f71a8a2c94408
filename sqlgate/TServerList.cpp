/*
 * Gathers SQL Server names from FreeTDS and ODBC configuration files with a small INI reader.
 * Servers picks the files from the environment or the usual places; FromFiles reads each into
 * sections, taking FreeTDS section names first and then the server each ODBC data source names,
 * each name once.
 */
#include "TServerList.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>

namespace {

struct Section
{
    QString name;
    QList<QPair<QString, QString>> values; // key lower-cased
};

// The sections of an INI-like file: "[name]", "key = value", comments after ";" or "#".
QList<Section> readSections(const QString& fileName)
{
    QList<Section> sections;
    QFile file(fileName);
    // A missing or unreadable file gives no sections rather than an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        // A line is skipped as a comment only when it begins with ';' or '#'.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
        } else if (!sections.isEmpty() && line.contains(u'=')) {
            const qsizetype eq = line.indexOf(u'=');
            sections.last().values.append({line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed()});
        }
    }
    return sections;
}

// The first value of a key wins; keys must be asked for in lower case.
QString valueOf(const Section& section, const QString& key)
{
    for (const auto& [k, v] : section.values) {
        if (k == key)
            return v;
    }
    return {};
}

void addOnce(QStringList& list, const QString& name)
{
    // Names compare without case, so "DB1" after "db1" is dropped; empty names are never added.
    if (!name.isEmpty() && !list.contains(name, Qt::CaseInsensitive))
        list.append(name);
}

} // namespace

QStringList TServerList::Servers()
{
    const QString home = QDir::homePath();
    QStringList freetds;
    if (qEnvironmentVariableIsSet("FREETDSCONF"))
        freetds << qEnvironmentVariable("FREETDSCONF");
    else
        freetds << home + QStringLiteral("/.freetds.conf") << QStringLiteral("/etc/freetds/freetds.conf");
    const QString userOdbc = qEnvironmentVariableIsSet("ODBCINI") ? qEnvironmentVariable("ODBCINI")
                                                                  : home + QStringLiteral("/.odbc.ini");
    const QString systemFolder =
        qEnvironmentVariableIsSet("ODBCSYSINI") ? qEnvironmentVariable("ODBCSYSINI") : QStringLiteral("/etc");
    return FromFiles(freetds, {userOdbc, systemFolder + QStringLiteral("/odbc.ini")});
}

QStringList TServerList::FromFiles(const QStringList& freetdsFiles, const QStringList& odbcFiles)
{
    QStringList servers;
    for (const QString& file : freetdsFiles) {
        for (const Section& section : readSections(file)) {
            if (section.name.compare(QLatin1String("global"), Qt::CaseInsensitive) != 0)
                addOnce(servers, section.name);
        }
    }
    for (const QString& file : odbcFiles) {
        for (const Section& section : readSections(file)) {
            // These two sections hold the list of data sources and general settings, not a data
            // source.
            if (section.name.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) == 0 ||
                section.name.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
                continue;
            // The connection names the server as SERVER=, which FreeTDS looks up in its own
            // configuration first: a data source's server name serves, or its host and port.
            QString server = valueOf(section, QStringLiteral("servername"));
            if (server.isEmpty()) {
                server = valueOf(section, QStringLiteral("server"));
                const QString port = valueOf(section, QStringLiteral("port"));
                // Example: Server = db1 with Port = 1433 gives "db1,1433"; a Servername, when
                // given, is taken without any port.
                if (!server.isEmpty() && !port.isEmpty())
                    server += u',' + port;
            }
            addOnce(servers, server);
        }
    }
    return servers;
}
