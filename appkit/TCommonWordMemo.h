#pragma once

#include "TMemoEdit.h"
#include "appkit_export.h"

#include <QPointer>

class QMenu;

// A memo whose "Hint" names a phrase category: its context menu offers the category's
// phrases ("常用语 (&w)") and clearing the text ("清空 (&c)"). Without a hint it has the
// ordinary context menu. Tab leaves it (TMemoEdit).
class APPKIT_EXPORT TCommonWordMemo : public TMemoEdit
{
    Q_OBJECT
public:
    explicit TCommonWordMemo(QWidget* parent = nullptr);
    ~TCommonWordMemo() override;

    // The phrase menu, made on first need; none while the hint is empty.
    QMenu* PhraseMenu();
    // "常用语 (&w)": the picked phrases replace the text; a cancelled or empty pick keeps it.
    void PickPhrases();
    // "清空 (&c)".
    void ClearText();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> m_menu;
};
