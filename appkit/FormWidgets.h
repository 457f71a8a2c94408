#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTableView>

#include <functional>

// Small builders for the named controls of the business dialogs; the object names are what the
// entity framework and the tests find the controls by.

inline QLineEdit* NamedEdit(QWidget* parent, const QString& name, const QString& text = QString(),
                            bool readOnly = false)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

// A button that Enter in a field does not press.
inline QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The grid's context menu "设置..." running `settings`; it pops up without blocking the caller.
inline void AddSettingsMenu(QAbstractScrollArea* grid, const std::function<void()>& settings)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(grid);
    QObject::connect(menu->addAction(QStringLiteral("设置...")), &QAction::triggered, grid, settings);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

// A read-only list grid: whole rows, one at a time, the last column stretched.
inline void ListGrid(QTableView* grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
}

// Buttons in a row at the right.
inline QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}
