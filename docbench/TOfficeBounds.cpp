/*
 * Measures a stored form against fixed bounds. TOfficeTotals gathers counts from drawn strokes,
 * from a parsed JSON payload (OfPayload), from raw JSON text (JsonCount) or from plain text.
 * Problem checks the totals in a fixed order and returns the first message, or an empty string
 * when every count is within its bound. TextsProblem and SealTextProblem bound single strings.
 * ReadFile reads a file only up to a byte limit.
 */
#include "TOfficeBounds.h"

#include "TSealImage.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineF>
#include <QSet>

#include <cmath>

namespace {

// Arguments fill %1 to %4 in order, and the unit fills both %4 slots. For example, tooMany("的签名",
// 12, 10, "个") gives "文档中的签名过多（12个，最多10个）".
QString tooMany(const QString& what, qint64 count, qint64 most, const QString& unit)
{
    return QStringLiteral("文档中%1过多（%2%4，最多%3%4）").arg(what).arg(count).arg(most).arg(unit);
}

QString tooLong(const QString& what, qint64 length, qint64 most)
{
    return QStringLiteral("%1过长（%2字，最多%3字）").arg(what).arg(length).arg(most);
}

// member is the JSON key, what is appended to the record name in the message, and most is the
// largest length allowed in UTF-16 units.
struct TextBound
{
    const char* member;
    const char* what;
    qint64 most;
};

// The first of a record's texts beyond its bound, or empty.
QString recordTextProblem(const QJsonObject& o, const QString& record,
                          std::initializer_list<TextBound> bounds)
{
    for (const TextBound& b : bounds) {
        // A missing member or a value that is not a string gives an empty string, so its length is
        // 0.
        const qsizetype length = o[QLatin1String(b.member)].toString().size();
        if (length > b.most)
            return tooLong(QStringLiteral("文档中") + record + QString::fromUtf8(b.what), length, b.most);
    }
    return QString();
}

// A declared size that fails SignatureSizeFits adds no pixels here. The product is taken in qint64
// so that two large int sides do not overflow.
qint64 picturePixels(const QSize& declared)
{
    if (!TSealImage::SignatureSizeFits(declared))
        return 0; // refused on its own, by size
    const QSize painted = TSealImage::SignaturePictureSize(declared);
    return qint64(painted.width()) * painted.height();
}

} // namespace

// Sums each stroke's segment lengths between consecutive points. For example, (0,0),(3,4),(3,10)
// adds 3 points and a length of 5+6=11.
void TOfficeTotals::AddSignature(const QSize& declared, const QList<QPolygonF>& strokes)
{
    ++signatures;
    signaturePixels += picturePixels(declared);
    for (const QPolygonF& stroke : strokes) {
        strokePoints += stroke.size();
        for (qsizetype i = 1; i < stroke.size(); ++i)
            strokeLength += QLineF(stroke.at(i - 1), stroke.at(i)).length();
    }
}

// Each stroke is a flat array x0,y0,x1,y1,…, so the point count is the size halved, and an odd
// trailing coordinate is dropped. The loop pairs (i, i+1) with (i-2, i-1), so [0,0,3,4] adds 2
// points and a length of 5. A value that is not a number counts as 0.
void TOfficeTotals::AddSignature(const QSize& declared, const QJsonArray& strokes)
{
    ++signatures;
    signaturePixels += picturePixels(declared);
    for (const QJsonValue& value : strokes) {
        const QJsonArray points = value.toArray();
        strokePoints += points.size() / 2;
        for (qsizetype i = 2; i + 1 < points.size(); i += 2)
            strokeLength += std::hypot(points[i].toDouble() - points[i - 2].toDouble(),
                                       points[i + 1].toDouble() - points[i - 1].toDouble());
    }
}

void TOfficeTotals::AddParagraph(qint64 paragraphRuns, qint64 paragraphCharacters)
{
    ++paragraphs;
    runs += paragraphRuns;
    characters += paragraphCharacters;
    mostRunsInParagraph = qMax(mostRunsInParagraph, paragraphRuns);
    mostCharactersInParagraph = qMax(mostCharactersInParagraph, paragraphCharacters);
}

