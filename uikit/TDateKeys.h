#pragma once

#include "uikit_export.h"

#include <QObject>

class QDateTimeEdit;
class QLineEdit;

// Typing a date into a date box as it is written: entering the box (or Ctrl+A) selects its
// first part, the year, and a separator typed where the box has moved on to the next part by
// itself is passed over, so "2024-03-05", "2024-3-5" and "20240305" all give that date. Clicking
// again in a box that has the focus still chooses the part clicked.
class UIKIT_EXPORT TDateKeys : public QObject
{
    Q_OBJECT
public:
    // Gives the box that typing; the filter lives as long as the box.
    static void Attach(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TDateKeys(QDateTimeEdit* edit);
    void FromStart();

    QDateTimeEdit* m_edit;
    QLineEdit* m_line; // the text the box shows
    bool m_clickEntered = false;
};
