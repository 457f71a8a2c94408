#pragma once

#include "ControlProps.h"
#include "RequiredFields.h"
#include "TCommonWordMemo.h"
#include "TSQLGenerator.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QStackedWidget>
#include <QString>

#include <initializer_list>
#include <utility>

// Named controls the business dialogs share; the names bind them to their columns.

// A memo whose phrase list is the category.
inline TCommonWordMemo* PhraseMemo(QWidget* parent, const QString& name, const QString& category)
{
    auto* memo = new TCommonWordMemo(parent);
    memo->setObjectName(name);
    ControlProps::SetHint(memo, category);
    return memo;
}

inline TZqDateEdit* DateField(QWidget* parent, const QString& name, bool editable = true)
{
    auto* edit = new TZqDateEdit(parent);
    edit->setObjectName(name);
    edit->setEnabled(editable);
    return edit;
}

// A drop-down the operator may also type into.
inline QComboBox* TypedCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    return combo;
}

// A drop-down offering the items of an option list (its Hint), the operator may also type.
inline QComboBox* ListCombo(QWidget* parent, const QString& name, const QString& list)
{
    QComboBox* combo = TypedCombo(parent, name);
    ControlProps::SetHint(combo, list);
    return combo;
}

// A drop-down offering the operators' names, for a field that names an operator.
inline QComboBox* OperatorCombo(QWidget* parent, const QString& name)
{
    QComboBox* combo = TypedCombo(parent, name);
    combo->addItems(OperatorNames());
    combo->setCurrentIndex(-1);
    return combo;
}

// A page of a step dialog holding the note of the step `word` ("回单", "验收"): its remark
// (phrase list word + "说明"), person and date, bound to the columns prefix + "_REMARK",
// prefix + "R" and prefix + "_DATE"; the person is offered from the option list named `people`.
struct TStepNote
{
    TCommonWordMemo* remark;
    QComboBox* person;
    TZqDateEdit* date;
};

inline TStepNote AddStepNotePage(QStackedWidget* pages, const QString& title, const QString& prefix,
                                 const QString& word, const QString& people)
{
    auto* page = new QWidget(pages);
    page->setObjectName(title);
    const TStepNote note{PhraseMemo(page, prefix + QStringLiteral("_REMARKW"), word + QStringLiteral("说明")),
                         ListCombo(page, prefix + QStringLiteral("RW"), people),
                         DateField(page, prefix + QStringLiteral("_DATEW"))};
    auto* form = new QFormLayout(page);
    form->addRow(word + QStringLiteral("说明："), note.remark);
    form->addRow(word.left(1) + QLatin1Char(' ') + word.mid(1, 1) + QStringLiteral(" 人："), note.person);
    form->addRow(word + QStringLiteral("日期："), note.date);
    pages->addWidget(page);
    return note;
}

// The layout of a step dialog: its header row, the pages without tabs, the buttons at the right.
inline void StepDialogLayout(QWidget* dialog, QLayout* header, QStackedWidget* pages,
                             std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(header);
    layout->addWidget(pages);
    layout->addLayout(row);
}
