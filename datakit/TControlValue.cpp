/*
 * Converts between bound Qt widgets and column text for the two binders, in both directions. Read
 * and Show test the control's class in the same order, so each control meets exactly one branch: a
 * date edit, then a check box, line edit, combo box, text memo or number spin box, and last a
 * label or button, which only GeneratorRules handle. ShowDate parses date text and treats empty or
 * null values specially. ApplyMaxLength is independent of the rest.
 */
#include "TControlValue.h"

#include "DateFormats.h"
#include "TColumnRules.h"
#include "TTvDbgCombobox.h"
#include "TZqDateEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// What a checkable date edit reads as while unchecked.
const QString kNull = QStringLiteral("null");

// A QSpinBox gives its integer, and a QDoubleSpinBox gives its value with exactly its own decimals
// (2.5 with 2 decimals gives "2.50"). Any other spin box gives its shown text, which includes any
// prefix or suffix.
QString spinText(const QAbstractSpinBox* spin)
{
    if (const auto* box = qobject_cast<const QSpinBox*>(spin))
        return QString::number(box->value());
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(spin))
        return QString::number(box->value(), 'f', box->decimals());
    return spin->text();
}

void setSpinValue(QAbstractSpinBox* spin, const QString& value)
{
    // A spin box cannot be empty: a value that is no number shows as 0.
    const double number = TColumnRules::ParseNumber(value).value_or(0);
    // int() truncates toward zero, so "3.7" shows as 3 in an integer box. Spin boxes of other
    // classes are left unchanged.
    if (auto* box = qobject_cast<QSpinBox*>(spin))
        box->setValue(int(number));
    else if (auto* box = qobject_cast<QDoubleSpinBox*>(spin))
        box->setValue(number);
}

// An editable combo takes any text. A fixed one selects the matching item, and a text with no item
// gives index -1 from findText, which leaves no item selected.
void setComboText(QComboBox* combo, const QString& value)
{
    if (combo->isEditable())
        combo->setEditText(value);
    else
        combo->setCurrentIndex(combo->findText(value));
}

// Only reached after isMemo matched, so a control that is not a QPlainTextEdit is a QTextEdit.
QString memoText(const QWidget* control)
{
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    return static_cast<const QTextEdit*>(control)->toPlainText();
}

bool isMemo(const QWidget* control)
{
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

void setMemoText(QWidget* control, const QString& value)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(value);
    else if (auto* memo = qobject_cast<QTextEdit*>(control))
        memo->setPlainText(value);
}

// A spin box that is not a date edit (QDateTimeEdit is a spin box to Qt).
const QAbstractSpinBox* numberSpin(const QWidget* control)
{
    // Tested first because a QDateTimeEdit would otherwise pass the QAbstractSpinBox cast and be
    // read as a number.
    if (qobject_cast<const QDateTimeEdit*>(control))
        return nullptr;
    return qobject_cast<const QAbstractSpinBox*>(control);
}

// Any type other than dtDate gives date and time. An unchecked TZqDateEdit gives "null" whatever
// date it holds.
QString dateEditText(const QWidget* control, TDataType type)
{
    QDateTime value;
    if (const auto* edit = qobject_cast<const TZqDateEdit*>(control)) {
        if (!edit->Checked())
            return kNull;
        value = edit->DateTime();
    } else {
        value = static_cast<const QDateTimeEdit*>(control)->dateTime();
    }
    return type == dtDate ? DateFormats::DateText(value.date()) : DateFormats::DateTimeText(value);
}

} // namespace

bool TControlValue::IsDateEdit(const QWidget* control)
{
    return qobject_cast<const TZqDateEdit*>(control) || qobject_cast<const QDateTimeEdit*>(control);
}

