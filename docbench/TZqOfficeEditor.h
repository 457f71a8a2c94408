#pragma once

#include "docbench_export.h"

#include <QPointer>
#include <QTextEdit>

#include <memory>

class TZqOfficeDocument;

// The document control of the editor window: rich text that records, while tracking is on,
// what each operator inserts and deletes (deleted text stays, marked, until the marks are
// hidden). With the marks hidden it shows the text as it reads with every change accepted, and
// cannot be edited then. Pasting brings text only.
class DOCBENCH_EXPORT TZqOfficeEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit TZqOfficeEditor(QWidget* parent = nullptr);
    ~TZqOfficeEditor() override;

    // The editor keeps the document.
    void SetOfficeDocument(std::unique_ptr<TZqOfficeDocument> document);
    TZqOfficeDocument* OfficeDocument() const { return m_document.get(); }

    QString UserName() const { return m_userName; }
    void SetUserName(const QString& name) { m_userName = name; }

    void SetTracking(bool on);
    bool Tracking() const;
    void SetShowRevisions(bool show);
    bool ShowRevisions() const { return m_showRevisions; }
    // False while the document may not be changed (marks hidden, or nothing opened).
    bool Editable() const { return m_editable && m_showRevisions; }
    void SetEditable(bool editable);

    // Inserts at the cursor, as the operator's revision while tracking.
    void InsertTracked(const QString& text, const QTextCharFormat& format = QTextCharFormat());
    // Deletes the selection, or marks it deleted while tracking.
    void DeleteTracked(QTextCursor range);
    // Puts an image the document draws itself (signature, seal) at the cursor.
    void InsertObject(const QString& name, const QSizeF& size);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int NewRevision(bool insert);
    // The insertion revision for text put at the cursor.
    int InsertionAt(const QTextCursor& at);
    void ApplyView();
    bool TrackedKey(QKeyEvent* event);

    std::unique_ptr<TZqOfficeDocument> m_document;
    std::unique_ptr<TZqOfficeDocument> m_final;
    QString m_userName;
    bool m_showRevisions = true;
    bool m_editable = true;
};
