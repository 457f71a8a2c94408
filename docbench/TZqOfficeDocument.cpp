/*
 * Converts an office document between its rich text and a JSON payload packed by TOfficeContainer,
 * and answers questions about its revisions, signatures and seals. BlocksJson turns blocks and
 * fragments into runs, and Payload adds only the records those runs refer to. FromBytes decodes
 * the payload, checks bounds and ids, and fills the record maps before ReadBlocks rebuilds the
 * text, because every revision mark and image run must name an existing record. FinalCopy and
 * DigestContent reuse BlocksJson: the first to drop deleted runs, the second to leave seals out.
 * loadResource draws seal and signature pictures from the records and caches them by name.
 */
#include "TZqOfficeDocument.h"

#include "TOfficeBounds.h"
#include "TOfficeContainer.h"
#include "TSealImage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

// Image names are these scheme prefixes joined to a record id by a colon; ImageName builds such
// names and imageId takes them apart.
const QString TZqOfficeDocument::kSealScheme = QStringLiteral("zqseal");
const QString TZqOfficeDocument::kSignScheme = QStringLiteral("zqsign");

namespace {

// The character attributes a document keeps; others (from pasted text) are not stored.
QJsonObject formatJson(const QTextCharFormat& f)
{
    // Each key is written only when the format sets that property explicitly, so an unset
    // attribute is absent rather than stored as a default. Of several font families only the first
    // is kept.
    QJsonObject o;
    if (f.hasProperty(QTextFormat::FontFamilies) && !f.fontFamilies().toStringList().isEmpty())
        o[QStringLiteral("font")] = f.fontFamilies().toStringList().first();
    if (f.hasProperty(QTextFormat::FontPointSize))
        o[QStringLiteral("size")] = f.fontPointSize();
    if (f.hasProperty(QTextFormat::FontWeight))
        o[QStringLiteral("weight")] = f.fontWeight();
    if (f.hasProperty(QTextFormat::FontItalic))
        o[QStringLiteral("italic")] = f.fontItalic();
    if (f.hasProperty(QTextFormat::TextUnderlineStyle))
        o[QStringLiteral("underline")] = f.fontUnderline();
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        o[QStringLiteral("strike")] = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::FontStretch))
        o[QStringLiteral("stretch")] = f.fontStretch();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        o[QStringLiteral("color")] = f.foreground().color().name();
    // Revision marks are stored as the plain int id of their revision record.
    if (f.hasProperty(TZqOfficeDocument::kInsertProperty))
        o[QStringLiteral("ins")] = f.intProperty(TZqOfficeDocument::kInsertProperty);
    if (f.hasProperty(TZqOfficeDocument::kDeleteProperty))
        o[QStringLiteral("del")] = f.intProperty(TZqOfficeDocument::kDeleteProperty);
    return o;
}

// Only keys present in the object are applied, so anything absent keeps the format's own default.
void readFormat(const QJsonObject& o, QTextCharFormat& f)
{
    if (o.contains(QStringLiteral("font")))
        f.setFontFamilies({o[QStringLiteral("font")].toString()});
    // A size of zero or below is ignored and the point size stays unset.
    if (o.contains(QStringLiteral("size")) && o[QStringLiteral("size")].toDouble() > 0)
        f.setFontPointSize(o[QStringLiteral("size")].toDouble());
    if (o.contains(QStringLiteral("weight")))
        f.setFontWeight(o[QStringLiteral("weight")].toInt());
    if (o.contains(QStringLiteral("italic")))
        f.setFontItalic(o[QStringLiteral("italic")].toBool());
    if (o.contains(QStringLiteral("underline")))
        f.setFontUnderline(o[QStringLiteral("underline")].toBool());
    if (o.contains(QStringLiteral("strike")))
        f.setFontStrikeOut(o[QStringLiteral("strike")].toBool());
    if (o.contains(QStringLiteral("stretch")))
        f.setFontStretch(o[QStringLiteral("stretch")].toInt());
    // The colour string is the form QColor::name writes, for example "#ff0000".
    if (o.contains(QStringLiteral("color")))
        f.setForeground(QColor(o[QStringLiteral("color")].toString()));
    if (o.contains(QStringLiteral("ins")))
        f.setProperty(TZqOfficeDocument::kInsertProperty, o[QStringLiteral("ins")].toInt());
    if (o.contains(QStringLiteral("del")))
        f.setProperty(TZqOfficeDocument::kDeleteProperty, o[QStringLiteral("del")].toInt());
}

