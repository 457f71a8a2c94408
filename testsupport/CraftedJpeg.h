#pragma once

#include <QByteArray>
#include <QtEndian>

// Progressive JPEG files as a crafted photo is made: a flat grey or colour picture (4:4:4) of
// any size whose data are a DC scan and then `acScans` rounds of one AC scan per component, each
// ending every block at once (EOB runs). Decoders take them: each scan costs a pass over every
// block, the file only a few bytes per scan.
class CraftedJpeg
{
public:
    static QByteArray Make(int width, int height, int components, int acScans)
    {
        CraftedJpeg jpeg;
        QByteArray& out = jpeg.m_out;
        out.append("\xFF\xD8", 2);
        jpeg.Segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
        QByteArray frame(6, '\0');
        frame[0] = 8;
        qToBigEndian<quint16>(quint16(height), frame.data() + 1);
        qToBigEndian<quint16>(quint16(width), frame.data() + 3);
        frame[5] = char(components);
        for (int i = 0; i < components; ++i)
            frame.append(char(i + 1)).append(char(0x11)).append('\0');
        jpeg.Segment(0xC2, frame);
        // DC: one code, "0", for a difference of size 0. AC: 4-bit codes for the EOB runs 0 to 14.
        QByteArray dc(1, '\0');
        dc.append(char(1)).append(QByteArray(15, '\0')).append('\0');
        jpeg.Segment(0xC4, dc);
        QByteArray ac(1, char(0x10));
        ac.append(QByteArray(3, '\0')).append(char(15)).append(QByteArray(12, '\0'));
        for (int r = 0; r <= 14; ++r)
            ac.append(char(r << 4));
        jpeg.Segment(0xC4, ac);

        const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
        QByteArray scan(1, char(components));
        for (int i = 0; i < components; ++i)
            scan.append(char(i + 1)).append('\0');
        scan.append('\0').append('\0').append('\0');
        jpeg.Segment(0xDA, scan);
        for (qint64 b = 0; b < blocks * components; ++b)
            jpeg.Bits(0, 1);
        jpeg.Flush();
        for (int round = 0; round < acScans; ++round) {
            for (int c = 0; c < components; ++c) {
                QByteArray header(1, char(1));
                header.append(char(c + 1)).append('\0').append(char(1)).append(char(63)).append('\0');
                jpeg.Segment(0xDA, header);
                for (qint64 left = blocks; left > 0;) {
                    int r = 0;
                    while (r < 14 && (qint64(1) << (r + 1)) <= left)
                        ++r;
                    const qint64 run = qMin<qint64>(left, (qint64(1) << (r + 1)) - 1);
                    jpeg.Bits(r, 4);
                    jpeg.Bits(int(run - (qint64(1) << r)), r);
                    left -= run;
                }
                jpeg.Flush();
            }
        }
        out.append("\xFF\xD9", 2);
        return out;
    }

private:
    void Segment(int marker, const QByteArray& body)
    {
        m_out.append(char(0xFF)).append(char(marker));
        char length[2];
        qToBigEndian<quint16>(quint16(body.size() + 2), length);
        m_out.append(length, 2).append(body);
    }
    void Bits(int value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | ((value >> i) & 1);
            if (++m_filled == 8)
                Put();
        }
    }
    void Put()
    {
        m_out.append(char(m_byte));
        if (m_byte == 0xFF)
            m_out.append('\0');
        m_byte = 0;
        m_filled = 0;
    }
    // The last byte is filled with one bits.
    void Flush()
    {
        while (m_filled != 0)
            Bits(1, 1);
    }

    QByteArray m_out;
    int m_byte = 0;
    int m_filled = 0;
};
