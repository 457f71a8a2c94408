#pragma once

#include <QByteArray>
#include <QList>
#include <QPolygonF>
#include <QSize>
#include <QString>

// What a document keeps beside its text: who changed what and when, hand-written signatures
// and seals. The text refers to them by id.

struct TOfficeRevision
{
    int id = 0;
    bool insert = true; // else a deletion
    QString author;
    QString time; // yyyy-MM-dd HH:mm:ss
};

struct TOfficeSignature
{
    int id = 0;
    QString author;
    QString time;
    QSize size;
    QList<QPolygonF> strokes; // in the signature's own pixels
};

struct TOfficeSeal
{
    int id = 0;
    QString name; // "财务专用章"
    QString unit; // the issuing unit, around the rim
    QString author;
    QString time;
    QByteArray digest; // keyed digest of the content at stamping time
};