// Image names look like "zqseal:3"; the id, or 0.
int imageId(const QString& name, const QString& scheme)
{
    // For example, "zqseal:3" with kSealScheme gives 3, while "zqseal:x", "zqseal:0" and
    // "zqsign:3" all give 0. That is why 0 means "not an image of this scheme" and why record ids
    // start at 1.
    if (!name.startsWith(scheme + QLatin1Char(':')))
        return 0;
    bool ok = false;
    const int id = name.mid(scheme.size() + 1).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

QJsonArray strokesJson(const QList<QPolygonF>& strokes)
{
    QJsonArray all;
    for (const QPolygonF& stroke : strokes) {
        QJsonArray points;
        for (const QPointF& p : stroke) {
            // Coordinates are rounded to one decimal place: 12.345 becomes qRound(123.45) = 123,
            // then 12.3.
            points.append(qRound(p.x() * 10) / 10.0);
            points.append(qRound(p.y() * 10) / 10.0);
        }
        all.append(points);
    }
    return all;
}

QList<QPolygonF> readStrokes(const QJsonArray& all)
{
    QList<QPolygonF> strokes;
    for (const QJsonValue& value : all) {
        const QJsonArray points = value.toArray();
        QPolygonF stroke;
        // Values are read in x,y pairs and a trailing odd value is dropped, so [1,2,3] gives the
        // single point (1,2). A value that is not an array gives an empty stroke.
        for (qsizetype i = 0; i + 1 < points.size(); i += 2)
            stroke << QPointF(points[i].toDouble(), points[i + 1].toDouble());
        strokes << stroke;
    }
    return strokes;
}

} // namespace

TZqOfficeDocument::TZqOfficeDocument(QObject* parent) : QTextDocument(parent) {}

TZqOfficeDocument::~TZqOfficeDocument() = default;

// The inverse of imageId: ("zqsign", 7) gives "zqsign:7".
QString TZqOfficeDocument::ImageName(const QString& scheme, int id)
{
    return scheme + QLatin1Char(':') + QString::number(id);
}

// Each block becomes an object with an optional "align" and its "runs". When `images` and
// `revisions` are given, they collect every image name and revision id the text refers to; Payload
// uses them to decide which records to write.
QJsonArray TZqOfficeDocument::BlocksJson(bool withSeals, QSet<QString>* images, QSet<int>* revisions) const
{
    QJsonArray blocks;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        QJsonObject b;
        // Alignment is written only when the block sets it explicitly.
        if (block.blockFormat().hasProperty(QTextFormat::BlockAlignment))
            b[QStringLiteral("align")] = int(block.blockFormat().alignment());
        QJsonArray runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            QJsonObject run = formatJson(format);
            // Revision ids are collected before seal runs are skipped, so a mark carried by a seal
            // image still keeps its revision record.
            if (revisions) {
                for (int property : {kInsertProperty, kDeleteProperty}) {
                    if (format.hasProperty(property))
                        revisions->insert(format.intProperty(property));
                }
            }
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                // With `withSeals` false, seal images vanish from the output entirely;
                // DigestContent relies on this.
                if (!withSeals && imageId(image.name(), kSealScheme))
                    continue;
                if (images)
                    images->insert(image.name());
                run[QStringLiteral("image")] = image.name();
                run[QStringLiteral("w")] = image.width();
                run[QStringLiteral("h")] = image.height();
                // One object character per image run.
                for (int i = 0; i < fragment.length(); ++i)
                    runs.append(run);
                continue;
            }
            // Runs of the same format are one, however the text was typed.
            if (!runs.isEmpty()) {
                QJsonObject last = runs.last().toObject();
                const QString lastText = last.take(QStringLiteral("text")).toString();
                if (!last.contains(QStringLiteral("image")) && last == run) {
                    last[QStringLiteral("text")] = lastText + fragment.text();
                    runs[runs.size() - 1] = last;
                    continue;
                }
            }
            run[QStringLiteral("text")] = fragment.text();
            runs.append(run);
        }
        b[QStringLiteral("runs")] = runs;
        blocks.append(b);
    }
    return blocks;
}

