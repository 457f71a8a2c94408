#pragma once

#include "uikitbase_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QSaveFile;

// The one INI class of the system. Sections and keys keep file order (option items,
// search fields and navigation depend on it); lookup ignores case and the first match
// wins; comments, empty values and lines that are no entry are kept as they stand.
// A file that is valid UTF-8 is read as UTF-8, otherwise as GB18030, and is written
// back in the encoding it was read in. Writes replace the file atomically.
class UIKITBASE_EXPORT TIniFile
{
public:
    // The largest file read (the shipped ones take under 32 KB). A larger one reads as empty and
    // damaged, so that the program starts with its defaults; reading and parsing 1 MB takes
    // about 20 ms.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    explicit TIniFile(const QString& fileName);
    virtual ~TIniFile();

    QString FileName() const { return m_fileName; }
    // False when the file exists but could not be read; values are then empty.
    bool IsReadable() const { return m_readable; }
    bool IsGb18030() const { return m_gb18030; }
    QString ErrorString() const { return m_error; }
    // What is wrong with the text of a damaged file (where it could not be read); empty
    // when the file is sound. A damaged file is written back whole, in the encoding it was
    // mostly read in, after the file as found is kept as DamagedCopyName().
    QString Damage() const { return m_damage; }
    bool IsDamaged() const { return !m_damage.isEmpty(); }
    QString DamagedCopyName() const;

    QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
    int ReadInteger(const QString& section, const QString& key, int def = 0) const;
    bool ReadBool(const QString& section, const QString& key, bool def = false) const;

    // Each write saves the file unless auto-save is off (then call UpdateFile()).
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    QStringList ReadSections() const;
    // Keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    // (key, value) pairs of a section in file order.
    QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

    void SetAutoSave(bool on) { m_autoSave = on; }
    // Files holding secrets: every write leaves the file readable by its owner only, and a
    // new file is never readable by others, not even for a moment.
    void SetOwnerOnly(bool on) { m_ownerOnly = on; }
    bool UpdateFile();

protected:
    // Writes the bytes into the save file; a test may override it to simulate a failure.
    virtual bool WriteBytes(QSaveFile& file, const QByteArray& bytes);

private:
    struct Line
    {
        QString raw;
        QString key; // empty when the line is no entry (comment, blank, malformed)
        QString value;
        bool isEntry = false;
    };
    struct Section
    {
        QString name;
        QString header; // raw header line; empty for the part before the first section
        bool hasHeader = false;
        QList<Line> lines;
    };

    void Load();
    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    static const Line* FindLine(const Section& section, const QString& key);
    bool Changed();

    QString m_fileName;
    QList<Section> m_sections;
    QString m_newline = QStringLiteral("\n");
    bool m_endsWithNewline = true;
    bool m_bom = false;
    bool m_gb18030 = false;
    bool m_readable = true;
    bool m_ownerOnly = false;
    bool m_autoSave = true;
    bool m_damagedKept = false;
    QString m_damage;
    QString m_error;
};
