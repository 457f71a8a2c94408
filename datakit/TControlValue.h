#pragma once

#include "TDataType.h"
#include "datakit_export.h"

#include <QString>

#include <optional>

class QWidget;

// How the two column binders read a value from a bound control and show one in it. They know
// different control classes (TSQLGenerator also labels and buttons, TSQLControl spin boxes by
// their number), so each call names its rules.
class DATAKIT_EXPORT TControlValue
{
public:
    enum Rules { GeneratorRules, ControlRules };

    TControlValue() = delete;

    // The control's value as text; nothing when the rules do not know its class. A date edit
    // gives its date (dtDate) or date and time, or "null" while unchecked; a check box "1" or "0".
    static std::optional<QString> Read(const QWidget* control, TDataType type, Rules rules);
    // Shows the value; controls the rules do not know are left alone. Raises TConvertError
    // when a date edit gets a text that is no date.
    static void Show(QWidget* control, const QString& value, TDataType type, Rules rules);
    // Copies a positive length into the control's own maximum length, where it has one.
    static void ApplyMaxLength(QWidget* control, int maxLength);

    static bool IsDateEdit(const QWidget* control);

private:
    static void ShowDate(QWidget* control, const QString& value, TDataType type);
};
