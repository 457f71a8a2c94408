#include "TRevisionMarks.h"

#include "TZqOfficeDocument.h"

#include <QTextBlock>

TRevisionMarks::TRevisionMarks(TZqOfficeDocument* document)
    : QSyntaxHighlighter(document), m_document(document)
{}

QColor TRevisionMarks::AuthorColor(const QString& author)
{
    static const QColor colors[] = {QColor(0x00, 0x50, 0xC8), QColor(0x00, 0x80, 0x30),
                                    QColor(0xB0, 0x30, 0xB0), QColor(0xC8, 0x60, 0x00),
                                    QColor(0x00, 0x80, 0x90), QColor(0x80, 0x40, 0x20)};
    uint sum = 0;
    for (const QChar c : author)
        sum = sum * 31 + c.unicode();
    return colors[sum % std::size(colors)];
}

void TRevisionMarks::highlightBlock(const QString&)
{
    const QTextBlock block = currentBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const TOfficeRevision* revision = m_document->RevisionOf(fragment.charFormat());
        if (!revision)
            continue;
        QTextCharFormat mark;
        mark.setForeground(AuthorColor(revision->author));
        if (fragment.charFormat().hasProperty(TZqOfficeDocument::kDeleteProperty))
            mark.setFontStrikeOut(true);
        else
            mark.setFontUnderline(true);
        setFormat(fragment.position() - block.position(), fragment.length(), mark);
    }
}
