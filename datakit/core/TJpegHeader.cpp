#include "TJpegHeader.h"

#include <QList>

#include <cstring>

namespace {

const QString kNotJpeg = QStringLiteral("不是JPEG图片");
const QString kTruncated = QStringLiteral("不完整：文件在图像数据结束之前中断");

QString Damaged(const QString& what)
{
    return QStringLiteral("已损坏：") + what;
}

QString Unsupported(const QString& what)
{
    return QStringLiteral("使用了不支持的JPEG编码（%1）").arg(what);
}

struct Component
{
    int id = 0;
    int h = 1;
    int v = 1;
    bool dcScanned = false;
};

// Walks the markers of one JPEG file; Read() fills the header or its fault.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size())
    {}

    TJpegHeader Read()
    {
        TJpegHeader header;
        header.fault = Walk();
        if (header.fault.isEmpty())
            header.fault = CheckSizes();
        header.width = m_width;
        header.height = m_height;
        header.progressive = m_progressive;
        header.entropyBytes = m_entropyBytes;
        return header;
    }

private:
    int U16(qsizetype at) const { return (m_data[at] << 8) | m_data[at + 1]; }

    // Empty once EOI closes a file whose segments and scans were all there.
    QString Walk()
    {
        if (m_size < 4 || m_data[0] != 0xFF || m_data[1] != 0xD8)
            return kNotJpeg;
        qsizetype at = 2;
        for (;;) {
            // Bytes between segments are skipped as decoders do; a marker may be padded with 0xFF.
            const void* next = at < m_size ? std::memchr(m_data + at, 0xFF, size_t(m_size - at)) : nullptr;
            if (!next)
                return kTruncated;
            at = static_cast<const uchar*>(next) - m_data;
            while (at + 1 < m_size && m_data[at + 1] == 0xFF)
                ++at;
            if (at + 1 >= m_size)
                return kTruncated;
            const uchar marker = m_data[at + 1];
            at += 2;
            if (marker == 0xD9) {
                if (m_components.isEmpty() || m_scans == 0)
                    return m_components.isEmpty() ? kNotJpeg : Damaged(QStringLiteral("没有图像数据"));
                return QString();
            }
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
                continue;
            if (marker < 0xC0 || marker == 0xD8)
                return m_components.isEmpty() ? kNotJpeg : Damaged(QStringLiteral("标记错误"));
            if (at + 2 > m_size)
                return kTruncated;
            const int length = U16(at);
            if (length < 2)
                return m_components.isEmpty() ? kNotJpeg : Damaged(QStringLiteral("段长度错误"));
            if (at + length > m_size)
                return kTruncated;
            const qsizetype body = at + 2;
            const int bodyLength = length - 2;
            at += length;
            QString fault;
            if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
                fault = Frame(body, bodyLength, marker == 0xC2);
            else if (marker == 0xC3)
                fault = Unsupported(QStringLiteral("无损"));
            else if ((marker >= 0xC5 && marker <= 0xC7) || marker == 0xDE || marker == 0xDF)
                fault = Unsupported(QStringLiteral("分层"));
            else if ((marker >= 0xC9 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF))
                fault = Unsupported(QStringLiteral("算术编码"));
            else if (marker == 0xDA)
                fault = Scan(body, bodyLength, at);
            if (!fault.isEmpty())
                return fault;
        }
    }

