#include "TJpegHeader.h"

#include <QList>

#include <array>
#include <cstring>
#include <vector>

namespace {

const QString kNotJpeg = QStringLiteral("不是JPEG图片");
const QString kTruncated = QStringLiteral("不完整：文件在图像数据结束之前中断");
const QString kScanCut = QStringLiteral("不完整：第%1个扫描段的图像数据提前结束");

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
    int scans = 0;
    // Its blocks, as a scan of it alone goes through them.
    qint64 blocksWide = 0;
    qint64 blocksHigh = 0;
    int quantTable = 0;
    int dcTable = 0;
    int acTable = 0;
    // Progressive: which of each block's 64 coefficients are non-zero so far (a refining AC scan
    // reads a correction bit for each of them).
    std::vector<quint64> nonZero;
};

// A Huffman table as the decoder builds it (ITU T.81 Annex C and F.2.2.3).
struct Huffman
{
    bool defined = false;
    bool broken = false; // defined, but no decoder takes it once a scan uses it
    std::array<qint32, 18> maxCode{};
    std::array<qint32, 17> valueOffset{};
    std::array<quint8, 256> values{};
    // The first 9 bits: code length << 8 | value, or 0 when the code is longer.
    std::array<quint16, 512> look{};

    // False for a table no decoder takes.
    bool Build(const uchar* counts, const uchar* symbols, int total, bool dc)
    {
        *this = Huffman();
        int code = 0;
        int k = 0;
        for (int length = 1; length <= 16; ++length) {
            const int n = counts[length - 1];
            valueOffset[length] = k - code;
            if (n > 0) {
                for (int i = 0; i < n; ++i, ++k, ++code) {
                    // Codes fit their length, and none is all ones.
                    if (code + 1 >= (1 << length))
                        return false;
                    if (length <= 9)
                        for (int fill = 0; fill < (1 << (9 - length)); ++fill)
                            look[(code << (9 - length)) | fill] = quint16((length << 8) | symbols[k]);
                }
                maxCode[length] = code - 1;
            } else {
                maxCode[length] = -1;
            }
            code <<= 1;
        }
        maxCode[17] = 0x7FFFFFFF;
        for (int i = 0; i < total; ++i) {
            if (dc && symbols[i] > 15)
                return false;
            values[i] = symbols[i];
        }
        defined = true;
        return true;
    }
};

// Why a walk of entropy-coded data stopped.
enum class Walked { Done, Cut, Bad };

// The bits of one scan's entropy-coded data: stuffed zero bytes dropped, ending at a marker.
class Bits
{
public:
    Bits(const uchar* from, const uchar* end) : m_at(from), m_end(end) {}

    // The next Huffman value; Cut when the data end first, Bad for a code the table lacks.
    Walked Decode(const Huffman& table, int& value)
    {
        Fill();
        if (m_count == 0)
            return Walked::Cut;
        const quint16 entry = table.look[m_buffer >> (64 - 9)];
        if (entry) {
            const int length = entry >> 8;
            if (length > m_count)
                return Walked::Cut;
            Drop(length);
            value = entry & 0xFF;
            return Walked::Done;
        }
        for (int length = 10; length <= 16; ++length) {
            const auto code = qint32(m_buffer >> (64 - length));
            if (code <= table.maxCode[length]) {
                if (length > m_count)
                    return Walked::Cut;
                Drop(length);
                const int index = code + table.valueOffset[length];
                if (index < 0 || index > 255)
                    return Walked::Bad;
                value = table.values[index];
                return Walked::Done;
            }
        }
        return m_count < 16 ? Walked::Cut : Walked::Bad;
    }

    Walked Skip(int count, int* value = nullptr)
    {
        if (count == 0)
            return Walked::Done;
        Fill();
        if (count > m_count)
            return Walked::Cut;
        if (value)
            *value = int(m_buffer >> (64 - count));
        Drop(count);
        return Walked::Done;
    }

    // The restart marker `number` (0 to 7) must come next, after the bits left in its byte.
    bool Restart(int number)
    {
        m_buffer = 0;
        m_count = 0;
        m_marker = false;
        while (m_at + 1 < m_end && m_at[0] == 0xFF && m_at[1] == 0xFF)
            ++m_at;
        if (m_at + 1 >= m_end || m_at[0] != 0xFF || m_at[1] != 0xD0 + number)
            return false;
        m_at += 2;
        return true;
    }

private:
    void Fill()
    {
        while (m_count <= 56 && !m_marker) {
            if (m_at >= m_end) {
                m_marker = true;
                return;
            }
            const uchar byte = *m_at;
            if (byte == 0xFF) {
                if (m_at + 1 < m_end && m_at[1] == 0x00) {
                    m_at += 2;
                } else {
                    m_marker = true;
                    return;
                }
            } else {
                ++m_at;
            }
            m_buffer |= quint64(byte) << (56 - m_count);
            m_count += 8;
        }
    }
    void Drop(int count)
    {
        m_buffer <<= count;
        m_count -= count;
    }

