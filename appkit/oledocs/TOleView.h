#pragma once

#include "appoledocs_export.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// Shows an attached document: a picture or a text inside the window, any other document
// through the desktop's application for its type, which the button "打开[&O]" starts.
// Stands where the original embedded the document's own application.
class APPOLEDOCS_EXPORT TOleView : public QWidget
{
    Q_OBJECT
public:
    using Opener = std::function<bool(const QString& file)>;

    explicit TOleView(QWidget* parent = nullptr);

    // Shows the file; false when it is neither a picture nor a text shown inside.
    bool LoadFile(const QString& file);
    // Opens the shown file with the desktop's application; a message when none opens it.
    void Activate();
    void Clear();
    QString FileName() const { return m_file; }
    // What is shown inside: 0 nothing or the file's name, 1 a picture, 2 a text.
    int ShownKind() const { return m_kind; }
    QString ShownText() const;

    // The private copy of a stored document, "TmpBlob" + its extension, in a folder of this
    // process that only its owner reads; written again on every call. Raises TDbError.
    static QString PrivateCopy(const QByteArray& bytes, const QString& extension);
    // Replaces how documents are opened (tests); an empty opener restores the desktop's.
    static void SetOpener(Opener opener);

private:
    QString m_file;
    int m_kind = 0;
    QScrollArea* m_scroll;
    QLabel* m_picture;
    QPlainTextEdit* m_text;
    QLabel* m_name;
    QPushButton* m_open;
};