    QString Frame(qsizetype body, int length, bool progressive)
    {
        if (!m_components.isEmpty())
            return Damaged(QStringLiteral("有多个帧头"));
        if (length < 6 || length != 6 + 3 * m_data[body + 5])
            return Damaged(QStringLiteral("帧头长度错误"));
        if (m_data[body] != 8)
            return Unsupported(QStringLiteral("%1 位精度").arg(m_data[body]));
        m_height = U16(body + 1);
        m_width = U16(body + 3);
        if (m_height == 0)
            return Unsupported(QStringLiteral("高度在图像数据之后给出"));
        const int count = m_data[body + 5];
        if (m_width == 0 || count < 1 || count > 4)
            return Damaged(QStringLiteral("帧头错误"));
        for (int i = 0; i < count; ++i) {
            const qsizetype at = body + 6 + 3 * i;
            Component component{m_data[at], m_data[at + 1] >> 4, m_data[at + 1] & 0x0F, false};
            if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 ||
                Find(component.id))
                return Damaged(QStringLiteral("帧头错误"));
            m_components << component;
        }
        m_progressive = progressive;
        return QString();
    }

    Component* Find(int id)
    {
        for (Component& component : m_components)
            if (component.id == id)
                return &component;
        return nullptr;
    }

    // The scan header, then its entropy-coded data up to the marker that ends them (`at` moves there).
    QString Scan(qsizetype body, int length, qsizetype& at)
    {
        if (m_components.isEmpty())
            return Damaged(QStringLiteral("扫描段出现在帧头之前"));
        const int count = length > 0 ? m_data[body] : 0;
        if (count < 1 || count > 4 || length != 4 + 2 * count)
            return Damaged(QStringLiteral("扫描段长度错误"));
        const int start = m_data[body + 1 + 2 * count];
        const int end = m_data[body + 2 + 2 * count];
        const int high = m_data[body + 3 + 2 * count] >> 4;
        const int low = m_data[body + 3 + 2 * count] & 0x0F;
        const bool spectral = m_progressive ? start <= end && end <= 63 && (start > 0 || end == 0) &&
                                                  (start == 0 || count == 1) && high <= 13 && low <= 13
                                            : start == 0 && end == 63 && high == 0 && low == 0;
        if (!spectral)
            return Damaged(QStringLiteral("扫描参数错误"));
        int blocks = 0;
        for (int i = 0; i < count; ++i) {
            Component* component = Find(m_data[body + 1 + 2 * i]);
            if (!component)
                return Damaged(QStringLiteral("扫描段引用了不存在的颜色分量"));
            blocks += count == 1 ? 1 : component->h * component->v;
            if (start == 0)
                component->dcScanned = true;
        }
        if (blocks > 10)
            return Damaged(QStringLiteral("扫描参数错误"));
        ++m_scans;
        // The data run to the first marker that is neither a stuffed 0xFF nor a restart.
        for (qsizetype from = at;;) {
            const void* next =
                from < m_size ? std::memchr(m_data + from, 0xFF, size_t(m_size - from)) : nullptr;
            if (!next)
                return kTruncated;
            const qsizetype mark = static_cast<const uchar*>(next) - m_data;
            if (mark + 1 >= m_size)
                return kTruncated;
            const uchar following = m_data[mark + 1];
            if (following == 0x00 || (following >= 0xD0 && following <= 0xD7)) {
                from = mark + 2;
                continue;
            }
            if (following == 0xFF) {
                from = mark + 1;
                continue;
            }
            m_entropyBytes += mark - at;
            at = mark;
            return QString();
        }
    }

    // The data must be able to hold the picture the frame declares: one bit per 8 × 8 block of
    // every component at the least (the shortest Huffman code of a block's DC difference).
    QString CheckSizes() const
    {
        for (const Component& component : m_components)
            if (!component.dcScanned)
                return Damaged(QStringLiteral("缺少颜色分量的图像数据"));
        const qint64 pixels = qint64(m_width) * m_height;
        if (pixels > TJpegHeader::kMaxPixels)
            return QStringLiteral("太大：%1×%2 像素，最多 %3 万像素")
                .arg(m_width)
                .arg(m_height)
                .arg(TJpegHeader::kMaxPixels / 10000);
        int hMax = 1;
        int vMax = 1;
        for (const Component& component : m_components) {
            hMax = qMax(hMax, component.h);
            vMax = qMax(vMax, component.v);
        }
        qint64 blocks = 0;
        for (const Component& component : m_components) {
            const qint64 width = (qint64(m_width) * component.h + hMax - 1) / hMax;
            const qint64 height = (qint64(m_height) * component.v + vMax - 1) / vMax;
            blocks += ((width + 7) / 8) * ((height + 7) / 8);
        }
        if (m_entropyBytes * 8 < blocks)
            return QStringLiteral("声明的尺寸 %1×%2 与其图像数据（%3 字节）不符")
                .arg(m_width)
                .arg(m_height)
                .arg(m_entropyBytes);
        return QString();
    }

    const uchar* m_data;
    qsizetype m_size;
    QList<Component> m_components;
    int m_width = 0;
    int m_height = 0;
    bool m_progressive = false;
    int m_scans = 0;
    qint64 m_entropyBytes = 0;
};

} // namespace

TJpegHeader TJpegHeader::Read(const QByteArray& bytes)
{
    return Reader(bytes).Read();
}
