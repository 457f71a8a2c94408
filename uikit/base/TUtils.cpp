/*
 * Builds the program's file paths from one root: the folder set by SetProgramRoot, or else the
 * running program's folder. ResolvePath walks a spec path part by part from that root and swaps
 * each part for the spelling of an existing entry that matches it ignoring case, which is how
 * ConfigPath and MainIni find their folder and file whatever their letter case on disk.
 * MakeOwnerOnlyFolder creates missing folders and gives owner-only permissions to the last one.
 */
#include "TUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A function-local static, made on first use; empty means the program's own folder is the root.
QString& programRoot()
{
    static QString root;
    return root;
}

QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// The entry of folder `dir` whose name equals `name` ignoring case; exact spelling wins.
QString matchEntry(const QString& dir, const QString& name)
{
    // The exact spelling is checked first, so the folder is only listed when that spelling is
    // absent; when several entries differ only by case, the first one listed wins.
    if (QFileInfo::exists(dir + name))
        return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // With no match the spelling given is kept, so a path to a file not yet made still resolves.
    return name;
}

} // namespace

QString TUtils::AppPath()
{
    if (!programRoot().isEmpty())
        return withSlash(programRoot());
    return withSlash(QCoreApplication::applicationDirPath());
}

QString TUtils::ConfigPath()
{
    return withSlash(ResolvePath(QStringLiteral("Config")));
}

QString TUtils::MainIni()
{
    return ConfigPath() + matchEntry(ConfigPath(), QStringLiteral("SYS_ZQ.ini"));
}

QString TUtils::ResolvePath(const QString& specPath)
{
    QString path = specPath;
    path.replace(u'\\', u'/');
    QString resolved = AppPath();
    // A leading slash makes the path absolute: resolution then starts at the file-system root
    // instead of the program folder.
    if (path.startsWith(u'/'))
        resolved = QStringLiteral("/");
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part == u'.')
            continue;
        if (part == QLatin1String("..")) {
            // '..' is applied by asking QFileInfo for the absolute path of the folder so far plus
            // '..', and a trailing slash is added so the next part appends to it.
            resolved = withSlash(QFileInfo(resolved + QStringLiteral("..")).absoluteFilePath());
            continue;
        }
        // Each part is matched inside the folder resolved so far, so a case-insensitive hit at one
        // level lets the next level be looked up in the real folder.
        resolved += matchEntry(resolved, part);
        // No slash follows the last part, so a file path ends with its name; a trailing slash in
        // the input is put back below.
        if (i + 1 < parts.size())
            resolved += u'/';
    }
    if (path.endsWith(u'/'))
        resolved = withSlash(resolved);
    return resolved;
}

void TUtils::SetProgramRoot(const QString& folder)
{
    // Stored as an absolute path, so later paths do not depend on the current directory.
    programRoot() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

bool TUtils::MakeOwnerOnlyFolder(const QString& path)
{
    const QFileInfo info(path);
    // An existing folder is accepted as it is; its permissions are left unchanged.
    if (info.isDir())
        return true;
    const QString absolute = info.absoluteFilePath();
    QDir parent = QFileInfo(absolute).dir();
    // Missing parents are made with default permissions; only the last folder gets the owner-only
    // ones.
    if (!parent.exists() && !QDir().mkpath(parent.path()))
        return false;
    return parent.mkdir(QFileInfo(absolute).fileName(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
