/*
 * Routes the operator's edits through revision tracking. While tracking is on and the document may
 * be changed, typing, committed input-method text, paste, tracked keys and the context menu's Cut
 * and Delete all go to InsertTracked or DeleteTracked. Inserted text carries kInsertProperty with
 * a revision id. Deleted text stays in place and carries kDeleteProperty, except the operator's
 * own insertions, which are removed outright. ApplyView shows either the live document or a
 * read-only FinalCopy, and the viewport's tooltips name the revision under the mouse.
 */
#include "TZqOfficeEditor.h"

#include "DateFormats.h"
#include "MessageSeam.h"
#include "TOfficeBounds.h"
#include "TRevisionMarks.h"
#include "TZqOfficeDocument.h"

#include <QAction>
#include <QDateTime>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QToolTip>

namespace {

// The format of text typed next to a marked run: the run's look without its mark.
QTextCharFormat unmarked(QTextCharFormat format)
{
    // An image's format is not carried over, so text typed beside an image starts from a default
    // character format.
    if (format.isImageFormat())
        return QTextCharFormat();
    // Both marks are cleared so typed text never inherits a neighbour's insertion or deletion id;
    // the caller adds its own mark if it tracks.
    format.clearProperty(TZqOfficeDocument::kInsertProperty);
    format.clearProperty(TZqOfficeDocument::kDeleteProperty);
    return format;
}

// The time text stored in each new revision.
QString now()
{
    return DateFormats::DateTimeText(QDateTime::currentDateTime());
}

} // namespace

TZqOfficeEditor::TZqOfficeEditor(QWidget* parent) : QTextEdit(parent)
{
    // The control's own handling treats content as plain text; pasting and dropping also pass
    // through the insertFromMimeData override below.
    setAcceptRichText(false);
    // m_document is set from construction on, so the methods below dereference it without
    // checking.
    SetOfficeDocument(std::make_unique<TZqOfficeDocument>());
}

TZqOfficeEditor::~TZqOfficeEditor()
{
    // The control lets go of our documents before they go.
    setDocument(nullptr);
}

void TZqOfficeEditor::SetOfficeDocument(std::unique_ptr<TZqOfficeDocument> document)
{
    // The old documents go only once the control shows the new one.
    auto old = std::move(m_document);
    auto oldFinal = std::move(m_final);
    m_document = std::move(document);
    new TRevisionMarks(m_document.get()); // owned by the document
    // The new document's own Tracking flag takes effect, since Tracking lives on the document and
    // not on the editor.
    ApplyView();
}

bool TZqOfficeEditor::Tracking() const
{
    return m_document->Tracking;
}

void TZqOfficeEditor::SetTracking(bool on)
{
    m_document->Tracking = on;
}

void TZqOfficeEditor::SetShowRevisions(bool show)
{
    // Returning early avoids building another FinalCopy when the view does not change.
    if (show == m_showRevisions)
        return;
    m_showRevisions = show;
    ApplyView();
}

void TZqOfficeEditor::SetEditable(bool editable)
{
    // Always reapplies the view; with marks hidden this builds a fresh final copy.
    m_editable = editable;
    ApplyView();
}

void TZqOfficeEditor::ApplyView()
{
    // With marks shown, the previous final copy is released only after the control has moved to
    // the live document.
    if (m_showRevisions) {
        setDocument(m_document.get());
        m_final.reset();
    } else {
        // A new copy is built on every call with marks hidden. Moving it into m_final after
        // setDocument destroys the previous copy only once the control no longer shows it.
        auto final = m_document->FinalCopy();
        setDocument(final.get());
        m_final = std::move(final);
    }
    // Editable() is false whenever marks are hidden, so the final copy is always read-only.
    setReadOnly(!Editable());
}

int TZqOfficeEditor::NewRevision(bool insert)
{
    // The id goes into the text's format property and keys the revision in Revisions, so
    // RevisionOf can map marked text back to its author and time.
    const TOfficeRevision revision{m_document->NewId(), insert, m_userName, now()};
    m_document->Revisions.insert(revision.id, revision);
    return revision.id;
}

int TZqOfficeEditor::InsertionAt(const QTextCursor& at)
{
    // Typing on after one's own insertion continues it.
    QTextCursor before(at);
    // Collapsing to the position makes charFormat that of the character just before it.
    before.clearSelection();
    const QTextCharFormat format = before.charFormat();
    // Text already marked deleted never continues an insertion. Example: user A types "ab" as
    // revision 7, then "c" right after it, and "c" also gets 7; typing after someone else's or
    // deleted text opens a new revision.
    if (!format.hasProperty(TZqOfficeDocument::kDeleteProperty)) {
        const TOfficeRevision* revision = m_document->RevisionOf(format);
        if (revision && revision->insert && revision->author == m_userName)
            return revision->id;
    }
    return NewRevision(true);
}

