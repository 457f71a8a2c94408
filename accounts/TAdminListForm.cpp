#include "TAdminListForm.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TOperatorAdmin.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TAdminListForm::TAdminListForm(const QString& caption, const QString& boxTitle, const Columns& columns,
                               const QString& keyField, QWidget* parent)
    : TZqForm(parent), m_columns(columns), m_keyField(keyField), m_grid(new QTableWidget(this)),
      m_add(new QPushButton(QStringLiteral("添加(&A)"), this)),
      m_edit(new QPushButton(QStringLiteral("编辑(&E)"), this)),
      m_delete(new QPushButton(QStringLiteral("删除(&D)"), this)),
      m_exit(new QPushButton(QStringLiteral("退出(&C)"), this))
{
    setWindowTitle(caption);
    m_grid->setObjectName(QStringLiteral("dgList"));
    m_grid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const auto& column : columns)
        titles << column.second;
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_exit->setObjectName(QStringLiteral("btnExit"));

    auto* box = new QGroupBox(boxTitle, this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_add, m_edit, m_delete, m_exit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(520, 400);

    connect(m_add, &QPushButton::clicked, this, [this] { Guarded([this] { AddRow(); }); });
    connect(m_edit, &QPushButton::clicked, this, [this] { Guarded([this] { EditRow(); }, true); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Guarded([this] { EditRow(); }, true); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteRow(); }, true); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    FinishSetup();
}

QVariant TAdminListForm::CurrentKey() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || !m_grid->item(row, 0))
        return {};
    return m_grid->item(row, 0)->data(Qt::UserRole);
}

QString TAdminListForm::CurrentText(int column) const
{
    const int row = m_grid->currentRow();
    return row >= 0 && m_grid->item(row, column) ? m_grid->item(row, column)->text() : QString();
}

void TAdminListForm::Reopen(const QVariant& key)
{
    m_grid->setRowCount(0);
    try {
        DataSet rows(CurDBAction, nullptr);
        rows.SetSQL(ListSQL(), ListParams());
        rows.Open();
        int row = 0;
        int current = 0;
        for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
            m_grid->insertRow(row);
            for (int column = 0; column < m_columns.size(); ++column)
                m_grid->setItem(row, column,
                                new QTableWidgetItem(rows.FieldByName(m_columns[column].first).AsString()));
            const QVariant rowKey = rows.FieldByName(m_keyField).Value();
            m_grid->item(row, 0)->setData(Qt::UserRole, rowKey);
            if (key.isValid() && rowKey == key)
                current = row;
        }
        if (row > 0)
            m_grid->setCurrentCell(current, 0);
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), windowTitle(), this);
    }
    UpdateButtons();
}

bool TAdminListForm::Report(const TAdminResult& result, QWidget* parent)
{
    if (!result.ok && !result.message.isEmpty())
        Msg::Warn(result.message, result.caption, parent);
    if (!result.ok && !result.focus.isEmpty())
        if (QWidget* focus = parent->findChild<QWidget*>(result.focus))
            focus->setFocus();
    return result.ok;
}

bool TAdminListForm::AdministratorOnly(const QString& caption, QWidget* parent)
{
    if (TOperatorAdmin::HoldsAdministration())
        return true;
    Msg::Warn(TOperatorAdmin::NoRightText(), caption, parent);
    return false;
}

QPushButton* TAdminListForm::Button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* TAdminListForm::SaveCancelRow(QDialog* dialog, const QString& saveCaption,
                                           const QString& cancelCaption, const std::function<void()>& save)
{
    QPushButton* saveButton = Button(dialog, QStringLiteral("btnSave"), saveCaption);
    QPushButton* cancelButton = Button(dialog, QStringLiteral("btnCancel"), cancelCaption);
    connect(saveButton, &QPushButton::clicked, dialog, save);
    connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(saveButton);
    row->addWidget(cancelButton);
    return row;
}

void TAdminListForm::Guarded(const std::function<void()>& work, bool needsRow)
{
    if (needsRow && !CurrentKey().isValid())
        return;
    try {
        work();
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), windowTitle(), this);
    }
}

void TAdminListForm::UpdateButtons()
{
    const bool rows = m_grid->rowCount() > 0;
    m_edit->setEnabled(rows);
    m_delete->setEnabled(rows);
}
