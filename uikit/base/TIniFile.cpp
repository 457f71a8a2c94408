/*
 * Keeps an INI file as a list of sections, each holding its lines verbatim, so a rewrite
 * reproduces comments, spacing, header spelling, newline style, byte-order mark and encoding. The
 * constructor loads once, and reads search the in-memory lists. Each change goes through Changed,
 * which rewrites the whole file via UpdateFile when auto-save is on. Loading checks size, picks
 * UTF-8 or GB18030, reports unreadable or damaged text to TConfigProblems and strips what cannot
 * be read. The first rewrite of a damaged file first copies the original aside.
 */
#include "TIniFile.h"

#include "TConfigProblems.h"
#include "TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isHeader(const QString& trimmed)
{
    // "[]" counts as a header with an empty name.
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2;
}

// Text files hold no control characters but line ends and tabs, and decode cleanly.
// Returns the 1-based line of the first damage, 0 when there is none.
int firstDamagedLine(const QString& text)
{
    int line = 1;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Line feeds only count lines. Carriage returns and tabs are allowed, and U+FFFD marks
        // bytes the decoder could not read.
        if (u == u'\n')
            ++line;
        else if ((u < 0x20 && u != u'\t' && u != u'\r') || c == QChar::ReplacementCharacter)
            return line;
    }
    return 0;
}

// A UTF-8 file with a few bad bytes is a damaged UTF-8 file, not a GB18030 one: its
// well-formed multi-byte sequences outnumber the bytes that fit none. GB18030 text
// seldom forms such sequences.
bool mostlyUtf8(const QByteArray& bytes)
{
    qsizetype sequences = 0;
    qsizetype bad = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // The number of continuation bytes the lead byte announces; -1 for a byte that can start
        // nothing, such as a lone continuation byte.
        const int more = b < 0x80             ? 0
                         : (b & 0xE0) == 0xC0 ? 1
                         : (b & 0xF0) == 0xE0 ? 2
                         : (b & 0xF8) == 0xF0 ? 3
                                              : -1;
        // A sequence is whole only if all announced bytes exist and each has the 10xxxxxx form.
        // Otherwise one byte is counted bad and the scan moves on by one. Example: one three-byte
        // character and one stray byte give 1 against 1, so the result is false.
        bool whole = more >= 0 && i + more < bytes.size();
        for (int k = 1; whole && k <= more; ++k)
            whole = (static_cast<unsigned char>(bytes.at(i + k)) & 0xC0) == 0x80;
        if (!whole) {
            ++bad;
            ++i;
            continue;
        }
        if (more > 0)
            ++sequences;
        i += more + 1;
    }
    return sequences > bad;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName)
{
    Load();
}

TIniFile::~TIniFile() = default;

QString TIniFile::DamagedCopyName() const
{
    return m_fileName + QStringLiteral(".damaged");
}