// Bounds are checked in this order, and the first one exceeded is the only one reported. Signature
// pixels are shown in units of 万 by integer division.
QString TOfficeBounds::Problem(const TOfficeTotals& t)
{
    if (t.signatures > kMaxSignatures)
        return tooMany(QStringLiteral("的签名"), t.signatures, kMaxSignatures, QStringLiteral("个"));
    if (t.signaturePixels > kMaxSignaturePixelsTotal)
        return QStringLiteral("文档中的签名图片合计过大（%1万像素，最多%2万像素）")
            .arg(t.signaturePixels / 10000)
            .arg(kMaxSignaturePixelsTotal / 10000);
    if (t.strokePoints > kMaxStrokePoints)
        return tooMany(QStringLiteral("的签名笔画点数"), t.strokePoints, kMaxStrokePoints,
                       QStringLiteral("个"));
    // Written so that a length that is no number is beyond too.
    if (!(t.strokeLength <= double(kMaxStrokeLength)))
        return QStringLiteral("文档中的签名笔画合计过长（%1像素，最多%2像素）")
            .arg(std::isfinite(t.strokeLength) ? QString::number(qint64(t.strokeLength))
                                               : QStringLiteral("无限"))
            .arg(kMaxStrokeLength);
    if (t.seals > kMaxSeals)
        return tooMany(QStringLiteral("的印章"), t.seals, kMaxSeals, QStringLiteral("个"));
    if (t.revisions > kMaxRevisions)
        return tooMany(QStringLiteral("的修订记录"), t.revisions, kMaxRevisions, QStringLiteral("个"));
    if (t.paragraphs > kMaxParagraphs)
        return tooMany(QStringLiteral("的段落"), t.paragraphs, kMaxParagraphs, QStringLiteral("段"));
    if (t.mostRunsInParagraph > kMaxRunsInParagraph)
        return tooMany(QStringLiteral("一个段落的格式片段"), t.mostRunsInParagraph, kMaxRunsInParagraph,
                       QStringLiteral("个"));
    if (t.runs > kMaxRuns)
        return tooMany(QStringLiteral("的格式片段"), t.runs, kMaxRuns, QStringLiteral("个"));
    if (t.mostCharactersInParagraph > kMaxCharactersInParagraph)
        return tooMany(QStringLiteral("一个段落的文字"), t.mostCharactersInParagraph,
                       kMaxCharactersInParagraph, QStringLiteral("字"));
    if (t.characters > kMaxCharacters)
        return tooMany(QStringLiteral("的文字"), t.characters, kMaxCharacters, QStringLiteral("字"));
    return QString();
}

// Missing keys read as empty arrays, so they add nothing. Each block is one paragraph, counted
// with its number of runs and its characters.
TOfficeTotals TOfficeBounds::OfPayload(const QJsonObject& payload)
{
    TOfficeTotals totals;
    for (const QJsonValue& v : payload[QStringLiteral("signatures")].toArray()) {
        const QJsonObject o = v.toObject();
        totals.AddSignature(QSize(o[QStringLiteral("width")].toInt(), o[QStringLiteral("height")].toInt()),
                            o[QStringLiteral("strokes")].toArray());
    }
    totals.seals = payload[QStringLiteral("seals")].toArray().size();
    totals.revisions = payload[QStringLiteral("revisions")].toArray().size();
    for (const QJsonValue& block : payload[QStringLiteral("blocks")].toArray()) {
        const QJsonArray runs = block.toObject()[QStringLiteral("runs")].toArray();
        qint64 characters = 0;
        for (const QJsonValue& run : runs) {
            const QJsonObject o = run.toObject();
            // An image is one object character.
            characters +=
                o.contains(QStringLiteral("image")) ? 1 : o[QStringLiteral("text")].toString().size();
        }
        totals.AddParagraph(runs.size(), characters);
    }
    return totals;
}

namespace {

// Walks a stored form's JSON text without building it: counts every object and item (a value in
// an array or a member of an object), and what the document's bounds count, by where it stands:
// blocks[] are paragraphs, blocks[].runs[] runs, revisions[], signatures[] and seals[] records,
// signatures[].strokes[][] stroke coordinates.
class JsonCount
{
public:
    // Counts go straight into the caller's totals, which must outlive this object. The JSON path
    // never sets characters, pixels or stroke length, so those bounds cannot be exceeded through
    // JsonProblem.
    explicit JsonCount(TOfficeTotals& totals) : m_totals(totals) {}

    qint64 objects = 0;
    qint64 items = 0;

