#pragma once

#include <QObject>

class QTextBlock;
class TZqOfficeDocument;

// Shows the revision marks over the text without changing it: insertions underlined and
// deletions struck through, in a colour of their author. The marks are formats of the
// paragraphs' layouts, set for every paragraph a change touched and laid out again at one go (a
// syntax highlighter lays out the rest of the document after each paragraph it marks).
class TRevisionMarks : public QObject
{
    Q_OBJECT
public:
    // Marks the whole document, then every change as it is made.
    explicit TRevisionMarks(TZqOfficeDocument* document);

    static QColor AuthorColor(const QString& author);

private:
    void Mark(int from, int length);
    // False when the paragraph's marks are as they were.
    bool MarkBlock(const QTextBlock& block);

    TZqOfficeDocument* m_document;
};
