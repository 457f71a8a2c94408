#pragma once

#include "datakit_export.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

// A date (or date and time) edit that can be empty: a check box in front of a calendar edit,
// as the dialogs' checked date pickers. Unchecked means no date (stored as NULL); the check
// box can be hidden, the state stays. Shows the system's fixed date formats; a date is typed
// as it is written (TDateKeys).
class DATAKIT_EXPORT TZqDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TZqDateEdit(QWidget* parent = nullptr);

    bool ShowCheckBox() const { return m_showCheckBox; }
    void SetShowCheckBox(bool show);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    // With a time part: yyyy-MM-dd HH:mm:ss, else yyyy-MM-dd.
    bool WithTime() const { return m_withTime; }
    void SetWithTime(bool withTime);

    // The date shown (kept while unchecked); setting one checks the edit.
    QDate Date() const;
    void SetDate(const QDate& date);
    QDateTime DateTime() const;
    void SetDateTime(const QDateTime& dateTime);

    // Empty while unchecked, else the date (or date and time) in the fixed format.
    QString Text() const;
    // Empty text or the word null unchecks; a date, short forms such as 2024-3-5 included,
    // or a date and time is shown and checked. False (nothing changed) for other text.
    bool SetText(const QString& text);

    QCheckBox* CheckBox() const { return m_checkBox; }
    QDateTimeEdit* Editor() const { return m_editor; }

signals:
    void Changed();

private:
    void UpdateState();

    QCheckBox* m_checkBox;
    QDateTimeEdit* m_editor;
    QDateTime m_value;
    bool m_showCheckBox = true;
    bool m_checked = true;
    bool m_withTime = false;
    bool m_updating = false;
};