void TZqOfficeEditor::InsertTracked(const QString& text, const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    // The edit block makes the deletion of the selection and the insertion one undo step.
    cursor.beginEditBlock();
    if (cursor.hasSelection()) {
        DeleteTracked(cursor);
        // While tracking, the selected text stays as marked-deleted, so the new text goes after it
        // rather than before it.
        cursor.setPosition(cursor.selectionEnd());
    }
    // A default QTextCharFormat has no properties, so the default argument takes the neighbour's
    // look without its marks.
    QTextCharFormat inserted =
        format.isValid() && !format.properties().isEmpty() ? format : unmarked(cursor.charFormat());
    // Untracked calls insert without a mark.
    if (m_document->Tracking)
        inserted.setProperty(TZqOfficeDocument::kInsertProperty, InsertionAt(cursor));
    cursor.insertText(text, inserted);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TZqOfficeEditor::DeleteTracked(QTextCursor range)
{
    if (!range.hasSelection())
        return;
    // Without tracking the selection is simply removed, with no revision recorded.
    if (!m_document->Tracking) {
        range.removeSelectedText();
        return;
    }
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    struct Segment
    {
        int from;
        int to;
        bool remove;
    };
    QList<Segment> segments;
    // Blocks from the one holding start up to end are walked, and each fragment is clipped to
    // [start, end); fragments outside the range give from >= to and are skipped.
    for (QTextBlock block = m_document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // Text that is already deleted keeps its original deletion revision rather than being
            // marked again.
            if (format.hasProperty(TZqOfficeDocument::kDeleteProperty))
                continue;
            // Taking back one's own insertion leaves no trace.
            const TOfficeRevision* revision = m_document->RevisionOf(format);
            const bool own = revision && revision->insert && revision->author == m_userName;
            segments << Segment{from, to, own};
        }
    }
    QTextCursor edit(m_document.get());
    edit.beginEditBlock();
    // 0 means no deletion revision has been made yet. A single revision, made only if some segment
    // needs marking, covers the whole call.
    int id = 0;
    // Segments are handled from the end so that removing one never shifts the positions of those
    // still to come. Example: over "xyz" with only "y" the operator's own insertion, "z" is marked
    // with revision N, "y" is removed, and "x", whose position has not moved, is marked N.
    for (auto it = segments.crbegin(); it != segments.crend(); ++it) {
        edit.setPosition(it->from);
        edit.setPosition(it->to, QTextCursor::KeepAnchor);
        if (it->remove) {
            edit.removeSelectedText();
            continue;
        }
        if (!id)
            id = NewRevision(false);
        QTextCharFormat mark;
        mark.setProperty(TZqOfficeDocument::kDeleteProperty, id);
        // Merging keeps the text's look and any insertion mark alongside the new deletion mark.
        edit.mergeCharFormat(mark);
    }
    edit.endEditBlock();
}

void TZqOfficeEditor::InsertObject(const QString& name, const QSizeF& size)
{
    QTextCursor cursor = textCursor();
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(size.width());
    image.setHeight(size.height());
    // The image becomes a tracked insertion in the same way as typed text, continuing the
    // operator's own insertion where it can.
    if (m_document->Tracking)
        image.setProperty(TZqOfficeDocument::kInsertProperty, InsertionAt(cursor));
    cursor.insertImage(image);
    setTextCursor(cursor);
}

// Returns true when the key was handled here; false lets keyPressEvent pass it on to QTextEdit.
bool TZqOfficeEditor::TrackedKey(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    const bool back = event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord);
    const bool forward = event->matches(QKeySequence::Delete) ||
                         event->matches(QKeySequence::DeleteEndOfWord) ||
                         event->matches(QKeySequence::DeleteEndOfLine);
    // Cut copies first, then marks the selection deleted and leaves the caret at its start.
    if (event->matches(QKeySequence::Cut)) {
        copy();
        DeleteTracked(cursor);
        cursor.setPosition(cursor.selectionStart());
        setTextCursor(cursor);
        return true;
    }
    if (back || forward) {
        // Without a selection, the range is grown from the caret by a character, a word or to the
        // line end, in the key's direction.
        if (!cursor.hasSelection()) {
            QTextCursor::MoveOperation move = QTextCursor::NextCharacter;
            if (event->matches(QKeySequence::DeleteStartOfWord))
                move = QTextCursor::PreviousWord;
            else if (back)
                move = QTextCursor::PreviousCharacter;
            else if (event->matches(QKeySequence::DeleteEndOfWord))
                move = QTextCursor::NextWord;
            else if (event->matches(QKeySequence::DeleteEndOfLine))
                move = QTextCursor::EndOfLine;
            cursor.movePosition(move, QTextCursor::KeepAnchor);
        }
        // This reads the control's cursor because the local copy may just have been extended.
        const bool selected = textCursor().hasSelection();
        DeleteTracked(cursor);
        // The marked text stays, so forward deletion steps past it. Example: in "abc" with the
        // caret after "a", Delete marks "b" and puts the caret after it, while Backspace marks "a"
        // and puts the caret before it.
        cursor.setPosition(back || selected ? cursor.selectionStart() : cursor.selectionEnd());
        setTextCursor(cursor);
        return true;
    }
    // This key is consumed and changes nothing while tracking.
    if (event->matches(QKeySequence::DeleteCompleteLine))
        return true;
    // A selection is marked deleted first; returning false then lets QTextEdit insert the
    // paragraph break, which carries no revision mark.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (cursor.hasSelection()) {
            DeleteTracked(cursor);
            cursor.setPosition(cursor.selectionEnd());
            setTextCursor(cursor);
        }
        return false;
    }
    const QString text = event->text();
    // A tab counts as printable, and any Ctrl, Alt or Meta chord falls through to QTextEdit as a
    // shortcut.
    const bool printable = !text.isEmpty() && (text.at(0).isPrint() || text == QLatin1String("\t")) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable) {
        InsertTracked(text);
        return true;
    }
    return false;
}

