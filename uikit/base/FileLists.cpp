/*
 * Lists the file and folder names of one folder. Windows backslashes are accepted, and an empty
 * path means the current folder. Both listings fail when the folder is missing or unreadable.
 */
#include "FileLists.h"

#include <QDir>
#include <QFileInfo>

namespace {

QDir folderOf(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return QDir(p.isEmpty() ? QDir::currentPath() : p);
}

bool readable(const QDir& dir)
{
    return dir.exists() && QFileInfo(dir.absolutePath()).isReadable();
}

bool hasAttribute(const QFileInfo& info, TFileAttr attrs)
{
    // The checks are alternatives: an entry passes when any requested attribute holds. ftArchive
    // accepts every regular file.
    if ((attrs & ftReadOnly) && !info.isWritable())
        return true;
    if ((attrs & ftHidden) && info.isHidden())
        return true;
    if ((attrs & ftSystem) && !info.isFile() && !info.isDir())
        return true;
    if ((attrs & ftDirectory) && info.isDir())
        return true;
    return (attrs & ftArchive) && info.isFile();
}

} // namespace

// The list is appended to, not cleared, and each mask is listed in turn, so a name matching two
// masks, such as "*.txt;a*", appears twice.
bool GetFileList(const QString& path, const QString& mask, QStringList& list, TFileAttr attrs)
{
    const QDir dir = folderOf(path);
    if (!readable(dir))
        return false;
    // Directories are listed only with ftDirectory, and hidden or system entries only when those
    // flags are asked for.
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (attrs & ftHidden)
        filters |= QDir::Hidden;
    if (attrs & ftSystem)
        filters |= QDir::System;
    if (attrs & ftDirectory)
        filters |= QDir::Dirs;
    const QStringList masks = (mask.isEmpty() ? QStringLiteral("*.*") : mask).split(u';', Qt::SkipEmptyParts);
    for (QString m : masks) {
        m = m.trimmed();
        if (m == QLatin1String("*.*")) // every name, with or without an extension
            m = QStringLiteral("*");
        const QFileInfoList found = dir.entryInfoList({m}, filters, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& info : found) {
            // ftNormal accepts every entry the filters let through; otherwise hasAttribute
            // decides.
            if ((attrs & ftNormal) || hasAttribute(info, attrs))
                list.append(info.fileName());
        }
    }
    return true;
}

bool GetDirList(const QString& path, QStringList& list)
{
    // Unlike GetFileList, this replaces the list, and the list stays empty when the folder cannot
    // be read.
    list.clear();
    const QDir dir = folderOf(path);
    if (!readable(dir))
        return false;
    list = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return true;
}

QString DelSlash(const QString& s)
{
    // Only one trailing separator is removed, so a path ending in two keeps one.
    if (s.endsWith(u'\\') || s.endsWith(u'/'))
        return s.left(s.size() - 1);
    return s;
}