// Clears the document and rebuilds it from runs. Revisions, Seals and Signatures must already be
// filled. It stops at the first problem, reports it through `error`, and leaves the text read up
// to that point.
bool TZqOfficeDocument::ReadBlocks(const QJsonArray& blocks, bool skipDeleted, QString* error)
{
    auto bad = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    clear();
    QTextCursor cursor(this);
    cursor.beginEditBlock();
    bool first = true;
    QSet<QString> images;
    for (const QJsonValue& value : blocks) {
        if (!value.isObject())
            return bad(QStringLiteral("段落数据有误"));
        const QJsonObject b = value.toObject();
        QTextBlockFormat blockFormat;
        if (b.contains(QStringLiteral("align")))
            blockFormat.setAlignment(Qt::Alignment(b[QStringLiteral("align")].toInt()));
        // A cleared document already holds one block, so the first block only takes its format.
        // Each later block is inserted, which keeps the block count equal to the array size (one
        // for an empty array).
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat, QTextCharFormat());
        first = false;
        for (const QJsonValue& runValue : b[QStringLiteral("runs")].toArray()) {
            const QJsonObject run = runValue.toObject();
            // A missing key reads as 0, so the contains() checks, not these values, decide whether
            // a run has a mark.
            const int ins = run[QStringLiteral("ins")].toInt();
            const int del = run[QStringLiteral("del")].toInt();
            if ((run.contains(QStringLiteral("ins")) && !Revisions.contains(ins)) ||
                (run.contains(QStringLiteral("del")) && !Revisions.contains(del)))
                return bad(QStringLiteral("修订记录不全"));
            // The revision check comes before this skip, so even deleted runs must name a known
            // revision.
            if (skipDeleted && run.contains(QStringLiteral("del")))
                continue;
            if (run.contains(QStringLiteral("image"))) {
                const QString name = run[QStringLiteral("image")].toString();
                const int seal = imageId(name, kSealScheme);
                const int sign = imageId(name, kSignScheme);
                // An image must be a seal or signature whose record exists. Any other name is
                // refused, matching what loadResource will draw.
                if (!(seal && Seals.contains(seal)) && !(sign && Signatures.contains(sign)))
                    return bad(QStringLiteral("文档中的印章或签名数据不全"));
                // Each stands once in the text (pasting brings text only), shown no larger than
                // the largest signature picture.
                if (images.contains(name))
                    return bad(QStringLiteral("文档中的印章或签名重复出现"));
                images.insert(name);
                const double width = run[QStringLiteral("w")].toDouble();
                const double height = run[QStringLiteral("h")].toDouble();
                // The check is written as a negation, so NaN sizes are also refused, because every
                // comparison with NaN is false.
                if (!(width >= 0 && width <= TSealImage::kMaxSignaturePixels && height >= 0 &&
                      height <= TSealImage::kMaxSignaturePixels))
                    return bad(QStringLiteral("文档中的印章或签名显示尺寸超出范围"));
                QTextImageFormat image;
                // Character attributes and revision marks are read onto the image format too, so a
                // marked image keeps its mark.
                readFormat(run, image);
                image.setName(name);
                image.setWidth(width);
                image.setHeight(height);
                cursor.insertImage(image);
            } else {
                QTextCharFormat format;
                readFormat(run, format);
                cursor.insertText(run[QStringLiteral("text")].toString(), format);
            }
        }
    }
    cursor.endEditBlock();
    return true;
}