    const uchar* m_at;
    const uchar* m_end;
    quint64 m_buffer = 0;
    int m_count = 0;
    bool m_marker = false;
};

// One scan as its header gives it.
struct ScanHeader
{
    int count = 0;
    std::array<int, 4> components{}; // indexes into the frame's components
    int start = 0;
    int end = 63;
    int high = 0;
    int low = 0;
};

// Walks the markers of one JPEG file; Read() fills the header or its fault. The first walk reads
// markers and bounds; a Whole read walks again through the entropy-coded data of every scan.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size())
    {}

    TJpegHeader Read(TJpegHeader::Depth depth)
    {
        TJpegHeader header;
        header.fault = Walk();
        if (header.fault.isEmpty())
            header.fault = CheckSizes();
        if (header.fault.isEmpty() && depth == TJpegHeader::Whole) {
            m_decode = true;
            Restart();
            header.fault = Walk();
        }
        header.width = m_width;
        header.height = m_height;
        header.progressive = m_progressive;
        header.scans = m_scans;
        for (const Component& component : m_components)
            header.mostScansOfComponent = qMax(header.mostScansOfComponent, component.scans);
        header.entropyBytes = m_entropyBytes;
        header.scanBlocks = m_scanBlocks;
        header.coefficientBytes = m_coefficientBytes;
        return header;
    }

