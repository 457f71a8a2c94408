#include "TConfigFile.h"

#include "DataSet.h"
#include "DateFormats.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSelectRow =
    QStringLiteral("select ID, LastUpdate, FileBlob from JB_ConfigFile where FileName=?");

// The file's last-write time to the second, as LastUpdate holds it.
QDateTime fileTime(const QString& path)
{
    QDateTime time = QFileInfo(path).lastModified();
    if (time.isValid())
        time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return time;
}

// The local copy carries the stored time: nothing to fetch.
bool upToDate(const QString& local, const QDateTime& stored)
{
    return QFileInfo::exists(local) && stored.isValid() && fileTime(local) == stored;
}

QString bareName(const QString& name)
{
    return QFileInfo(QString(name).replace(u'\\', u'/')).fileName().toUpper();
}

// A stored name that stays inside the program folder: relative, without "..".
bool insideProgramFolder(const QString& name)
{
    const QString path = QString(name).replace(u'\\', u'/');
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u':'))
        return false;
    return !path.split(u'/').contains(QStringLiteral(".."));
}

// The row of the file: its own (relative path) first, else one of the older bare-name form.
// SerData holds it afterwards.
bool findRow(const QString& storedName)
{
    CurDBAction->GetSerData(kSelectRow, {storedName});
    if (!CurDBAction->SerData()->IsEmpty())
        return true;
    const QString bare = bareName(storedName);
    if (bare == storedName)
        return false;
    CurDBAction->GetSerData(kSelectRow, {bare});
    return !CurDBAction->SerData()->IsEmpty();
}

} // namespace

QString TConfigFile::LocalPath(const QString& fileName)
{
    const QString name = QString(fileName).replace(u'\\', u'/');
    if (QFileInfo(name).isAbsolute())
        return name;
    if (!name.contains(u'/'))
        return TUtils::ResolvePath(QStringLiteral("Sys/") + name);
    return TUtils::ResolvePath(name);
}

QString TConfigFile::StoredName(const QString& localPath)
{
    const QString root = QDir(TUtils::AppPath()).absolutePath();
    const QString path = QFileInfo(LocalPath(localPath)).absoluteFilePath();
    const QString relative = QDir(root).relativeFilePath(path);
    // A file outside the program folder keeps the bare name.
    if (!insideProgramFolder(relative))
        return bareName(path);
    return relative.toUpper();
}

int TConfigFile::LoadConfigFile(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return -1;
    const QString local = LocalPath(fileName);
    if (!findRow(StoredName(local))) {
        SaveConfigFile(local);
        return -1;
    }
    DataSet* row = CurDBAction->SerData();
    const QDateTime stored = DateFormats::ParseDateTime(row->Value(QStringLiteral("LastUpdate")).toString());
    if (upToDate(local, stored))
        return -1;
    const QByteArray bytes = row->Value(QStringLiteral("FileBlob")).toByteArray();
    if (bytes.isEmpty())
        return -1;
    QDir().mkpath(QFileInfo(local).path());
    QFile file(local);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return -1;
    // The copy carries the stored time, so the next comparison finds it unchanged.
    file.flush(); // a later write would move the time again
    if (stored.isValid())
        file.setFileTime(stored, QFileDevice::FileModificationTime);
    file.close();
    return int(bytes.size());
}

void TConfigFile::SaveConfigFile(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return;
    const QString local = LocalPath(fileName);
    QFile file(local);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    const QString name = StoredName(local);
    const QString stamp = DateFormats::DateTimeText(fileTime(local));

    TDbTransaction transaction(CurDBAction);
    // Only the file's own row is edited: a bare-name row of the older form may belong to a
    // file of the same name in another folder.
    CurDBAction->GetSerData(kSelectRow, {name});
    if (CurDBAction->SerData()->IsEmpty()) {
        const QString id = CurDBAction->GetTbId(QStringLiteral("JB_ConfigFile"), QStringLiteral("ID"));
        CurDBAction->ExecuteSQL(
            QStringLiteral(
                "insert into JB_ConfigFile (ID, FileName, LastUpdate, FileBlob) values (?, ?, ?, ?)"),
            {id.toLongLong(), name, stamp, bytes});
    } else {
        CurDBAction->ExecuteSQL(
            QStringLiteral("update JB_ConfigFile set LastUpdate=?, FileBlob=? where ID=?"),
            {stamp, bytes, CurDBAction->SerData()->Value(QStringLiteral("ID"))});
    }
    transaction.Commit();
}

int TConfigFile::FetchAll(const QString& suffix)
{
    QList<QPair<QString, QDateTime>> names;
    CurDBAction->GetSerData(QStringLiteral("select FileName, LastUpdate from JB_ConfigFile order by ID"));
    DataSet* rows = CurDBAction->SerData();
    for (rows->First(); !rows->Eof(); rows->Next())
        names.append({rows->Value(QStringLiteral("FileName")).toString(),
                      DateFormats::ParseDateTime(rows->Value(QStringLiteral("LastUpdate")).toString())});
    int written = 0;
    for (const auto& [name, stored] : std::as_const(names)) {
        if (!name.endsWith(suffix, Qt::CaseInsensitive) || !insideProgramFolder(name))
            continue;
        // A file's own row that its local copy already matches is not read a second time.
        const QString local = LocalPath(name);
        if (StoredName(local) == name && upToDate(local, stored))
            continue;
        if (LoadConfigFile(name) >= 0)
            ++written;
    }
    return written;
}