QByteArray TZqOfficeDocument::ToBytes() const
{
    return TOfficeContainer::Encode(Payload());
}

// Only records the text refers to are written; for example, a revision whose runs were all removed
// is dropped. Tracking and lastId are stored so that ids handed out after reopening continue from
// the stored ones.
QJsonObject TZqOfficeDocument::Payload() const
{
    QSet<QString> images;
    QSet<int> used;
    const QJsonArray blocks = BlocksJson(true, &images, &used);
    QJsonArray revisions;
    for (const TOfficeRevision& r : Revisions) {
        if (used.contains(r.id))
            revisions.append(QJsonObject{
                {QStringLiteral("id"), r.id},
                {QStringLiteral("kind"), r.insert ? QStringLiteral("insert") : QStringLiteral("delete")},
                {QStringLiteral("author"), r.author},
                {QStringLiteral("time"), r.time}});
    }
    QJsonArray signatures;
    for (const TOfficeSignature& s : Signatures) {
        if (images.contains(ImageName(kSignScheme, s.id)))
            signatures.append(QJsonObject{{QStringLiteral("id"), s.id},
                                          {QStringLiteral("author"), s.author},
                                          {QStringLiteral("time"), s.time},
                                          {QStringLiteral("width"), s.size.width()},
                                          {QStringLiteral("height"), s.size.height()},
                                          {QStringLiteral("strokes"), strokesJson(s.strokes)}});
    }
    QJsonArray seals;
    for (const TOfficeSeal& s : Seals) {
        if (images.contains(ImageName(kSealScheme, s.id)))
            seals.append(QJsonObject{{QStringLiteral("id"), s.id},
                                     {QStringLiteral("name"), s.name},
                                     {QStringLiteral("unit"), s.unit},
                                     {QStringLiteral("author"), s.author},
                                     {QStringLiteral("time"), s.time},
                                     {QStringLiteral("digest"), QString::fromLatin1(s.digest.toHex())}});
    }
    return QJsonObject{{QStringLiteral("blocks"), blocks},         {QStringLiteral("revisions"), revisions},
                       {QStringLiteral("signatures"), signatures}, {QStringLiteral("seals"), seals},
                       {QStringLiteral("tracking"), Tracking},     {QStringLiteral("lastId"), m_lastId}};
}

