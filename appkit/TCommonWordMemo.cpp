#include "TCommonWordMemo.h"

#include "ControlProps.h"
#include "TCommonWord.h"

#include <QContextMenuEvent>
#include <QMenu>

TCommonWordMemo::TCommonWordMemo(QWidget* parent) : TMemoEdit(parent) {}

TCommonWordMemo::~TCommonWordMemo()
{
    delete m_menu;
}

QMenu* TCommonWordMemo::PhraseMenu()
{
    if (ControlProps::Hint(this).isEmpty())
        return nullptr;
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->addAction(QStringLiteral("常用语 (&w)"), this, &TCommonWordMemo::PickPhrases);
        m_menu->addAction(QStringLiteral("清空 (&c)"), this, &TCommonWordMemo::ClearText);
    }
    return m_menu;
}

void TCommonWordMemo::PickPhrases()
{
    TCommonWord words(this);
    const QString picked = words.SelectCommonWord(ControlProps::Hint(this));
    // What was typed stays unless something was picked in its place. The line break after the
    // last phrase would leave the caret on an empty line and store it with the text.
    if (!picked.isEmpty()) {
        QString text = QString(picked).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(u'\n'))
            text.chop(1);
        setPlainText(text);
    }
}

void TCommonWordMemo::ClearText()
{
    clear();
}

void TCommonWordMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = PhraseMenu())
        menu->exec(event->globalPos());
    else
        QPlainTextEdit::contextMenuEvent(event);
}
