#include "OaFormParts.h"

#include "ControlProps.h"
#include "FormWidgets.h"
#include "TCommonWordMemo.h"
#include "TEntityManagerForm.h"
#include "TSQLGenerator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTableView>
#include <QVBoxLayout>

QComboBox* OaListCombo(QWidget* parent, const QString& name, const QString& list)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    ControlProps::SetHint(combo, list);
    return combo;
}

TCommonWordMemo* OaPhraseMemo(QWidget* parent, const QString& name, const QString& category)
{
    auto* memo = new TCommonWordMemo(parent);
    memo->setObjectName(name);
    ControlProps::SetHint(memo, category);
    return memo;
}

void OaRequireColumns(TEntityManagerForm* form, const QList<QPair<QString, QString>>& columns)
{
    for (const auto& [column, caption] : columns) {
        if (TSQLColumnItem* item = form->SQLGenerator()->ColumnByName(column)) {
            item->SetAllowNull(false);
            item->SetMsg(caption);
        }
    }
}

void OaDialogButtons(TEntityManagerForm* form, QFormLayout* fields, std::function<void()> save)
{
    if (!save)
        save = [form] {
            if (form->Submit())
                form->accept();
        };
    QPushButton* ok = NamedButton(form, QStringLiteral("btnSave"), QStringLiteral("确定[&S]"));
    QObject::connect(ok, &QPushButton::clicked, form, save);
    QPushButton* quit = NamedButton(form, QStringLiteral("btnCancel"), QStringLiteral("退出[&C]"));
    QObject::connect(quit, &QPushButton::clicked, form, &TEntityManagerForm::CloseForm);
    auto* layout = new QVBoxLayout(form);
    layout->addLayout(fields);
    layout->addLayout(ButtonRow({ok, quit}));
}

QTableView* OaListGrid(QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    ListGrid(grid);
    return grid;
}