    // The bytes are not validated. Only quotes, brackets, commas and colons are acted on; numbers
    // and literals are skipped. The first value in a container is counted through opened, and each
    // later one on ','. For example, "[1,2]" gives 2 items and "[]" gives none.
    void Run(const QByteArray& json)
    {
        const char* p = json.constData();
        const char* const end = p + json.size();
        bool opened = false; // just after '{' or '[': an item follows unless the container ends
        while (p < end) {
            const char c = *p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++p;
                continue;
            }
            if (opened && c != '}' && c != ']')
                Item();
            opened = false;
            if (c == '"') {
                // A backslash skips the byte after it, so an escaped quote does not end the
                // string. The scan stops at the closing quote or at the end of input.
                const char* s = ++p;
                while (p < end && *p != '"')
                    p += *p == '\\' ? 2 : 1;
                // A string read while the object expects a name becomes its current member. qMin
                // keeps the view inside the data when an escape at the last byte steps past the
                // end.
                if (!m_path.isEmpty() && m_path.last().object && m_path.last().expectKey)
                    m_path.last().key = QByteArrayView(s, qMin(p, end) - s);
                ++p;
                continue;
            }
            switch (c) {
            case '{':
            case '[':
                Open(c == '{');
                opened = true;
                break;
            case '}':
            case ']':
                Close();
                break;
            case ',':
                Item();
                break;
            // After ':', the next string is the member's value, not a name.
            case ':':
                if (!m_path.isEmpty())
                    m_path.last().expectKey = false;
                break;
            default:
                break;
            }
            ++p;
        }
    }

private:
    struct Level
    {
        bool object = false;
        bool expectKey = false;
        QByteArrayView key; // of an object: its member now; of an array: the member it is
        qint64 elements = 0;
    };

    // The member names from the document down to the innermost array, "[]" for each array.
    bool At(std::initializer_list<const char*> path) const
    {
        if (qsizetype(path.size()) != m_path.size())
            return false;
        qsizetype i = 0;
        for (const char* name : path) {
            const Level& level = m_path.at(i++);
            if (name[0] == '[' ? level.object : !level.object || level.key != QByteArrayView(name))
                return false;
        }
        return true;
    }

    // A value begins in the innermost container.
    void Item()
    {
        ++items;
        if (m_path.isEmpty())
            return;
        Level& level = m_path.last();
        // In an object, a ',' means a member name comes next. Only arrays count elements.
        if (level.object) {
            level.expectKey = true;
            return;
        }
        ++level.elements;
        if (At({"blocks", "[]", "runs", "[]"}))
            ++m_runs;
    }

    // At is tested before the new level is pushed, so it describes the container the object opens
    // in. An object opened directly inside blocks[] is one paragraph.
    void Open(bool object)
    {
        if (object) {
            ++objects;
            if (At({"blocks", "[]"}))
                ++m_totals.paragraphs;
            else if (At({"revisions", "[]"}))
                ++m_totals.revisions;
            else if (At({"signatures", "[]"}))
                ++m_totals.signatures;
            else if (At({"seals", "[]"}))
                ++m_totals.seals;
        } else if (At({"blocks", "[]", "runs"})) {
            // A new runs array starts its own count, which Close adds to the totals.
            m_runs = 0;
        }
        Level level;
        level.object = object;
        if (!m_path.isEmpty() && m_path.last().object)
            level.key = m_path.last().key;
        m_path << level;
        if (object)
            m_path.last().expectKey = true;
    }

    // A close with nothing open is ignored. At is tested after the pop, so it sees the container
    // the closed array stood in.
    void Close()
    {
        if (m_path.isEmpty())
            return;
        const Level level = m_path.takeLast();
        if (!level.object && At({"blocks", "[]", "runs"})) {
            m_totals.runs += m_runs;
            m_totals.mostRunsInParagraph = qMax(m_totals.mostRunsInParagraph, m_runs);
        } else if (!level.object && At({"signatures", "[]", "strokes", "[]"})) {
            // An inner stroke array holds x,y pairs, so half its elements are points.
            m_totals.strokePoints += level.elements / 2;
        }
    }

    TOfficeTotals& m_totals;
    QList<Level> m_path;
    qint64 m_runs = 0;
};

} // namespace

// Bounds measured from the totals come first, then the object count, then the item count.
QString TOfficeBounds::JsonProblem(const QByteArray& json)
{
    TOfficeTotals totals;
    JsonCount count(totals);
    count.Run(json);
    if (const QString problem = Problem(totals); !problem.isEmpty())
        return problem;
    if (count.objects > kMaxJsonObjects)
        return QStringLiteral("文档中的数据过多（%1个对象，最多%2个）")
            .arg(count.objects)
            .arg(kMaxJsonObjects);
    if (count.items > kMaxJsonItems)
        return QStringLiteral("文档中的数据项过多（%1项，最多%2项）").arg(count.items).arg(kMaxJsonItems);
    return QString();
}

