#pragma once

#include "docbench_export.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The stored form of an office document: a fixed header (magic, format version, payload length,
// SHA-256 of the payload) before a zlib-compressed JSON payload. A file that does not check out
// whole is refused with the reason, never read in part. Bytes beyond the file bound are refused
// before they are hashed, and a payload that would inflate beyond kMaxPayloadBytes before it is
// held in memory.
class DOCBENCH_EXPORT TOfficeContainer
{
public:
    TOfficeContainer() = delete;

    static constexpr quint16 kVersion = 1;
    static constexpr qint64 kMaxPayloadBytes = 32 * 1024 * 1024;

    static QByteArray Encode(const QJsonObject& payload);
    // The payload, or an empty object with `error` set; `pastBound` tells a document refused for a
    // bound it passes (TOfficeBounds) from a damaged one.
    static QJsonObject Decode(const QByteArray& bytes, QString* error, bool* pastBound = nullptr);
};
