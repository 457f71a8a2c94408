/*
 * Names the "ntko" working folder and the files in it, all built from Path(). RemoveWorkFiles
 * deletes the two working documents.
 */
#include "TNtkoFolder.h"

#include "TUtils.h"

#include <QFile>

QString TNtkoFolder::Path()
{
    const QString folder = TUtils::ResolvePath(QStringLiteral("ntko"));
    // The installed folder may have come with wider rights; the working files are nobody else's.
    if (TUtils::MakeOwnerOnlyFolder(folder))
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A '/' is added only when missing, so callers can append a file name directly.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString TNtkoFolder::WorkFile()
{
    return Path() + QStringLiteral("temp.doc");
}

QString TNtkoFolder::EditedFile()
{
    return Path() + QStringLiteral("temp1.doc");
}

QString TNtkoFolder::SealFile(const QString& name)
{
    return Path() + name;
}

void TNtkoFolder::RemoveWorkFiles()
{
    // QFile::remove returns false for a missing file, and the result is ignored here.
    QFile::remove(WorkFile());
    QFile::remove(EditedFile());
}
