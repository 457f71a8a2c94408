#pragma once

#include "uikitbase_export.h"

#include <QByteArray>
#include <QString>

// Code page 936 text: the GB18030 bytes of a string and back, as files and stored
// secrets of earlier installations hold them.
class UIKITBASE_EXPORT TextCodec
{
public:
    TextCodec() = delete;

    static QByteArray ToGb18030(const QString& text);
    static QString FromGb18030(const QByteArray& bytes);
    static bool IsValidUtf8(const QByteArray& bytes);
};
