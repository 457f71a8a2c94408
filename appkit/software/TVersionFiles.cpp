#include "TVersionFiles.h"

#include "DateFormats.h"
#include "TAdminGate.h"
#include "TBackupFile.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TRefusal.h"
#include "TUpgradeFile.h"
#include "TUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

const QString kType = QStringLiteral("软件升级");
const QString kVersion = QStringLiteral("版本定义");
const QString kNewest = QStringLiteral("最新版本");
const QString kUpdatedWorkstation = QStringLiteral("更新用户");

} // namespace

QStringList TVersionFiles::EnvironmentFiles()
{
    QStringList files;
    const QStringList folders{QString(), QStringLiteral("sys"), QStringLiteral("RePort"),
                              QStringLiteral("RePort/ZQ"), QStringLiteral("ZqTjbb")};
    for (const QString& folder : folders) {
        const QString path = folder.isEmpty() ? TUtils::AppPath() : TUtils::ResolvePath(folder);
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.isFile())
                files << entry.absoluteFilePath();
        }
    }
    return files;
}

QString TVersionFiles::VersionFileName(const QString& chosen)
{
    if (chosen.right(3).toUpper() == QLatin1String("GUP"))
        return chosen;
    return chosen + QStringLiteral(".gup");
}

bool TVersionFiles::DefineVersion(const QString& fileName)
{
    TBackupFile archive;
    archive.CompressionLevel = TBackupFile::clFastest;
    return archive.Backup(EnvironmentFiles(), fileName, true);
}

QString TVersionFiles::GetUpId()
{
    return GetUpId(*CurDBAction);
}

QString TVersionFiles::GetUpId(TZqADOConnection& db)
{
    const QVariant max = db.Scalar(QStringLiteral("select max(ZqUpDateId) as mId from Zq_Sys_UpDate"));
    return QString::number(max.isNull() ? 1 : max.toLongLong() + 1);
}

void TVersionFiles::ImportUpgradeFile(const QString& fileName, const QDateTime& now)
{
    ImportUpgradeFile(*CurDBAction, fileName, now);
}

namespace {

// The administration right of the logged-in operator, read on this connection (it may run in a
// thread of its own).
void RequireAdministrator(TZqADOConnection& db)
{
    const QVariant role =
        db.Scalar(QStringLiteral("select CZYCLASS from ZQ_SYS_CZY where SN_CZY=? and ZQXTFLAG=?"),
                  {TAdminGate::OperatorSn(), TAdminGate::SoftFlag()});
    if (TAdminGate::OperatorSn() == 0 || !role.isValid() || role.isNull() || role.toInt() != 0)
        throw TRefusal(TAdminGate::NoRightText());
}

// Writes the bytes into the record's blob a piece at a time, so that the engine never holds
// another whole copy of the file.
void WriteBlob(TZqADOConnection& db, qint64 key, const QByteArray& bytes)
{
    sqlite3* engine = TZqADOConnection::EngineHandle(db);
    const QVariant row =
        db.Scalar(QStringLiteral("select rowid from Zq_Sys_UpDate where ZqUpDateId=?"), {key});
    sqlite3_blob* blob = nullptr;
    if (!engine || !row.isValid() ||
        sqlite3_blob_open(engine, "main", "Zq_Sys_UpDate", "UdBlod", row.toLongLong(), 1, &blob) !=
            SQLITE_OK) {
        if (blob)
            sqlite3_blob_close(blob);
        throw TDbError(QStringLiteral("无法保存升级文件：") +
                       (engine ? QString::fromUtf8(sqlite3_errmsg(engine)) : QString()));
    }
    constexpr qsizetype kPiece = 1 << 20;
    int rc = SQLITE_OK;
    for (qsizetype at = 0; at < bytes.size() && rc == SQLITE_OK; at += kPiece)
        rc = sqlite3_blob_write(blob, bytes.constData() + at, int(qMin(kPiece, bytes.size() - at)), int(at));
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK)
        throw TDbError(QStringLiteral("无法保存升级文件：") + QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace

void TVersionFiles::ImportUpgradeFile(TZqADOConnection& db, const QString& fileName, const QDateTime& now)
{
    RequireAdministrator(db);
    const QByteArray bytes = TUpgradeFile::Read(fileName);
    TUpgradeFile::Check(bytes);
    const QString when = DateFormats::DateTimeText(now);
    // Rolled back unless committed below: nothing of a refused or failed import stays.
    TDbTransaction transaction(&db);
    RequireAdministrator(db);
    const qint64 key = GetUpId(db).toLongLong();
    const bool embedded = db.CurrentEngine() == TZqADOConnection::SQLite;
    db.Run(QStringLiteral("insert into Zq_Sys_UpDate (ZqUpDateId, UdType, UdItem, UdItemValue, UdDateTime, "
                          "UdBlod) values (?, ?, ?, ?, ?, %1)")
               .arg(embedded ? QStringLiteral("zeroblob(?)") : QStringLiteral("?")),
           {key, kType, kVersion, QFileInfo(fileName).fileName(), when,
            embedded ? QVariant(qint64(bytes.size())) : QVariant(bytes)});
    if (embedded)
        WriteBlob(db, key, bytes);
    const QVariant newest =
        db.Scalar(QStringLiteral("select ZqUpDateId from Zq_Sys_UpDate where UdItem=?"), {kNewest});
    if (newest.isNull())
        db.Run(QStringLiteral("insert into Zq_Sys_UpDate (ZqUpDateId, UdType, UdItem, UdItemValue, "
                              "UdDateTime) values (?, ?, ?, ?, ?)"),
               {GetUpId(db).toLongLong(), kType, kNewest, kNewest, when});
    else
        db.Run(QStringLiteral("update Zq_Sys_UpDate set UdDateTime=? where ZqUpDateId=?"), {when, newest});
    transaction.Commit();
}

bool TVersionFiles::IsUpDate(const QString& workstationKey)
{
    const QVariant newest =
        CurDBAction->Scalar(QStringLiteral("select UdDateTime from Zq_Sys_UpDate where UdItem=?"), {kNewest});
    if (!newest.isValid())
        return false;
    const QVariant applied = CurDBAction->Scalar(
        QStringLiteral("select UdDateTime from Zq_Sys_UpDate where UdItem=? and UdItemValue=?"),
        {kUpdatedWorkstation, workstationKey});
    return !applied.isValid() || applied.toString() != newest.toString();
}
