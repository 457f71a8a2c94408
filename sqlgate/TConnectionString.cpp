/*
 * Reads, writes and sorts the "key=value;..." connection texts. Parse splits a text into entries,
 * and Value looks through those entries for one key. Quote, used by Build, SqlServer and Embedded,
 * writes values in a form Parse reads back unchanged. KindOf sorts a text by its Provider value.
 * OdbcText takes the ADO values through Value and wraps each one with QuoteOdbc.
 */
#include "TConnectionString.h"

namespace {

// An empty value is never quoted. A value is quoted when it holds ';', '=' or either quote
// character, or when it starts or ends with white space: "a;b" is quoted, "ab" is not.
bool needsQuotes(const QString& value)
{
    if (value.isEmpty())
        return false;
    return value.contains(u';') || value.contains(u'"') || value.contains(u'\'') || value.front().isSpace() ||
           value.back().isSpace() || value.contains(u'=');
}

} // namespace

TConnectionString::Entries TConnectionString::Parse(const QString& text)
{
    Entries entries;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // key up to '='
        const int eq = int(text.indexOf(u'=', i));
        const int semi = int(text.indexOf(u';', i));
        // When the next ';' comes before the next '=', the segment has no '=' and is dropped: in
        // "Foo;A=1", "Foo" is skipped. Once no '=' and no ';' are left, parsing stops.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // an entry without '=' is ignored
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        // The key is trimmed. Before the value, only plain spaces are skipped, not tabs.
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        // In a quoted value a doubled quote stands for one quote, so "a""b" reads as a"b. A quote
        // that is never closed takes the rest of the text.
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // skip to the next separator
            const int next = int(text.indexOf(u';', i));
            // Anything between the closing quote and the next ';' is thrown away: "x" y;B=2 gives
            // x for the first key.
            i = next < 0 ? n : next + 1;
        } else {
            const int next = int(text.indexOf(u';', i));
            value = text.mid(i, (next < 0 ? n : next) - i).trimmed();
            i = next < 0 ? n : next + 1;
        }
        // Entries with an empty key are dropped. Repeated keys stay in order, and Value returns
        // the first match.
        if (!key.isEmpty())
            entries.append({key, value});
    }
    return entries;
}

QString TConnectionString::Value(const QString& text, const QString& key)
{
    for (const auto& entry : Parse(text)) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return QString();
}

// Double quotes are used when the value holds none, else single quotes. A value with both kinds
// gets double quotes with its inner double quotes doubled, so a'b"c becomes "a'b""c", which Parse
// reads back as a'b"c.
QString TConnectionString::Quote(const QString& value)
{
    if (!needsQuotes(value))
        return value;
    if (!value.contains(u'"'))
        return u'"' + value + u'"';
    if (!value.contains(u'\''))
        return u'\'' + value + u'\'';
    QString inner = value;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// Keys are written as they are. Only values pass through Quote, and no ';' is added after the last
// entry.
QString TConnectionString::Build(const Entries& entries)
{
    QStringList parts;
    for (const auto& entry : entries)
        parts << entry.first + u'=' + Quote(entry.second);
    return parts.join(u';');
}

QString TConnectionString::SqlServer(const QString& server, const QString& login, const QString& password,
                                     const QString& catalog)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=") + Quote(login) +
           QStringLiteral(";Password=") + Quote(password) + QStringLiteral(";Initial Catalog=") +
           Quote(catalog) + QStringLiteral(";Data Source=") + Quote(server);
}

QString TConnectionString::Embedded(const QString& file)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + Quote(file);
}

TConnectionString::Kind TConnectionString::KindOf(const QString& text)
{
    // A text of only blanks is Empty. A text with no Provider gives an empty provider, which
    // matches no prefix and so gives UnknownKind.
    if (text.trimmed().isEmpty())
        return Empty;
    const QString provider = Value(text, QStringLiteral("Provider")).trimmed();
    if (provider.startsWith(QStringLiteral("SQLite"), Qt::CaseInsensitive))
        return EmbeddedKind;
    if (provider.startsWith(QStringLiteral("SQLOLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QStringLiteral("SQLNCLI"), Qt::CaseInsensitive) ||
        provider.startsWith(QStringLiteral("MSOLEDBSQL"), Qt::CaseInsensitive))
        return SqlServerKind;
    if (provider.startsWith(QStringLiteral("Microsoft.Jet"), Qt::CaseInsensitive) ||
        provider.startsWith(QStringLiteral("Microsoft.ACE"), Qt::CaseInsensitive))
        return JetKind;
    return UnknownKind;
}

// Every value gets braces, even an empty one ("{}"), and '}' is doubled: a}b becomes {a}}b}.
QString TConnectionString::QuoteOdbc(const QString& value)
{
    QString inner = value;
    inner.replace(u'}', QStringLiteral("}}"));
    return u'{' + inner + u'}';
}

QString TConnectionString::OdbcText(const QString& adoText)
{
    QString server = Value(adoText, QStringLiteral("Data Source"));
    if (server.isEmpty())
        server = Value(adoText, QStringLiteral("Server"));
    QString port;
    // "host,1433" is split at the first comma into SERVER {host} and PORT {1433}.
    const int comma = int(server.indexOf(u','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QString catalog = Value(adoText, QStringLiteral("Initial Catalog"));
    if (catalog.isEmpty())
        catalog = Value(adoText, QStringLiteral("Database"));
    QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=") + QuoteOdbc(server);
    if (!port.isEmpty())
        text += QStringLiteral(";PORT=") + QuoteOdbc(port);
    if (!catalog.isEmpty())
        text += QStringLiteral(";DATABASE=") + QuoteOdbc(catalog);
    // UID and PWD are always written, as {} when the ADO text lacks them. PORT and DATABASE appear
    // only when they have a value.
    text += QStringLiteral(";UID=") + QuoteOdbc(Value(adoText, QStringLiteral("User ID"))) +
            QStringLiteral(";PWD=") + QuoteOdbc(Value(adoText, QStringLiteral("Password"))) +
            QStringLiteral(";TDS_Version=7.3;ClientCharset=UTF-8");
    return text;
}
