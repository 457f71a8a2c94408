/*
 * A date or date-and-time editor that can hold no value: a check box decides whether there is a
 * date, and a calendar edit shows it. The date lives in m_value, apart from the editor, so
 * unchecking blanks the editor without losing the date. Every setter changes the fields and then
 * calls UpdateState, which pushes the state into both child widgets under the m_updating guard so
 * that their change signals do not loop back. Changed follows SetChecked, SetDateTime and the
 * user's own edits.
 */
#include "TZqDateEdit.h"

#include "DateFormats.h"
#include "TColumnRules.h"
#include "TDateKeys.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

namespace {

// The editor's minimum stands for "no date" and shows as a blank.
const QDateTime kBlank(QDate(100, 1, 1), QTime(0, 0));

} // namespace

// The value starts as today at midnight with m_checked true, so a new edit shows today.
TZqDateEdit::TZqDateEdit(QWidget* parent)
    : QWidget(parent), m_checkBox(new QCheckBox(this)), m_editor(new QDateTimeEdit(this)),
      m_value(QDate::currentDate(), QTime(0, 0))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_checkBox);
    layout->addWidget(m_editor, 1);
    m_editor->setCalendarPopup(true);
    // The kBlank minimum and the one-space special-value text make the editor show an unchecked
    // state as empty. The user can also step down to that minimum, and the dateTimeChanged handler
    // ignores it.
    m_editor->setMinimumDateTime(kBlank);
    m_editor->setSpecialValueText(QStringLiteral(" "));
    m_editor->setDisplayFormat(QLatin1String(kDateFormat));
    setFocusPolicy(Qt::StrongFocus);
    TDateKeys::Attach(m_editor);

    // User clicks go through SetChecked, so they update the state and emit Changed. UpdateState's
    // own setChecked is filtered out by m_updating.
    connect(m_checkBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            SetChecked(on);
    });
    connect(m_editor, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        // Edits made while unchecked, or landing on the blank minimum, are not stored, so m_value
        // always keeps a real date.
        if (m_updating || !m_checked || value == kBlank)
            return;
        m_value = value;
        emit Changed();
    });
    UpdateState();
}

void TZqDateEdit::SetShowCheckBox(bool show)
{
    m_showCheckBox = show;
    UpdateState();
}

void TZqDateEdit::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    UpdateState();
    emit Changed();
}

void TZqDateEdit::SetWithTime(bool withTime)
{
    m_withTime = withTime;
    m_editor->setDisplayFormat(QLatin1String(withTime ? kDateTimeFormat : kDateFormat));
    UpdateState();
}

QDate TZqDateEdit::Date() const
{
    return m_value.date();
}

void TZqDateEdit::SetDate(const QDate& date)
{
    // The current time is kept only with WithTime. With WithTime off, SetDate(2024-03-05) stores
    // 2024-03-05 00:00.
    SetDateTime(QDateTime(date, m_withTime ? m_value.time() : QTime(0, 0)));
}

QDateTime TZqDateEdit::DateTime() const
{
    return m_value;
}

void TZqDateEdit::SetDateTime(const QDateTime& dateTime)
{
    // Invalid input changes nothing and emits no Changed.
    if (!dateTime.isValid())
        return;
    m_value = dateTime;
    m_checked = true;
    UpdateState();
    emit Changed();
}

QString TZqDateEdit::Text() const
{
    if (!m_checked)
        return QString();
    return m_withTime ? DateFormats::DateTimeText(m_value) : DateFormats::DateText(m_value.date());
}

bool TZqDateEdit::SetText(const QString& text)
{
    // Whitespace-only text counts as empty. Unchecking keeps the stored date, which comes back on
    // re-checking.
    if (text.trimmed().isEmpty() || TColumnRules::IsNullWord(text)) {
        SetChecked(false);
        return true;
    }
    const QDateTime value = DateFormats::ParseDateTime(text);
    if (!value.isValid())
        return false;
    SetDateTime(value);
    return true;
}

void TZqDateEdit::UpdateState()
{
    m_updating = true;
    m_checkBox->setVisible(m_showCheckBox);
    m_checkBox->setChecked(m_checked);
    m_editor->setEnabled(m_checked);
    m_editor->setDateTime(m_checked ? m_value : kBlank);
    // A disabled editor cannot take focus, so an unchecked edit with a visible check box hands
    // focus to the check box.
    setFocusProxy(m_checked || !m_showCheckBox ? static_cast<QWidget*>(m_editor) : m_checkBox);
    m_updating = false;
}
