/*
 * Compresses and inflates one archive block at a time with zlib, each call a complete one-shot
 * stream into a buffer of BlockSize bytes. Compress answers empty when the deflated stream would
 * not fit, so the caller stores the block raw. Inflate refuses any stream that does not end within
 * that buffer.
 */
#include "ArchiveBlock.h"

#include "TArchiveError.h"

#include <zlib.h>

namespace ArchiveBlock {

QByteArray Compress(const QByteArray& block, int level)
{
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK)
        throw TArchiveError(TArchiveError::CompressionError);
    QByteArray out(BlockSize, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData()));
    zs.avail_in = uInt(block.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    // The bytes produced are the buffer's size less what zlib left unused, read before deflateEnd.
    const int written = BlockSize - int(zs.avail_out);
    deflateEnd(&zs);
    if (rc == Z_STREAM_END)
        return out.left(written);
    // After Z_FINISH, Z_OK or Z_BUF_ERROR means the output buffer filled before the stream ended.
    if (rc == Z_OK || rc == Z_BUF_ERROR)
        return {};
    throw TArchiveError(TArchiveError::CompressionError);
}

QByteArray Inflate(const QByteArray& stream)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw TArchiveError(TArchiveError::CompressionError);
    QByteArray out(BlockSize, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    zs.avail_in = uInt(stream.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    const int written = BlockSize - int(zs.avail_out);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw TArchiveError(TArchiveError::CompressionError);
    return out.left(written);
}

} // namespace ArchiveBlock
