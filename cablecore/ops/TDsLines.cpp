#include "TDsLines.h"

#include "TextCodec.h"

#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace {

const QString kColumns = QStringLiteral("用户编号、用户名称、收费金额、收费日期");
constexpr int kFields = 4;
constexpr qint64 kChunk = 1024 * 1024;

bool Binary(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n')
            return true;
    }
    return false;
}

bool Ascii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The size of the text before it is read: the lines are counted chunk by chunk, so a file
// beyond the limits is refused without being held or checked.
QString SizeFault(QIODevice& in, const TZqDsImport::Limits& bound)
{
    const QString tooLarge = QStringLiteral("导入文件超过了每个代收文件 %1 MB 的上限，请分成几个文件导入！")
                                 .arg(QString::number(double(bound.bytes) / (1024 * 1024), 'g', 3));
    if (in.size() > bound.bytes)
        return tooLarge;
    qint64 lines = 0;
    qint64 read = 0;   // the bound holds for the bytes read, whatever size the file claimed
    bool open = false; // the last line read has no line break yet
    while (!in.atEnd()) {
        // No more room than the bytes there are: a small file takes no chunk of 1 MB.
        const QByteArray chunk = in.read(qBound<qint64>(1, in.bytesAvailable(), kChunk));
        if (chunk.isEmpty())
            break;
        read += chunk.size();
        if (read > bound.bytes)
            return tooLarge;
        lines += chunk.count('\n');
        open = !chunk.endsWith('\n');
        if (lines + (open ? 1 : 0) > bound.lines)
            return QStringLiteral("导入文件超过了每个代收文件 %1 行的上限，请分成几个文件导入！")
                .arg(bound.lines);
    }
    in.seek(0);
    return {};
}

} // namespace

bool TDsLines::Read(QIODevice& in, const TZqDsImport::Limits& limits, QList<TZqDsImport::Row>* rows,
                    QString* error, const Take& take)
{
    rows->clear();
    *error = SizeFault(in, limits);
    if (!error->isEmpty())
        return false;
    // The text's encoding is told by its first line beyond ASCII.
    enum { Unknown, Utf8, Gb18030 } encoding = Unknown;
    qint64 bytesRead = 0;
    for (int number = 1; !in.atEnd(); ++number) {
        // A line is read no further than a line can be long: one long field would otherwise be
        // held, checked and laid out in the list whole.
        QByteArray bytes = in.readLine(TZqDsImport::kMaxLineBytes + 2);
        bytesRead += bytes.size();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (number == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (bytes.size() > TZqDsImport::kMaxLineBytes) {
            rows->clear();
            *error = QStringLiteral("导入文件第%1行超过了每行 %2 字节的上限，请检查文件！")
                         .arg(number)
                         .arg(TZqDsImport::kMaxLineBytes);
            return false;
        }
        if (Binary(bytes)) {
            rows->clear();
            *error = QStringLiteral("导入文件不是代收费用的文本文件！");
            return false;
        }
        if (encoding == Unknown && !Ascii(bytes))
            encoding = TextCodec::IsValidUtf8(bytes) ? Utf8 : Gb18030;
        const QString line =
            (encoding == Gb18030 ? TextCodec::FromGb18030(bytes) : QString::fromUtf8(bytes)).trimmed();
        if (line.isEmpty() || (rows->isEmpty() && line.startsWith(QStringLiteral("用户编号"))))
            continue;
        const QStringList fields = line.split(line.contains(u'\t') ? QChar(u'\t') : QChar(u','));
        if (fields.size() != kFields) {
            rows->clear();
            *error = QStringLiteral("导入文件第%1行的列不对：每行应为%2四列，以制表符或逗号分隔。")
                         .arg(number)
                         .arg(kColumns);
            return false;
        }
        for (int i = 0; i < kFields; ++i) {
            if (fields.at(i).trimmed().size() > TZqDsImport::kFieldChars[i]) {
                rows->clear();
                *error = QStringLiteral("导入文件第%1行的%2超过了 %3 个字符的上限，请检查文件！")
                             .arg(number)
                             .arg(kColumns.split(u'、').at(i))
                             .arg(TZqDsImport::kFieldChars[i]);
                return false;
            }
        }
        TZqDsImport::Row row;
        row.line = number;
        row.yhNo = fields.at(0).trimmed();
        row.yhName = fields.at(1).trimmed();
        row.amountText = fields.at(2).trimmed();
        row.dateText = fields.at(3).trimmed();
        if (take && !take(row, bytesRead)) {
            rows->clear();
            error->clear();
            return false;
        }
        rows->append(row);
    }
    if (rows->isEmpty()) {
        *error = QStringLiteral("导入文件没有任何代收记录！");
        return false;
    }
    return true;
}
