#pragma once

#include "uikit_export.h"

#include <QLineEdit>

// An edit that takes a number only: an optional leading minus, digits and at most ZqMydec decimals.
// Leaving it pads the decimals with zeros.
class UIKIT_EXPORT TZqNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TZqNumEdit(QWidget* parent = nullptr);

    // A value of 0 or less means 2.
    int ZqMydec() const { return m_mydec > 0 ? m_mydec : 2; }
    void SetZqMydec(int decimals) { m_mydec = decimals; }
    // Text that is no number reads as 0 and empties the edit.
    double ZqNumb();
    void SetZqNumb(double value);
    bool ZqBZero() const { return m_bzero; }
    void SetZqBZero(bool on) { m_bzero = on; }

    // Whether typing the character would be taken, given the current text, cursor and selection.
    bool Accepts(QChar ch) const;

signals:
    void OnExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PadDecimals();

    int m_mydec = 2;
    bool m_bzero = false;
};