QString TOfficeBounds::TextsProblem(const QJsonObject& payload)
{
    const qint64 shortText = kMaxShortTextChars;
    const TextBound author{"author", "的人名", kMaxAuthorChars};
    const TextBound time{"time", "的时间", shortText};
    for (const QJsonValue& v : payload[QStringLiteral("revisions")].toArray()) {
        if (QString p = recordTextProblem(v.toObject(), QStringLiteral("修订记录"),
                                          {author, time, {"kind", "的类别", shortText}});
            !p.isEmpty())
            return p;
    }
    for (const QJsonValue& v : payload[QStringLiteral("signatures")].toArray()) {
        if (QString p = recordTextProblem(v.toObject(), QStringLiteral("签名"), {author, time}); !p.isEmpty())
            return p;
    }
    for (const QJsonValue& v : payload[QStringLiteral("seals")].toArray()) {
        if (QString p = recordTextProblem(v.toObject(), QStringLiteral("印章"),
                                          {{"name", "的名称", kMaxSealNameChars},
                                           {"unit", "的单位", kMaxSealUnitChars},
                                           author,
                                           time,
                                           {"digest", "的验证码", shortText}});
            !p.isEmpty())
            return p;
    }
    // Collects distinct font names across all runs. The check fails at the first new name that
    // goes past kMaxFonts.
    QSet<QString> fonts;
    for (const QJsonValue& block : payload[QStringLiteral("blocks")].toArray()) {
        for (const QJsonValue& run : block.toObject()[QStringLiteral("runs")].toArray()) {
            const QJsonObject o = run.toObject();
            if (QString p = recordTextProblem(o, QStringLiteral("格式片段"),
                                              {{"font", "的字体名称", shortText},
                                               {"color", "的颜色", shortText},
                                               {"image", "的图片名称", shortText}});
                !p.isEmpty())
                return p;
            if (o.contains(QStringLiteral("font"))) {
                fonts.insert(o[QStringLiteral("font")].toString());
                if (fonts.size() > kMaxFonts)
                    return tooMany(QStringLiteral("的字体"), fonts.size(), kMaxFonts, QStringLiteral("种"));
            }
        }
    }
    return QString();
}

QString TOfficeBounds::SealTextProblem(const QString& name, const QString& unit)
{
    if (name.size() > kMaxSealNameChars)
        return tooLong(QStringLiteral("印章的名称"), name.size(), kMaxSealNameChars);
    if (unit.size() > kMaxSealUnitChars)
        return tooLong(QStringLiteral("印章的单位"), unit.size(), kMaxSealUnitChars);
    return QString();
}

// At or above 1 MiB, the size is shown in MB with one decimal; below that, in KB rounded up. For
// example, 1536 bytes gives "2 KB", 0 gives "0 KB", and 1572864 gives "1.5 MB".
QString TOfficeBounds::SizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

// error and bytes are written through without a null check. pastBound, when given, is set only
// when the size goes past most, so callers can tell that apart from a missing or unreadable file.
// bytes is cleared when the size goes past most and left untouched on the other failures.
bool TOfficeBounds::ReadFile(const QString& fileName, qint64 most, const QString& what, QByteArray* bytes,
                             QString* error, bool* pastBound)
{
    if (pastBound)
        *pastBound = false;
    const auto tooLarge = [&](qint64 size) {
        if (pastBound)
            *pastBound = true;
        *error =
            QStringLiteral("%1过大（%2，最多%3）：%4").arg(what, SizeText(size), SizeText(most), fileName);
        return false;
    };
    const QFileInfo info(fileName);
    // A pipe or a device would be read without end.
    if (!info.isFile()) {
        *error =
            (info.exists() ? QStringLiteral("%1不是普通文件：") : QStringLiteral("%1不存在：")).arg(what) +
            fileName;
        return false;
    }
    if (info.size() > most)
        return tooLarge(info.size());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取%1：").arg(what) + fileName;
        return false;
    }
    // The file may have grown since its size was taken.
    *bytes = file.read(most + 1);
    // One byte more than most proves that the file grew past the bound. The reported size is at
    // least most+1.
    if (bytes->size() > most) {
        bytes->clear();
        return tooLarge(qMax(file.size(), most + 1));
    }
    return true;
}

// Each '\n' ends a paragraph counted as one run. Because the loop runs while start <= size, ""
// gives one empty paragraph, "a\nb" gives two of length 1, and "a\n" gives lengths 1 and 0.
QString TOfficeBounds::TextProblem(const QString& text)
{
    TOfficeTotals totals;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        totals.AddParagraph(1, end - start);
        start = end + 1;
    }
    return Problem(totals);
}