// Steps run in order: decode, require blocks, check totals and texts against TOfficeBounds, read
// records with their ids, settle lastId, then read the text. `pastBound` is set true only on the
// bound refusals.
std::unique_ptr<TZqOfficeDocument> TZqOfficeDocument::FromBytes(const QByteArray& bytes, QString* error,
                                                                bool* pastBound)
{
    bool beyondBound = false;
    const auto refuse = [&](const QString& why, bool bound) -> std::unique_ptr<TZqOfficeDocument> {
        if (error)
            *error = why;
        if (pastBound)
            *pastBound = bound;
        return nullptr;
    };
    const QJsonObject payload = TOfficeContainer::Decode(bytes, error, &beyondBound);
    // An empty payload is a failure whose message is left to Decode.
    if (payload.isEmpty()) {
        if (pastBound)
            *pastBound = beyondBound;
        return nullptr;
    }
    if (!payload[QStringLiteral("blocks")].isArray())
        return refuse(QStringLiteral("文档内容无法读取"), false);
    // The totals and texts are held against the document's bounds before anything is made of them.
    if (const QString beyond = TOfficeBounds::Problem(TOfficeBounds::OfPayload(payload)); !beyond.isEmpty())
        return refuse(beyond, true);
    if (const QString beyond = TOfficeBounds::TextsProblem(payload); !beyond.isEmpty())
        return refuse(beyond, true);
    auto doc = std::make_unique<TZqOfficeDocument>();
    int mostId = 0;
    // Every record's id is one a new id can follow without wrapping; the text names them by id.
    const auto recordId = [&mostId](const QJsonObject& o) {
        const double id = o[QStringLiteral("id")].toDouble();
        if (!(id >= 1 && id <= TOfficeBounds::kMaxId) || id != std::floor(id))
            return 0;
        mostId = qMax(mostId, int(id));
        return int(id);
    };
    const QString badId = QStringLiteral("文档中%1的编号超出范围（应在1至%2之间）");
    for (const QJsonValue& v : payload[QStringLiteral("revisions")].toArray()) {
        const QJsonObject o = v.toObject();
        // Any kind other than "delete", including a missing one, counts as an insertion.
        TOfficeRevision r{recordId(o), o[QStringLiteral("kind")].toString() != QStringLiteral("delete"),
                          o[QStringLiteral("author")].toString(), o[QStringLiteral("time")].toString()};
        if (!r.id)
            return refuse(badId.arg(QStringLiteral("修订记录")).arg(TOfficeBounds::kMaxId), false);
        // A repeated id replaces the earlier record with that id in the map.
        doc->Revisions.insert(r.id, r);
    }
    for (const QJsonValue& v : payload[QStringLiteral("signatures")].toArray()) {
        const QJsonObject o = v.toObject();
        TOfficeSignature s{recordId(o), o[QStringLiteral("author")].toString(),
                           o[QStringLiteral("time")].toString(),
                           QSize(o[QStringLiteral("width")].toInt(), o[QStringLiteral("height")].toInt()),
                           readStrokes(o[QStringLiteral("strokes")].toArray())};
        if (!s.id)
            return refuse(badId.arg(QStringLiteral("签名")).arg(TOfficeBounds::kMaxId), false);
        // A signature picture larger than the allowed size is refused as a bound, so `pastBound`
        // is set true.
        if (!TSealImage::SignatureSizeFits(s.size))
            return refuse(QStringLiteral("文档中的签名图片尺寸过大（%1×%2像素，每边最多%3像素）")
                              .arg(s.size.width())
                              .arg(s.size.height())
                              .arg(TSealImage::kMaxSignaturePixels),
                          true);
        doc->Signatures.insert(s.id, s);
    }
    for (const QJsonValue& v : payload[QStringLiteral("seals")].toArray()) {
        const QJsonObject o = v.toObject();
        TOfficeSeal s{recordId(o),
                      o[QStringLiteral("name")].toString(),
                      o[QStringLiteral("unit")].toString(),
                      o[QStringLiteral("author")].toString(),
                      o[QStringLiteral("time")].toString(),
                      QByteArray::fromHex(o[QStringLiteral("digest")].toString().toLatin1())};
        if (!s.id)
            return refuse(badId.arg(QStringLiteral("印章")).arg(TOfficeBounds::kMaxId), false);
        doc->Seals.insert(s.id, s);
    }
    // The last id given out is only where new ids start: one below the records' ids or outside
    // the range (a template written elsewhere) is mended, not trusted.
    const double lastId = payload[QStringLiteral("lastId")].toDouble();
    // With record ids up to 7: a lastId of 5 becomes 7, 9 stays 9, and a value above kMaxId
    // becomes 7. A fractional value is truncated by int().
    doc->m_lastId = lastId >= mostId && lastId <= TOfficeBounds::kMaxId ? int(lastId) : mostId;
    doc->Tracking = payload[QStringLiteral("tracking")].toBool();
    // The text is read last because ReadBlocks checks its runs against the maps filled above.
    if (!doc->ReadBlocks(payload[QStringLiteral("blocks")].toArray(), false, error)) {
        if (pastBound)
            *pastBound = false;
        return nullptr;
    }
    if (pastBound)
        *pastBound = false;
    // A freshly loaded document counts as unmodified, and its building cannot be undone.
    doc->setModified(false);
    doc->clearUndoRedoStacks();
    return doc;
}

