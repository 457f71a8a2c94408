/*
 * Converts between Qt strings and GB18030 bytes by passing their UTF-8 form through iconv, and
 * tests bytes for valid UTF-8 with Qt's decoder.
 */
#include "TextCodec.h"

#include <QStringDecoder>

#include <iconv.h>

namespace {

// Returns empty for empty input, or when iconv offers no such conversion.
QByteArray convert(const QByteArray& input, const char* from, const char* to)
{
    if (input.isEmpty())
        return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray output;
    // Four output bytes per input byte plus slack are reserved up front, so one pass is enough.
    output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                break; // cannot happen with the size reserved above
            // A byte that is no character: skip it rather than lose the rest.
            ++in;
            --inLeft;
        }
    }
    // Flushes any pending shift state into the output before closing.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    iconv_close(cd);
    // Drops the unused tail of the reserved buffer.
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return output;
}

} // namespace

QByteArray TextCodec::ToGb18030(const QString& text)
{
    return convert(text.toUtf8(), "UTF-8", "GB18030");
}

QString TextCodec::FromGb18030(const QByteArray& bytes)
{
    return QString::fromUtf8(convert(bytes, "GB18030", "UTF-8"));
}

bool TextCodec::IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes); // decoding happens on conversion
    Q_UNUSED(decoded);
    return !decoder.hasError();
}