void TIniFile::Load()
{
    m_sections.clear();
    // This headerless section always exists, so lines can be appended to m_sections.last(), and a
    // file with no header still keeps its lines.
    m_sections.append(Section{}); // lines before the first header
    QFile file(m_fileName);
    // A missing file is no problem: the object stays readable and empty, and a write creates the
    // file.
    if (!file.exists())
        return;
    // A device or a pipe has no end to read to.
    const bool regular = QFileInfo(m_fileName).isFile();
    // Only regular files are opened; anything else, or an open failure, is reported as unreadable.
    if (!regular || !file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        m_error = regular ? file.errorString() : QStringLiteral("不是普通文件");
        TConfigProblems::Report(m_fileName, false, m_error);
        return;
    }
    // Bounded by the bytes read: a file beyond the bound is taken as holding nothing, named as
    // damaged, and kept beside it when the program writes the file anew.
    QByteArray bytes;
    // Reads at most kMaxBytes + 1 bytes, since one byte over the limit is enough to tell the file
    // is too large. The lower bound of 1 keeps read asking for a byte when bytesAvailable reports
    // none.
    while (bytes.size() <= kMaxBytes) {
        const QByteArray chunk =
            file.read(qBound<qint64>(1, file.bytesAvailable(), kMaxBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // An oversized file leaves only the empty leading section. m_damage is still set, so a later
    // write first keeps the original beside it.
    if (bytes.size() > kMaxBytes) {
        m_damage = QStringLiteral("文件大于 %1 KB 的上限，没有读取").arg(kMaxBytes / 1024);
        TConfigProblems::Report(m_fileName, true, m_damage);
        return;
    }
    if (bytes.startsWith(kUtf8Bom)) {
        m_bom = true;
        bytes.remove(0, kUtf8Bom.size());
    }
    // The text is read as UTF-8 when it is valid, or when it is broken but mostly UTF-8 by
    // mostlyUtf8; only otherwise as GB18030.
    m_gb18030 = !TextCodec::IsValidUtf8(bytes) && !mostlyUtf8(bytes);
    QString text = m_gb18030 ? TextCodec::FromGb18030(bytes) : QString::fromUtf8(bytes);
    if (const int line = firstDamagedLine(text)) {
        m_damage = QStringLiteral("第%1行有无法识别的字符").arg(line);
        TConfigProblems::Report(m_fileName, true, m_damage);
        // What cannot be read is left out, so that a rewrite gives a sound file.
        text.removeIf([](QChar c) {
            // The same rule as firstDamagedLine, with line feeds kept so the line structure
            // survives.
            const char16_t u = c.unicode();
            return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c == QChar::ReplacementCharacter;
        });
    }
    // One CRLF anywhere makes every rewritten line end in CRLF.
    if (text.contains(QStringLiteral("\r\n")))
        m_newline = QStringLiteral("\r\n");
    m_endsWithNewline = text.isEmpty() || text.endsWith(u'\n');

    // A final line feed leaves an empty last piece, which is dropped here: "a=1\nb=2\n" splits
    // into three pieces and keeps two. Empty text gives one empty piece, also dropped.
    QStringList rawLines = text.split(u'\n');
    if (m_endsWithNewline && !rawLines.isEmpty())
        rawLines.removeLast();
    for (QString raw : rawLines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (isHeader(trimmed)) {
            Section section;
            // "[ Main ]" is named "Main"; the raw header is kept for the rewrite.
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            section.header = raw;
            section.hasHeader = true;
            m_sections.append(section);
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = raw.indexOf(u'=');
        // Comments and lines with no "=" after the first character stay as non-entries. " =x" has
        // its equals sign past position 0 but an empty key, so it is no entry either.
        if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#') && eq > 0) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
            line.isEntry = !line.key.isEmpty();
        }
        m_sections.last().lines.append(line);
    }
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const
{
    for (const Section& section : m_sections) {
        // The leading headerless section never matches, and the first section with the name wins.
        if (section.hasHeader && section.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

TIniFile::Section* TIniFile::FindSection(const QString& name)
{
    // Shares the const search; the pointer stays valid only until m_sections is next changed in
    // size.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const TIniFile::Line* TIniFile::FindLine(const Section& section, const QString& key)
{
    for (const Line& line : section.lines) {
        if (line.isEntry && line.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return &line;
    }
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Section* s = FindSection(section);
    const Line* line = s ? FindLine(*s, key) : nullptr;
    return line ? line->value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    const QString value = ReadString(section, key);
    if (value.isEmpty())
        return def;
    return value != QLatin1String("0");
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section* s = FindSection(section);
    if (!s) {
        Section added;
        added.name = section.trimmed();
        added.header = u'[' + added.name + u']';
        added.hasHeader = true;
        m_sections.append(added);
        // Taken after the append, since appending may move the sections.
        s = &m_sections.last();
    }
    const QString raw = key.trimmed() + u'=' + value;
    if (Line* line = const_cast<Line*>(FindLine(*s, key))) {
        // An unchanged value returns without saving. It is compared trimmed, as loading would read
        // it back.
        if (line->value == value.trimmed())
            return true;
        // The key is written trimmed and the value as given. The stored value is trimmed to match
        // what a reload would give.
        line->raw = raw;
        line->value = value.trimmed();
    } else {
        // New keys go after the last entry, before trailing blank lines and comments.
        qsizetype at = s->lines.size();
        // Steps back only over blank non-entry lines. A comment line stops the walk, so the new
        // key goes after any trailing comment but before trailing blanks.
        while (at > 0 && !s->lines.at(at - 1).isEntry && s->lines.at(at - 1).raw.trimmed().isEmpty())
            --at;
        s->lines.insert(at, Line{raw, key.trimmed(), value.trimmed(), true});
    }
    return Changed();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            names.append(section.name);
    }
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const auto& pair : ReadSectionValues(section))
        keys.append(pair.first);
    return keys;
}

QList<QPair<QString, QString>> TIniFile::ReadSectionValues(const QString& section) const
{
    QList<QPair<QString, QString>> values;
    const Section* s = FindSection(section);
    if (!s)
        return values;
    for (const Line& line : s->lines) {
        if (line.isEntry)
            values.append({line.key, line.value});
    }
    return values;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    return s && FindLine(*s, key);
}

bool TIniFile::EraseSection(const QString& section)
{
    bool erased = false;
    // Walks backwards, so removeAt does not shift sections not yet visited. Every section with the
    // name goes, not just the first.
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i) {
        const Section& s = m_sections.at(i);
        if (s.hasHeader && s.name.compare(section.trimmed(), Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            erased = true;
        }
    }
    // Nothing erased means nothing to save.
    return erased ? Changed() : true;
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return true;
    const qsizetype before = s->lines.size();
    // Removes every entry with the key, but only in the first section with that name.
    s->lines.removeIf([&](const Line& line) {
        return line.isEntry && line.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0;
    });
    return s->lines.size() == before ? true : Changed();
}

bool TIniFile::Changed()
{
    // With auto-save off, changes stay in memory until UpdateFile is called.
    return m_autoSave ? UpdateFile() : true;
}

bool TIniFile::UpdateFile()
{
    QStringList out;
    // The headerless leading section writes its lines without a header line.
    for (const Section& section : m_sections) {
        if (section.hasHeader)
            out.append(section.header);
        for (const Line& line : section.lines)
            out.append(line.raw);
    }
    QString text = out.join(m_newline);
    // The final newline is restored only when the file had one.
    if (m_endsWithNewline && !out.isEmpty())
        text += m_newline;
    QByteArray bytes = m_gb18030 ? TextCodec::ToGb18030(text) : text.toUtf8();
    if (m_bom)
        bytes.prepend(kUtf8Bom);

    // What could not be read is lost by the rewrite: the file as found stays beside it.
    if (!m_damage.isEmpty() && !m_damagedKept) {
        const QString kept = DamagedCopyName();
        // QFile::copy does not overwrite an existing file, so an older kept copy is removed first.
        QFile::remove(kept);
        if (!QFile::copy(m_fileName, kept) ||
            (m_ownerOnly && !QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner))) {
            m_error = QStringLiteral("无法保留已损坏的原文件 %1").arg(kept);
            return false;
        }
        m_damagedKept = true;
    }

    // QSaveFile writes to a temporary file and renames it over the target on commit, so readers
    // see either the old file or the new one, never a half-written one.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The temporary file gets its mode before any byte is in it; the rename keeps it.
    if (m_ownerOnly && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        m_error = file.errorString();
        // cancelWriting discards the temporary file and leaves the existing file as it was.
        file.cancelWriting();
        return false;
    }
    if (!WriteBytes(file, bytes)) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool TIniFile::WriteBytes(QSaveFile& file, const QByteArray& bytes)
{
    // A short write counts as failure.
    return file.write(bytes) == bytes.size();
}
