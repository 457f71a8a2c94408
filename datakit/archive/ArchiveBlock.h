#pragma once

#include "datakitarchive_export.h"

#include <QByteArray>

// One 16384-byte block of an archive entry, compressed on its own as a complete zlib stream.
namespace ArchiveBlock {

inline constexpr int BlockSize = 16384;

// The zlib stream of `block` at `level` (-1 = zlib's default), or an empty array when the
// stream does not fit in BlockSize bytes and the block is to be stored as it is.
// Throws TArchiveError(6) when zlib fails.
DATAKITARCHIVE_EXPORT QByteArray Compress(const QByteArray& block, int level);

// The block a complete zlib stream inflates to; throws TArchiveError(6) on a damaged stream
// or one that inflates past BlockSize bytes.
DATAKITARCHIVE_EXPORT QByteArray Inflate(const QByteArray& stream);

} // namespace ArchiveBlock
