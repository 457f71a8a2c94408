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
    // A document's file, by its size before it is read: a document inside every bound above packs
    // into a few MB.
    static constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;
    // Each font family is looked up when the document is laid out.
    static constexpr qint64 kMaxFonts = 100;
    // The texts of the records, drawn in seals and shown in tool tips and messages: a seal's name
    // (under the star) and unit (around the rim, one character at a time), and the operator who
    // revised, signed or stamped (operator names hold up to 50).
    static constexpr qint64 kMaxSealNameChars = 30;
    static constexpr qint64 kMaxSealUnitChars = 40;
    static constexpr qint64 kMaxAuthorChars = 100;
    // Every other text a document keeps beside its runs' text: times, font families, colours,
    // image names, digests.
    static constexpr qint64 kMaxShortTextChars = 100;
    // Ids of revisions, signatures and seals; a document's ids stay inside, so that a new one
    // never wraps.
    static constexpr int kMaxId = 1000 * 1000 * 1000;

    // Why a document of these totals is beyond the bounds, or empty.
    static QString Problem(const TOfficeTotals& totals);
    // The totals of a document's stored form (TZqOfficeDocument's JSON object).
    static TOfficeTotals OfPayload(const QJsonObject& payload);
    // Why a stored form's JSON text holds more than a document inside the bounds can, counted
    // without reading it; or empty.
    static QString JsonProblem(const QByteArray& json);
    // Why a pasted text would be beyond the bounds on its own, or empty.
    static QString TextProblem(const QString& text);
    // Why a stored form's texts (records and run attributes) or its fonts are beyond the bounds,
    // or empty.
    static QString TextsProblem(const QJsonObject& payload);
    // Why a seal's name or unit is beyond the bounds, or empty.
    static QString SealTextProblem(const QString& name, const QString& unit);
    // The size of a file as a refusal shows it.
    static QString SizeText(qint64 bytes);
    // Reads a regular file of at most `most` bytes, by its size before it is read and by the bytes
    // actually read. False with `error` naming the file as `what` ("文档文件", "印章文件") when it
    // is no regular file, cannot be read or is larger; `pastBound` is set then when it is larger.
    static bool ReadFile(const QString& fileName, qint64 most, const QString& what, QByteArray* bytes,
                         QString* error, bool* pastBound = nullptr);
};
