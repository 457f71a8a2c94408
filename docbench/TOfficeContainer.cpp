#include "TOfficeContainer.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const QByteArray kMagic("ZQOFFDOC");
constexpr int kDigestBytes = 32;
constexpr int kHeaderBytes = 8 + 2 + 4 + kDigestBytes;

QJsonObject fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return {};
}

} // namespace

QByteArray TOfficeContainer::Encode(const QJsonObject& payload)
{
    const QByteArray body = qCompress(QJsonDocument(payload).toJson(QJsonDocument::Compact), 9);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << kVersion << quint32(body.size());
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    out.writeRawData(digest.constData(), int(digest.size()));
    out.writeRawData(body.constData(), int(body.size()));
    return bytes;
}

QJsonObject TOfficeContainer::Decode(const QByteArray& bytes, QString* error)
{
    if (bytes.size() < kHeaderBytes || !bytes.startsWith(kMagic))
        return fail(error, QStringLiteral("不是本系统的文档格式"));
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(int(kMagic.size()));
    quint16 version = 0;
    quint32 length = 0;
    in >> version >> length;
    if (version == 0 || version > kVersion)
        return fail(error, QStringLiteral("文档由更新版本的程序保存（格式版本 %1）").arg(version));
    if (qint64(length) != bytes.size() - kHeaderBytes)
        return fail(error, QStringLiteral("文档长度不符，内容不完整"));
    const QByteArray digest = bytes.mid(kHeaderBytes - kDigestBytes, kDigestBytes);
    const QByteArray body = bytes.mid(kHeaderBytes);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != digest)
        return fail(error, QStringLiteral("文档校验失败，内容已损坏"));
    const QByteArray json = qUncompress(body);
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (json.isEmpty() || parse.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, QStringLiteral("文档内容无法读取"));
    return doc.object();
}