void TZqOfficeEditor::keyPressEvent(QKeyEvent* event)
{
    // Tracked handling applies only when the document may be changed and tracking is on.
    if (Editable() && m_document->Tracking && TrackedKey(event)) {
        event->accept();
        return;
    }
    // Keys not handled above still must not type with a neighbouring run's insertion or deletion
    // mark.
    if (!event->text().isEmpty())
        setCurrentCharFormat(unmarked(textCursor().charFormat()));
    QTextEdit::keyPressEvent(event);
}

void TZqOfficeEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Only a final commit with no composition in progress is tracked. A commit that arrives
    // together with new preedit text takes the untracked path.
    if (Editable() && m_document->Tracking && !event->commitString().isEmpty() &&
        event->preeditString().isEmpty()) {
        InsertTracked(event->commitString());
        event->accept();
        return;
    }
    setCurrentCharFormat(unmarked(textCursor().charFormat()));
    QTextEdit::inputMethodEvent(event);
}

bool TZqOfficeEditor::canInsertFromMimeData(const QMimeData* source) const
{
    // Only text is offered for paste and drop.
    return source->hasText();
}

void TZqOfficeEditor::insertFromMimeData(const QMimeData* source)
{
    // Text only: nothing pasted brings pictures (a copied seal) or outside resources with it.
    if (!Editable() || !source->hasText())
        return;
    // Laid out at once, a text beyond what a document may hold would hold up the window.
    if (const QString beyond = TOfficeBounds::TextProblem(source->text()); !beyond.isEmpty()) {
        // TextProblem returns an empty string when the text is within bounds; otherwise its
        // description is shown in the warning.
        Msg::Warn(QStringLiteral("所粘贴的文字超出范围：") + beyond + QStringLiteral("，不能粘贴。"),
                  QStringLiteral("提示"), this);
        return;
    }
    // The tracked path also marks any selection deleted instead of replacing it.
    if (m_document->Tracking) {
        InsertTracked(source->text());
        return;
    }
    QTextCursor cursor = textCursor();
    // insertText replaces any selection and uses the neighbour's look without its marks.
    cursor.insertText(source->text(), unmarked(cursor.charFormat()));
    setTextCursor(cursor);
}

void TZqOfficeEditor::dropEvent(QDropEvent* event)
{
    // While tracking, text dragged inside the document is copied, never taken away unmarked.
    if (m_document->Tracking && (event->source() == this || event->source() == viewport()))
        event->setDropAction(Qt::CopyAction);
    // With a copy action, the dragged source text stays where it was.
    QTextEdit::dropEvent(event);
}

void TZqOfficeEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu deletes itself when closed, since popup does not wait for it.
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_document->Tracking) {
        // The standard Cut and Delete actions are found by their object names. Their own
        // connections are cut so they cannot remove text unmarked, and they are wired to the
        // tracked deletion instead.
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            if (name != QLatin1String("edit-cut") && name != QLatin1String("edit-delete"))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            const bool cut = name == QLatin1String("edit-cut");
            connect(action, &QAction::triggered, this, [this, cut] {
                if (cut)
                    copy();
                QTextCursor cursor = textCursor();
                DeleteTracked(cursor);
                cursor.setPosition(cursor.selectionStart());
                setTextCursor(cursor);
            });
        }
    }
    menu->popup(event->globalPos());
}

bool TZqOfficeEditor::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTextEdit::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QTextCursor at = cursorForPosition(help->pos());
    // The cursor sits between characters, and charFormat reads the one before it, so stepping
    // forward reads the character under the mouse.
    at.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = at.charFormat();
    QString tip;
    // Tooltips appear only with marks shown.
    if (const TOfficeRevision* revision = m_showRevisions ? m_document->RevisionOf(format) : nullptr) {
        QString text = m_document->RevisionTexts().value(revision->id);
        // Example: a 50-character revision text shows its first 40 characters and "…".
        if (text.size() > 40)
            text = text.left(40) + QStringLiteral("…");
        tip = QStringLiteral("%1 %2 %3：%4")
                  .arg(revision->author, revision->time,
                       revision->insert ? QStringLiteral("插入") : QStringLiteral("删除"), text);
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    // Returning true keeps the base class from showing its own tooltip.
    return true;
}
