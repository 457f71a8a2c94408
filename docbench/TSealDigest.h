#pragma once

#include "TOfficeRecords.h"
#include "docbench_export.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TZqOfficeDocument;

// The keyed digest (HMAC-SHA256, key from the deployment settings) a seal carries: it covers the
// document's content at stamping time and the seal's own name, unit, stamper and time.
class DOCBENCH_EXPORT TSealDigest
{
public:
    TSealDigest() = delete;

    struct Check
    {
        TOfficeSeal seal;
        bool intact = false;
    };

    // Empty when no key can be had (the settings file cannot be written).
    static QByteArray Compute(const TZqOfficeDocument& document, const TOfficeSeal& seal);
    // Every seal in the text, in order, checked against the content as it is now.
    static QList<Check> Verify(const TZqOfficeDocument& document);
    // What the operator is told.
    static QString Report(const QList<Check>& checks);
};
