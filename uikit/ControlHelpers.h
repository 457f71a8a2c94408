#pragma once

#include "uikit_export.h"

#include <QString>

class QObject;
class QWidget;

// Fills every combo box below `owner` whose "Hint" names an option list with that list's item
// names from Config/OptionList.ini, in file order; an absent file or list gives an empty list.
// The hint becomes the tool tip, and a "Tag" of 8 selects the first item. An editable combo box
// keeps the text it had unless its first item is selected; other combo boxes are left without
// a selection.
UIKIT_EXPORT void SetComboboxItems(QObject* owner);

// When `enable`, sets the text of every edit box and editable combo box below `parent`.
UIKIT_EXPORT void SetWinControlText(bool enable, const QString& text, QWidget* parent);

// When `enable`, records the operator's input method name on every text-entry control below
// `parent` (dynamic property "ImeName"). The desktop chooses the input method on Linux, so the
// name selects nothing by itself.
UIKIT_EXPORT void SetImeName(bool enable, const QString& name, QWidget* parent);
