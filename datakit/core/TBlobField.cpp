#include "TBlobField.h"

#include "DataSet.h"
#include "TColumnKind.h"
#include "TDbError.h"
#include "TJpegHeader.h"
#include "TZqADOConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray TBlobField::ReadFile(const QString& fileName)
{
    // A device or a pipe has no end to read to: only a regular file (behind links) is read.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        throw TDbError(QStringLiteral("不是普通文件，无法读取：") + fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TDbError(QStringLiteral("无法读取文件：") + fileName);
    const auto tooLarge = [&](qint64 size) {
        return TDbError(QStringLiteral("文件太大（%1 MB），数据库最多保存 %2 MB 的文件：")
                            .arg(QString::number(double(size) / (1024 * 1024), 'f', 1))
                            .arg(kMaxBytes / (1024 * 1024)) +
                        info.fileName());
    };
    if (file.size() > kMaxBytes)
        throw tooLarge(file.size());
    // Bounded by the bytes read, not by the size the file claims (it may grow meanwhile).
    QByteArray bytes;
    bytes.reserve(file.size());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1024 * 1024);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > kMaxBytes)
            throw tooLarge(bytes.size());
    }
    if (file.error() != QFileDevice::NoError)
        throw TDbError(QStringLiteral("无法读取文件：") + fileName);
    return bytes;
}

void TBlobField::WriteFile(const QByteArray& bytes, const QString& fileName, bool ownerOnly)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw TDbError(QStringLiteral("无法写入文件：") + fileName);
}

bool TBlobField::IsBlob(const DataSet& dataset, const QString& field)
{
    if (!dataset.HasField(field))
        return false;
    if (TZqADOConnection* connection = dataset.Connection(); connection && !dataset.TableName().isEmpty()) {
        const QList<TColumnInfo> columns = connection->TableColumns(dataset.TableName());
        for (const TColumnInfo& column : columns)
            if (column.name.compare(field, Qt::CaseInsensitive) == 0)
                return TColumnKind::FromDeclared(column.declaredType).kind == TColumnKind::Binary;
    }
    return dataset.RecNo() >= 0 && dataset.Value(field).typeId() == QMetaType::QByteArray;
}

bool TBlobField::IsJpeg(const QByteArray& bytes)
{
    return TJpegHeader::Read(bytes).IsWhole();
}

QString TBlobField::JpegFault(const QByteArray& bytes)
{
    return TJpegHeader::Read(bytes).fault;
}
