#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QComboBox;
class QFormLayout;
class QPushButton;
class QTableView;
class QWidget;
class TCommonWordMemo;
class TEntityManagerForm;

// Named controls and layouts the office dialogs share; a control named column + "W" is bound to
// its column by the entity framework.

// An editable drop-down whose items come from the option list `list`.
QComboBox* OaListCombo(QWidget* parent, const QString& name, const QString& list);
// A memo offering the phrases of `category`.
TCommonWordMemo* OaPhraseMemo(QWidget* parent, const QString& name, const QString& category);
// The columns that must be filled in, with the name the check's message gives them; called from
// the dialog's show handler, once the columns are bound.
void OaRequireColumns(TEntityManagerForm* form, const QList<QPair<QString, QString>>& columns);
// "确定[&S]" and "退出[&C]" under the fields: save runs `save` (by default the entity manager's
// save, closing the dialog when it succeeded), quit closes without saving.
void OaDialogButtons(TEntityManagerForm* form, QFormLayout* fields, std::function<void()> save = {});
// A read-only list of whole rows.
QTableView* OaListGrid(QWidget* parent, const QString& name);
