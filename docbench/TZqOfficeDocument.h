#pragma once

#include "TOfficeRecords.h"
#include "docbench_export.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>

// An office document: rich text whose inserted and deleted runs carry the id of their revision,
// with its revisions, signatures and seals. Signatures and seals sit in the text as images that
// the document draws itself; it loads no other resource (no file, no network).
class DOCBENCH_EXPORT TZqOfficeDocument : public QTextDocument
{
    Q_OBJECT
public:
    static constexpr int kInsertProperty = QTextFormat::UserProperty + 101;
    static constexpr int kDeleteProperty = QTextFormat::UserProperty + 102;
    static const QString kSealScheme;
    static const QString kSignScheme;

    explicit TZqOfficeDocument(QObject* parent = nullptr);
    ~TZqOfficeDocument() override;

    // The stored form (TOfficeContainer); records the text no longer refers to are left out.
    QByteArray ToBytes() const;
    // What the stored form holds, before it is packed.
    QJsonObject Payload() const;
    // Null with `error` set when the bytes are not a whole document, or one beyond a bound
    // (TOfficeBounds; `pastBound` tells which).
    static std::unique_ptr<TZqOfficeDocument> FromBytes(const QByteArray& bytes, QString* error,
                                                        bool* pastBound = nullptr);
    // A copy as it reads with every change accepted: deleted runs left out, no marks.
    std::unique_ptr<TZqOfficeDocument> FinalCopy() const;
    // The text with its formats and revision marks in a fixed form, seals left out: what a seal's
    // digest covers.
    QByteArray DigestContent() const;

    QMap<int, TOfficeRevision> Revisions;
    QMap<int, TOfficeSignature> Signatures;
    QMap<int, TOfficeSeal> Seals;
    bool Tracking = false;

    // Ids stay inside TOfficeBounds::kMaxId.
    int NewId();
    int LastId() const { return m_lastId; }
    // Why the document's signatures and seals would be beyond the bounds (TOfficeBounds) with one
    // more signature or seal, or empty.
    QString BeyondBounds(const TOfficeSignature* addedSignature, int addedSeals) const;
    // The revision a run belongs to, or null.
    const TOfficeRevision* RevisionOf(const QTextCharFormat& format) const;
    // The text of each revision still in the document, by id.
    QMap<int, QString> RevisionTexts() const;
    // Seal ids in the order they stand in the text.
    QList<int> SealsInText() const;

    static QString ImageName(const QString& scheme, int id);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QJsonArray BlocksJson(bool withSeals, QSet<QString>* images, QSet<int>* revisions) const;
    bool ReadBlocks(const QJsonArray& blocks, bool skipDeleted, QString* error);
    void CopyRecords(const TZqOfficeDocument& from);

    int m_lastId = 0;
    mutable QHash<QString, QImage> m_images;
};
