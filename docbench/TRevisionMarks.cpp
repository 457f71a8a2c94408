/*
 * Keeps the revision marks of a TZqOfficeDocument in step with its text. Each contentsChange
 * re-marks the paragraphs from the change's start through its inserted length. Each paragraph's
 * marks come from the revision that its fragments' char formats refer to, and only paragraphs
 * whose marks differ are laid out again.
 */
#include "TRevisionMarks.h"

#include "TZqOfficeDocument.h"

#include <QTextBlock>
#include <QTextLayout>

TRevisionMarks::TRevisionMarks(TZqOfficeDocument* document) : QObject(document), m_document(document)
{
    // Only the inserted length is passed. Removed text leaves nothing to mark, and the paragraph
    // where it was is still found at from.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { Mark(from, added); });
    Mark(0, document->characterCount());
}

QColor TRevisionMarks::AuthorColor(const QString& author)
{
    static const QColor colors[] = {QColor(0x00, 0x50, 0xC8), QColor(0x00, 0x80, 0x30),
                                    QColor(0xB0, 0x30, 0xB0), QColor(0xC8, 0x60, 0x00),
                                    QColor(0x00, 0x80, 0x90), QColor(0x80, 0x40, 0x20)};
    // A fixed hash over the name's UTF-16 units, so an author keeps one colour across sessions.
    // For "A": 65, and 65 % 6 = 5, the last colour.
    uint sum = 0;
    for (const QChar c : author)
        sum = sum * 31 + c.unicode();
    return colors[sum % std::size(colors)];
}

void TRevisionMarks::Mark(int from, int length)
{
    int dirtyFrom = -1;
    int dirtyTo = -1;
    // Visits every paragraph from the one holding from to the last one starting at or before from
    // + length.
    for (QTextBlock block = m_document->findBlock(from); block.isValid() && block.position() <= from + length;
         block = block.next()) {
        if (!MarkBlock(block))
            continue;
        if (dirtyFrom < 0)
            dirtyFrom = block.position();
        // The dirty range runs from the start of the first changed paragraph to the end of the
        // last, so one call covers them all.
        dirtyTo = block.position() + block.length();
    }
    // Inside a change this widens the change the layout is told of; otherwise it is laid out now.
    if (dirtyFrom >= 0)
        m_document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
}

bool TRevisionMarks::MarkBlock(const QTextBlock& block)
{
    QList<QTextLayout::FormatRange> marks;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const TOfficeRevision* revision = m_document->RevisionOf(fragment.charFormat());
        if (!revision)
            continue;
        QTextLayout::FormatRange mark;
        mark.start = fragment.position() - block.position();
        mark.length = fragment.length();
        mark.format.setForeground(AuthorColor(revision->author));
        if (fragment.charFormat().hasProperty(TZqOfficeDocument::kDeleteProperty))
            mark.format.setFontStrikeOut(true);
        else
            mark.format.setFontUnderline(true);
        marks << mark;
    }
    QTextLayout* layout = block.layout();
    // Unchanged marks return false, so that the paragraph is not laid out again.
    if (layout->formats() == marks)
        return false;
    layout->setFormats(marks);
    return true;
}