// Below the top of the range, ids simply count up from m_lastId. At kMaxId the smallest id free in
// all three maps is reused; with 1 and 2 taken it returns 3. m_lastId does not move in that case,
// so two calls without adding a record return the same id.
int TZqOfficeDocument::NewId()
{
    if (m_lastId < TOfficeBounds::kMaxId)
        return ++m_lastId;
    // At the end of the range, the first id no record of this session holds.
    int id = 1;
    while (Revisions.contains(id) || Signatures.contains(id) || Seals.contains(id))
        ++id;
    return id;
}

// Totals all current signatures plus the proposed one, and counts seals including `addedSeals`,
// then asks TOfficeBounds for the first problem.
QString TZqOfficeDocument::BeyondBounds(const TOfficeSignature* addedSignature, int addedSeals) const
{
    TOfficeTotals totals;
    for (const TOfficeSignature& s : Signatures)
        totals.AddSignature(s.size, s.strokes);
    if (addedSignature)
        totals.AddSignature(addedSignature->size, addedSignature->strokes);
    totals.seals = Seals.size() + addedSeals;
    return TOfficeBounds::Problem(totals);
}

// Copies the records, the tracking flag, the id counter and the default font, but not the text.
void TZqOfficeDocument::CopyRecords(const TZqOfficeDocument& from)
{
    Revisions = from.Revisions;
    Signatures = from.Signatures;
    Seals = from.Seals;
    Tracking = from.Tracking;
    m_lastId = from.m_lastId;
    setDefaultFont(from.defaultFont());
}

// The records are copied first because ReadBlocks checks every run against them. The text then
// makes a round trip through BlocksJson and ReadBlocks with skipDeleted, which leaves out runs
// marked deleted.
std::unique_ptr<TZqOfficeDocument> TZqOfficeDocument::FinalCopy() const
{
    auto copy = std::make_unique<TZqOfficeDocument>();
    copy->CopyRecords(*this);
    QJsonArray blocks = BlocksJson(true, nullptr, nullptr);
    copy->ReadBlocks(blocks, true, nullptr);
    return copy;
}

// Seal runs are left out, so adding a seal does not change the digest content that earlier seals
// cover. QJsonObject keeps its keys sorted, so the same text and formats always give the same
// bytes.
QByteArray TZqOfficeDocument::DigestContent() const
{
    return QJsonDocument(BlocksJson(false, nullptr, nullptr)).toJson(QJsonDocument::Compact);
}

const TOfficeRevision* TZqOfficeDocument::RevisionOf(const QTextCharFormat& format) const
{
    // The deletion mark is checked first, so a run carrying both marks belongs to its deletion. An
    // id with no record falls through to the other mark.
    for (int property : {kDeleteProperty, kInsertProperty}) {
        if (format.hasProperty(property)) {
            const auto it = Revisions.constFind(format.intProperty(property));
            if (it != Revisions.constEnd())
                return &*it;
        }
    }
    return nullptr;
}

// Fragments are joined per revision with no separator across blocks; an image fragment contributes
// its object replacement character.
QMap<int, QString> TZqOfficeDocument::RevisionTexts() const
{
    QMap<int, QString> texts;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const TOfficeRevision* r = RevisionOf(it.fragment().charFormat()))
                texts[r->id] += it.fragment().text();
        }
    }
    return texts;
}

// Only ids with an existing seal record are listed, each once, at its first position in the text.
QList<int> TZqOfficeDocument::SealsInText() const
{
    QList<int> ids;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const int id = imageId(format.toImageFormat().name(), kSealScheme);
            if (id && Seals.contains(id) && !ids.contains(id))
                ids << id;
        }
    }
    return ids;
}

// Only image resources are answered, and only for seal or signature names whose record exists; a
// drawn picture is cached under its full name and returned from the cache afterwards.
QVariant TZqOfficeDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QString key = name.toString();
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    QImage image;
    if (const int seal = imageId(key, kSealScheme); seal && Seals.contains(seal))
        image = TSealImage::Seal(Seals[seal]);
    else if (const int sign = imageId(key, kSignScheme); sign && Signatures.contains(sign))
        image = TSealImage::Signature(Signatures[sign]);
    else
        return {}; // nothing from outside the document
    m_images.insert(key, image);
    return image;
}
