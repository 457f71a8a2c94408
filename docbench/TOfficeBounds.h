#pragma once

#include "docbench_export.h"

#include <QJsonArray>
#include <QList>
#include <QPolygonF>
#include <QSize>
#include <QString>

class QJsonObject;

// What one document holds that costs time to open, lay out and paint, counted before anything is
// made of it.
struct DOCBENCH_EXPORT TOfficeTotals
{
    qsizetype signatures = 0;
    qint64 signaturePixels = 0; // of the pictures drawn
    qint64 strokePoints = 0;
    double strokeLength = 0; // in the pixels of the pictures drawn
    qsizetype seals = 0;
    qsizetype revisions = 0;
    qsizetype paragraphs = 0;
    qint64 runs = 0;
    qint64 mostRunsInParagraph = 0;
    qint64 characters = 0;
    qint64 mostCharactersInParagraph = 0;

    void AddSignature(const QSize& declared, const QList<QPolygonF>& strokes);
    // Strokes as stored: flat x,y lists.
    void AddSignature(const QSize& declared, const QJsonArray& strokes);
    void AddParagraph(qint64 runs, qint64 characters);
};

// The bounds of a document. Reading, laying out and painting a document inside all of them takes
// well under a second; none of them is reached by a real office document (see the README).
class DOCBENCH_EXPORT TOfficeBounds
{
public:
    TOfficeBounds() = delete;

    static constexpr int kMaxSignatures = 100;
    static constexpr qint64 kMaxSignaturePixelsTotal = 8LL * 1000 * 1000;
    static constexpr qint64 kMaxStrokePoints = 20000;
    // Antialiased wide lines cost by their length, which the points do not bound.
    static constexpr qint64 kMaxStrokeLength = 400000;
    static constexpr int kMaxSeals = 100;
    static constexpr qint64 kMaxParagraphs = 10000;
    static constexpr qint64 kMaxRuns = 10000;
    // A paragraph is laid out at one go, and its cost grows faster than its runs and characters.
    static constexpr qint64 kMaxRunsInParagraph = 2000;
    static constexpr qint64 kMaxCharacters = 500000;
    static constexpr qint64 kMaxCharactersInParagraph = 20000;
    // A revision marks one insertion or deletion of an operator's, and at least one run.
    static constexpr qint64 kMaxRevisions = kMaxRuns;
    // What the stored form of a document inside the bounds above holds at most: JSON objects (the
    // document, its paragraphs, runs, revisions, signatures and seals) and items (values in arrays
    // and members of objects: 14 to a run, 5 to a revision, 2 to a stroke point). Reading JSON
    // costs by its items, objects most, so a file is counted before it is read.
    static constexpr qint64 kMaxJsonObjects =
        1 + kMaxParagraphs + kMaxRuns + kMaxRevisions + kMaxSignatures + kMaxSeals;
    static constexpr qint64 kMaxJsonItems = 8 + 3 * kMaxParagraphs + 14 * kMaxRuns + 5 * kMaxRevisions +
                                            8 * kMaxSignatures + 3 * kMaxStrokePoints + 8 * kMaxSeals;

    // Why a document of these totals is beyond the bounds, or empty.
    static QString Problem(const TOfficeTotals& totals);
    // The totals of a document's stored form (TZqOfficeDocument's JSON object).
    static TOfficeTotals OfPayload(const QJsonObject& payload);
    // Why a stored form's JSON text holds more than a document inside the bounds can, counted
    // without reading it; or empty.
    static QString JsonProblem(const QByteArray& json);
    // Why a pasted text would be beyond the bounds on its own, or empty.
    static QString TextProblem(const QString& text);
};