std::optional<QString> TControlValue::Read(const QWidget* control, TDataType type, Rules rules)
{
    if (!control)
        return std::nullopt;
    // Date edits are matched first, so they never reach the spin-box branch.
    if (IsDateEdit(control))
        return dateEditText(control, type);
    // Tested before the QAbstractButton branch, so under both rules a check box gives "1" or "0"
    // and never its caption.
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) // TTvDbgCombobox included
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (isMemo(control))
        return memoText(control);
    if (const auto* spin = numberSpin(control)) {
        // Under ControlRules a QDoubleSpinBox gives nothing, so TSQLControl::GetValue keeps the
        // column's previous value.
        if (rules == ControlRules && !qobject_cast<const QSpinBox*>(spin))
            return std::nullopt;
        return spinText(spin);
    }
    // Radio buttons give nothing under either rules. Labels and other buttons give their caption
    // only under GeneratorRules.
    if (rules == GeneratorRules) {
        if (const auto* label = qobject_cast<const QLabel*>(control))
            return label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(control);
            button && !qobject_cast<const QRadioButton*>(control))
            return button->text();
    }
    return std::nullopt;
}

void TControlValue::Show(QWidget* control, const QString& value, TDataType type, Rules rules)
{
    if (!control)
        return;
    if (IsDateEdit(control)) {
        ShowDate(control, value, type);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // Only exactly "1" checks the box. Any other text, including "true" or an empty string,
        // unchecks it.
        box->setChecked(value == QLatin1String("1"));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        setComboText(combo, value);
    } else if (isMemo(control)) {
        setMemoText(control, value);
    } else if (numberSpin(control)) {
        // Mirrors Read: under ControlRules only a QSpinBox is set, and a QDoubleSpinBox keeps its
        // value.
        if (rules == GeneratorRules || qobject_cast<QSpinBox*>(control))
            setSpinValue(static_cast<QAbstractSpinBox*>(control), value);
    } else if (rules == GeneratorRules) {
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(value);
        else if (auto* button = qobject_cast<QAbstractButton*>(control);
                 button && !qobject_cast<QRadioButton*>(control))
            button->setText(value);
    }
}

void TControlValue::ShowDate(QWidget* control, const QString& value, TDataType type)
{
    // Whether a text is a null word is decided by TColumnRules::IsNullWord, not here.
    QString text = value.trimmed();
    const bool empty = text.isEmpty() || TColumnRules::IsNullWord(text);
    // A short text that is no date (a stray "0") shows today; a short date such as
    // 2024-3-5 is that date.
    if (!empty && text.size() < 9 && !DateFormats::ParseDate(text).isValid())
        text = DateFormats::DateTimeText(QDateTime::currentDateTime());

    auto* edit = qobject_cast<TZqDateEdit*>(control);
    // A date column always gets the check box, and any column gets it when given an empty value. A
    // date-time column with a value keeps its check-box setting as it was.
    if (edit && (type == dtDate || empty))
        edit->SetShowCheckBox(true);
    // A plain QDateTimeEdit cannot be empty, so an empty value leaves its shown value unchanged.
    if (empty) {
        if (edit)
            edit->SetChecked(false);
        return;
    }
    QDateTime shown;
    if (type == dtDate) {
        // Only the date counts; a time part after it is dropped.
        QDate date = DateFormats::ParseDateTime(text).date();
        // When ParseDateTime rejects the text, its first ten characters are tried as a date. For
        // example, "2024-03-05 junk" is shown as 2024-03-05 at 00:00.
        if (!date.isValid())
            date = DateFormats::ParseDate(text.left(10));
        if (date.isValid())
            shown = QDateTime(date, QTime(0, 0));
    } else {
        shown = DateFormats::ParseDateTime(text);
    }
    // A text of nine or more characters that does not parse ends here. The message quotes the
    // value as given, untrimmed.
    if (!shown.isValid())
        throw TConvertError(QStringLiteral("'%1' is not a valid date").arg(value));
    if (edit)
        edit->SetDateTime(shown);
    else
        static_cast<QDateTimeEdit*>(control)->setDateTime(shown);
}

void TControlValue::ApplyMaxLength(QWidget* control, int maxLength)
{
    // Zero or a negative length leaves the control's limit as it is.
    if (!control || maxLength <= 0)
        return;
    // A combo box gets the limit only when it has a line edit, that is, when it is editable.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setMaxLength(maxLength);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(maxLength);
}