private:
    int U16(qsizetype at) const { return (m_data[at] << 8) | m_data[at + 1]; }

    // Back to the start for the second walk: the frame is read again, the tables anew.
    void Restart()
    {
        m_components.clear();
        m_scans = 0;
        m_entropyBytes = 0;
        m_scanBlocks = 0;
        m_restartInterval = 0;
        m_quantDefined = 0;
        m_dc.fill(Huffman());
        m_ac.fill(Huffman());
    }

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
            else if (marker == 0xDB)
                fault = QuantTables(body, bodyLength);
            else if (marker == 0xC4 && m_decode)
                fault = Tables(body, bodyLength);
            else if (marker == 0xDD && m_decode)
                fault = RestartInterval(body, bodyLength);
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
            Component component;
            component.id = m_data[at];
            component.h = m_data[at + 1] >> 4;
            component.v = m_data[at + 1] & 0x0F;
            component.quantTable = m_data[at + 2];
            if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4 ||
                Find(component.id) >= 0)
                return Damaged(QStringLiteral("帧头错误"));
            m_components << component;
        }
        m_progressive = progressive;
        m_hMax = 1;
        m_vMax = 1;
        for (const Component& component : m_components) {
            m_hMax = qMax(m_hMax, component.h);
            m_vMax = qMax(m_vMax, component.v);
        }
        for (Component& component : m_components) {
            const qint64 width = (qint64(m_width) * component.h + m_hMax - 1) / m_hMax;
            const qint64 height = (qint64(m_height) * component.v + m_vMax - 1) / m_vMax;
            component.blocksWide = (width + 7) / 8;
            component.blocksHigh = (height + 7) / 8;
        }
        if (qint64(m_width) * m_height > TJpegHeader::kMaxPixels)
            return TooLarge();
        return QString();
    }

    QString TooLarge() const
    {
        return QStringLiteral("太大：%1×%2 像素，最多 %3 万像素")
            .arg(m_width)
            .arg(m_height)
            .arg(TJpegHeader::kMaxPixels / 10000);
    }

    int Find(int id) const
    {
        for (int i = 0; i < m_components.size(); ++i)
            if (m_components[i].id == id)
                return i;
        return -1;
    }

    QString Tables(qsizetype body, int length)
    {
        for (qsizetype at = body; at < body + length;) {
            if (at + 17 > body + length)
                return Damaged(QStringLiteral("哈夫曼表错误"));
            const int kind = m_data[at] >> 4;
            const int id = m_data[at] & 0x0F;
            int total = 0;
            for (int i = 1; i <= 16; ++i)
                total += m_data[at + i];
            if (kind > 1 || id > 3 || total > 256 || at + 17 + total > body + length)
                return Damaged(QStringLiteral("哈夫曼表错误"));
            Huffman& table = kind == 0 ? m_dc[id] : m_ac[id];
            if (!table.Build(m_data + at + 1, m_data + at + 17, total, kind == 0)) {
                table = Huffman();
                table.defined = true;
                table.broken = true;
            }
            at += 17 + total;
        }
        return QString();
    }

    QString QuantTables(qsizetype body, int length)
    {
        for (qsizetype at = body; at < body + length;) {
            const int precision = m_data[at] >> 4;
            const int id = m_data[at] & 0x0F;
            const int size = 1 + (precision == 0 ? 64 : 128);
            if (precision > 1 || id > 3 || at + size > body + length)
                return Damaged(QStringLiteral("量化表错误"));
            m_quantDefined |= 1 << id;
            at += size;
        }
        return QString();
    }

    QString RestartInterval(qsizetype body, int length)
    {
        if (length != 2)
            return Damaged(QStringLiteral("复位间隔段错误"));
        m_restartInterval = U16(body);
        return QString();
    }

    // The scan header, then its entropy-coded data up to the marker that ends them (`at` moves there).
    QString Scan(qsizetype body, int length, qsizetype& at)
    {
        if (m_components.isEmpty())
            return Damaged(QStringLiteral("扫描段出现在帧头之前"));
        ScanHeader scan;
        scan.count = length > 0 ? m_data[body] : 0;
        if (scan.count < 1 || scan.count > 4 || length != 4 + 2 * scan.count)
            return Damaged(QStringLiteral("扫描段长度错误"));
        scan.start = m_data[body + 1 + 2 * scan.count];
        scan.end = m_data[body + 2 + 2 * scan.count];
        scan.high = m_data[body + 3 + 2 * scan.count] >> 4;
        scan.low = m_data[body + 3 + 2 * scan.count] & 0x0F;
        const bool spectral =
            m_progressive ? scan.start <= scan.end && scan.end <= 63 && (scan.start > 0 || scan.end == 0) &&
                                (scan.start == 0 || scan.count == 1) && scan.high <= 13 && scan.low <= 13 &&
                                (scan.high == 0 || scan.low == scan.high - 1)
                          : scan.start == 0 && scan.end == 63 && scan.high == 0 && scan.low == 0;
        if (!spectral)
            return Damaged(QStringLiteral("扫描参数错误"));
        int blocks = 0;
        for (int i = 0; i < scan.count; ++i) {
            const int index = Find(m_data[body + 1 + 2 * i]);
            if (index < 0)
                return Damaged(QStringLiteral("扫描段引用了不存在的颜色分量"));
            for (int j = 0; j < i; ++j)
                if (scan.components[j] == index)
                    return Damaged(QStringLiteral("扫描参数错误"));
            scan.components[i] = index;
            Component& component = m_components[index];
            if (component.quantTable > 3 || !(m_quantDefined & (1 << component.quantTable)))
                return Damaged(QStringLiteral("缺少量化表"));
            component.dcTable = m_data[body + 2 + 2 * i] >> 4;
            component.acTable = m_data[body + 2 + 2 * i] & 0x0F;
            blocks += scan.count == 1 ? 1 : component.h * component.v;
            if (scan.start == 0)
                component.dcScanned = true;
            if (++component.scans > TJpegHeader::kMaxScansPerComponent)
                return QStringLiteral("解码太费时：颜色分量 %1 有超过 %2 个扫描段")
                    .arg(component.id)
                    .arg(TJpegHeader::kMaxScansPerComponent);
        }
        if (blocks > 10)
            return Damaged(QStringLiteral("扫描参数错误"));
        ++m_scans;
        m_scanBlocks += BlocksOf(scan);
        if (m_scanBlocks > TJpegHeader::kMaxScanBlocks)
            return QStringLiteral("解码太费时：各扫描段共有超过 %1 万个8×8块")
                .arg(TJpegHeader::kMaxScanBlocks / 10000);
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
            QString fault;
            if (m_decode)
                fault = WalkData(scan, at, mark);
            at = mark;
            return fault;
        }
    }

    // An interleaved scan goes through whole MCUs; a scan of one component through its blocks.
    qint64 McusWide() const { return (qint64(m_width) + 8 * m_hMax - 1) / (8 * m_hMax); }
    qint64 McusHigh() const { return (qint64(m_height) + 8 * m_vMax - 1) / (8 * m_vMax); }

    qint64 BlocksOf(const ScanHeader& scan) const
    {
        if (scan.count == 1) {
            const Component& component = m_components[scan.components[0]];
            return component.blocksWide * component.blocksHigh;
        }
        qint64 perMcu = 0;
        for (int i = 0; i < scan.count; ++i)
            perMcu += m_components[scan.components[i]].h * m_components[scan.components[i]].v;
        return McusWide() * McusHigh() * perMcu;
    }

    // The scan's entropy-coded data in [from, to) must hold each of its blocks.
    QString WalkData(const ScanHeader& scan, qsizetype from, qsizetype to)
    {
        for (int i = 0; i < scan.count; ++i) {
            Component& component = m_components[scan.components[i]];
            const bool needsDc = scan.start == 0 && scan.high == 0;
            const bool needsAc = scan.end > 0;
            if ((needsDc && component.dcTable > 1 &&
                 (component.dcTable > 3 || !m_dc[component.dcTable].defined)) ||
                (needsAc && component.acTable > 1 &&
                 (component.acTable > 3 || !m_ac[component.acTable].defined)))
                return Damaged(QStringLiteral("缺少哈夫曼表"));
            if ((needsDc && m_dc[component.dcTable].broken) || (needsAc && m_ac[component.acTable].broken))
                return Damaged(QStringLiteral("哈夫曼表错误"));
            // Decoders take the standard tables for a missing table 0 or 1 (as motion-JPEG frames
            // leave them out): such a scan is not walked.
            if ((needsDc && !m_dc[component.dcTable].defined) ||
                (needsAc && !m_ac[component.acTable].defined))
                return QString();
            if (m_progressive && scan.start > 0 && component.nonZero.empty())
                component.nonZero.assign(size_t(component.blocksWide * component.blocksHigh), 0);
        }
        Bits bits(m_data + from, m_data + to);
        const qint64 mcus = scan.count == 1 ? BlocksOf(scan) : McusWide() * McusHigh();
        int eobRun = 0;
        int restarts = 0;
        Walked walked = Walked::Done;
        for (qint64 mcu = 0; mcu < mcus && walked == Walked::Done; ++mcu) {
            if (m_restartInterval > 0 && mcu > 0 && mcu % m_restartInterval == 0) {
                if (!bits.Restart(restarts++ & 7))
                    return Damaged(QStringLiteral("复位标记错误"));
                eobRun = 0;
            }
            if (scan.count == 1) {
                walked = Block(scan, m_components[scan.components[0]], mcu, bits, eobRun);
                continue;
            }
            for (int i = 0; i < scan.count && walked == Walked::Done; ++i) {
                Component& component = m_components[scan.components[i]];
                for (int b = 0; b < component.h * component.v && walked == Walked::Done; ++b)
                    walked = Block(scan, component, -1, bits, eobRun);
            }
        }
        if (walked == Walked::Cut)
            return kScanCut.arg(m_scans);
        if (walked == Walked::Bad)
            return Damaged(QStringLiteral("第%1个扫描段的图像数据有错").arg(m_scans));
        return QString();
    }

    // One block's codes; `index` is the block's place in its component (scans of one component).
    Walked Block(const ScanHeader& scan, Component& component, qint64 index, Bits& bits, int& eobRun)
    {
        int value = 0;
        Walked walked = Walked::Done;
        if (scan.start == 0) {
            if (scan.high > 0)
                return bits.Skip(1); // a DC refinement bit
            if ((walked = bits.Decode(m_dc[component.dcTable], value)) != Walked::Done)
                return walked;
            if ((walked = bits.Skip(value)) != Walked::Done || scan.end == 0)
                return walked;
            // Sequential: the AC coefficients follow in the same block.
            for (int k = 1; k < 64; ++k) {
                if ((walked = bits.Decode(m_ac[component.acTable], value)) != Walked::Done)
                    return walked;
                const int run = value >> 4;
                const int size = value & 0x0F;
                if (size == 0) {
                    if (run != 15)
                        break;
                    k += 15;
                    continue;
                }
                k += run;
                if ((walked = bits.Skip(size)) != Walked::Done)
                    return walked;
            }
            return Walked::Done;
        }
        quint64& nonZero = component.nonZero[size_t(index)];
        const Huffman& table = m_ac[component.acTable];
        if (scan.high == 0) {
            // A first AC scan: runs of blocks with no more coefficients are counted.
            if (eobRun > 0) {
                --eobRun;
                return Walked::Done;
            }
            for (int k = scan.start; k <= scan.end; ++k) {
                if ((walked = bits.Decode(table, value)) != Walked::Done)
                    return walked;
                const int run = value >> 4;
                const int size = value & 0x0F;
                if (size == 0) {
                    if (run < 15) {
                        int extra = 0;
                        if ((walked = bits.Skip(run, &extra)) != Walked::Done)
                            return walked;
                        eobRun = (1 << run) + extra - 1;
                        return Walked::Done;
                    }
                    k += 15;
                    continue;
                }
                k += run;
                if ((walked = bits.Skip(size)) != Walked::Done)
                    return walked;
                // A run past the block lands on its last coefficient, as decoders take it.
                nonZero |= quint64(1) << qMin(k, 63);
            }
            return Walked::Done;
        }
        // A refining AC scan: a correction bit for every coefficient that is non-zero already.
        int k = scan.start;
        if (eobRun == 0) {
            for (; k <= scan.end; ++k) {
                if ((walked = bits.Decode(table, value)) != Walked::Done)
                    return walked;
                int run = value >> 4;
                const int size = value & 0x0F;
                if (size != 0) {
                    if (size != 1)
                        return Walked::Bad;
                    if ((walked = bits.Skip(1)) != Walked::Done)
                        return walked;
                } else if (run != 15) {
                    int extra = 0;
                    if ((walked = bits.Skip(run, &extra)) != Walked::Done)
                        return walked;
                    eobRun = (1 << run) + extra;
                    break;
                }
                do {
                    if (nonZero & (quint64(1) << k)) {
                        if ((walked = bits.Skip(1)) != Walked::Done)
                            return walked;
                    } else if (--run < 0) {
                        break;
                    }
                    ++k;
                } while (k <= scan.end);
                if (size != 0)
                    nonZero |= quint64(1) << qMin(k, 63);
            }
        }
        if (eobRun > 0) {
            for (; k <= scan.end; ++k)
                if ((nonZero & (quint64(1) << k)) && (walked = bits.Skip(1)) != Walked::Done)
                    return walked;
            --eobRun;
        }
        return Walked::Done;
    }

    // The data must be able to hold the picture the frame declares: one bit per 8 × 8 block of
    // every component at the least (the shortest Huffman code of a block's DC difference); a
    // decoder that reads several scans keeps every coefficient.
    QString CheckSizes()
    {
        for (const Component& component : m_components)
            if (!component.dcScanned)
                return Damaged(QStringLiteral("缺少颜色分量的图像数据"));
        qint64 blocks = 0;
        for (const Component& component : m_components)
            blocks += component.blocksWide * component.blocksHigh;
        if (m_entropyBytes * 8 < blocks)
            return QStringLiteral("声明的尺寸 %1×%2 与其图像数据（%3 字节）不符")
                .arg(m_width)
                .arg(m_height)
                .arg(m_entropyBytes);
        m_coefficientBytes = 0;
        if (m_progressive || m_scans > 1) {
            // Blocks rounded up to whole MCUs, as the decoder lays them out.
            for (const Component& component : m_components) {
                const qint64 wide = (component.blocksWide + component.h - 1) / component.h * component.h;
                const qint64 high = (component.blocksHigh + component.v - 1) / component.v * component.v;
                m_coefficientBytes += wide * high * 64 * 2;
            }
        }
        if (m_coefficientBytes > TJpegHeader::kMaxCoefficientBytes)
            return QStringLiteral("解码太费内存：%1×%2 像素的渐进式图片解码需要 %3 MB，最多 %4 MB")
                .arg(m_width)
                .arg(m_height)
                .arg((m_coefficientBytes + 999999) / 1000000)
                .arg(TJpegHeader::kMaxCoefficientBytes / 1000000);
        return QString();
    }

    const uchar* m_data;
    qsizetype m_size;
    bool m_decode = false;
    QList<Component> m_components;
    int m_width = 0;
    int m_height = 0;
    int m_hMax = 1;
    int m_vMax = 1;
    bool m_progressive = false;
    int m_scans = 0;
    qint64 m_entropyBytes = 0;
    qint64 m_scanBlocks = 0;
    qint64 m_coefficientBytes = 0;
    int m_restartInterval = 0;
    int m_quantDefined = 0; // a bit for each quantisation table defined so far
    std::array<Huffman, 4> m_dc;
    std::array<Huffman, 4> m_ac;
};

} // namespace

TJpegHeader TJpegHeader::Read(const QByteArray& bytes, Depth depth)
{
    return Reader(bytes).Read(depth);
}
