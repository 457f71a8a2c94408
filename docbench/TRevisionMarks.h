#pragma once

#include <QSyntaxHighlighter>

class TZqOfficeDocument;

// Shows the revision marks over the text without changing it: insertions underlined and
// deletions struck through, in a colour of their author.
class TRevisionMarks : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit TRevisionMarks(TZqOfficeDocument* document);

    static QColor AuthorColor(const QString& author);

protected:
    void highlightBlock(const QString& text) override;

private:
    TZqOfficeDocument* m_document;
};
