#pragma once

#include "uikit_export.h"

#include <QPlainTextEdit>

// A multi-line text box of a dialog: Tab and Shift+Tab leave it as they leave every other
// box, Ctrl+Tab types a tab where one is wanted.
class UIKIT_EXPORT TMemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemoEdit(QWidget* parent = nullptr);
    TMemoEdit(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
