/*
 * Edits rows of Zq_Db_PuFlag in three tabs: account and other-parameter grids of name and value,
 * and a check list of options. LoadLists fills all three through the flag's connection. Each grid
 * row keeps its key, its rule text and its loaded value in item roles, so ShowRule, ChangedValues
 * and ValuesFit need no more queries. SaveAll checks the edited values, gathers them with every
 * option's state, and writes them in one SaveValues call, closing only on success. Ctrl+Delete in
 * a grid deletes the current flag row.
 */
#include "TfrmZqParameter.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TPublicFlags.h"
#include "TRefusal.h"
#include "TSettingChecks.h"
#include "TZqPuFlag.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Where a grid row keeps its flag's key and value rule.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kRuleRole = Qt::UserRole + 1;
// The value as loaded; comparing it with the cell text shows whether the cell was edited.
constexpr int kReadRole = Qt::UserRole + 2;

QWidget* page(QWidget* first, QWidget* second = nullptr)
{
    // The page has no parent until addTab reparents it.
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(first, 1);
    if (second)
        layout->addWidget(second);
    return widget;
}

QPlainTextEdit* ruleMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    // A short read-only pane for the rule of the current row.
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    return memo;
}

} // namespace

TfrmZqParameter::TfrmZqParameter(TZqPuFlag* puFlag, QWidget* parent)
    : TZqForm(parent), m_puFlag(puFlag), m_account(MakeGrid("dbgAccount")), m_accountRule(ruleMemo(this)),
      m_options(new QListWidget(this)), m_other(MakeGrid("dbgOther")), m_otherRule(ruleMemo(this))
{
    setWindowTitle(QStringLiteral("参数设置"));
    m_options->setObjectName(QStringLiteral("clbXx"));
    auto* pages = new QTabWidget(this);
    pages->addTab(page(m_account, m_accountRule), QStringLiteral("帐套参数设置"));
    pages->addTab(page(m_options), QStringLiteral("选项参数设置"));
    pages->addTab(page(m_other, m_otherRule), QStringLiteral("其他参数设置"));
    auto* ok = new QPushButton(QStringLiteral("确定[&S]"), this);
    // Turned off so that Enter in a cell does not press OK.
    ok->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(ButtonRow({ok}));

    connect(m_account, &QTableWidget::currentCellChanged, this,
            [this] { ShowRule(m_account, m_accountRule); });
    connect(m_other, &QTableWidget::currentCellChanged, this, [this] { ShowRule(m_other, m_otherRule); });
    connect(ok, &QPushButton::clicked, this, [this] { GuardedSlot([this] { SaveAll(); }, this); });
    resize(480, 380);
    // Loading runs inside GuardedSlot, as do the save and delete handlers.
    GuardedSlot([this] { LoadLists(); }, this);
    FinishSetup();
}

TfrmZqParameter::~TfrmZqParameter() = default;

QTableWidget* TfrmZqParameter::MakeGrid(const char* name)
{
    auto* grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("项目名称"), QStringLiteral("项目值")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Routes Ctrl+Delete to eventFilter.
    grid->installEventFilter(this);
    return grid;
}

void TfrmZqParameter::LoadGrid(QTableWidget* grid, const QString& group)
{
    DataSet rows(m_puFlag->Connection(), nullptr);
    grid->setRowCount(0);
    // rowCount was already reset to 0, so a failed select leaves an empty grid.
    if (!m_puFlag->Connection()->SelectTable(
            QStringLiteral("select * from Zq_Db_PuFlag where Fz_Flag=? order by Sys_PuFlag_Id"), {group},
            &rows))
        return;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        auto* name = new QTableWidgetItem(rows.FieldByName(QStringLiteral("PuFlag")).AsString());
        // The name is read-only; only the value cell can be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setData(kKeyRole, rows.Value(QStringLiteral("Sys_PuFlag_Id")));
        name->setData(kRuleRole, rows.FieldByName(QStringLiteral("Sm_PuFlag")).AsString());
        const QString value = rows.FieldByName(QStringLiteral("PuValue")).AsString();
        auto* valueItem = new QTableWidgetItem(value);
        valueItem->setData(kReadRole, value);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, valueItem);
    }
}

void TfrmZqParameter::LoadLists()
{
    // Without a flag object, all three lists stay empty.
    if (!m_puFlag)
        return;
    LoadGrid(m_account, TZqPuFlag::AccountGroup);
    LoadGrid(m_other, TZqPuFlag::ParameterGroup);
    m_options->clear();
    DataSet rows(m_puFlag->Connection(), nullptr);
    if (!m_puFlag->Connection()->SelectTable(
            QStringLiteral("select * from Zq_Db_PuFlag where Fz_Flag=? order by Sys_PuFlag_Id"),
            {TZqPuFlag::OptionGroup}, &rows))
        return;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto* item = new QListWidgetItem(rows.FieldByName(QStringLiteral("PuFlag")).AsString(), m_options);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // "1" is checked; any other value is unchecked.
        item->setCheckState(rows.FieldByName(QStringLiteral("PuValue")).AsString() == QStringLiteral("1")
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
}

void TfrmZqParameter::ShowRule(QTableWidget* grid, QPlainTextEdit* memo)
{
    // With no current row the item is null, and the pane is cleared.
    const QTableWidgetItem* name = grid->item(grid->currentRow(), 0);
    memo->setPlainText(name ? name->data(kRuleRole).toString() : QString());
}

void TfrmZqParameter::ChangedValues(QTableWidget* grid, QList<TFlagValue>& values) const
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* name = grid->item(row, 0);
        const QTableWidgetItem* value = grid->item(row, 1);
        // Unedited rows are skipped. For example, a value changed from "5" to "6" is sent, but one
        // changed back to "5" is not.
        if (!name || !value || value->text() == value->data(kReadRole).toString())
            continue;
        // Grid values carry their key and an empty group, while options carry a group and no key.
        values << TFlagValue{name->data(kKeyRole), QString(), name->text(), value->text()};
    }
}

// Every changed value is checked by its kind before anything is written.
bool TfrmZqParameter::ValuesFit(QTableWidget* grid, const QString& group)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* name = grid->item(row, 0);
        QTableWidgetItem* value = grid->item(row, 1);
        if (!name || !value || value->text() == value->data(kReadRole).toString())
            continue;
        try {
            // The first refusal selects the offending cell and returns false, so SaveAll writes
            // nothing.
            TSettingChecks::CheckFlagValue(group, name->text(), value->text());
        } catch (const TRefusal& e) {
            Msg::Warn(e.Message(), QStringLiteral("提示"), this);
            grid->setCurrentItem(value);
            grid->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmZqParameter::SaveAll()
{
    if (!m_puFlag)
        return;
    // The other group is checked only after the account group passes.
    if (!ValuesFit(m_account, TZqPuFlag::AccountGroup) || !ValuesFit(m_other, TZqPuFlag::ParameterGroup))
        return;
    QList<TFlagValue> values;
    // Every option is sent as "1" or "0", changed or not.
    for (int i = 0; i < m_options->count(); ++i) {
        const QListWidgetItem* item = m_options->item(i);
        values << TFlagValue{QVariant(), TZqPuFlag::OptionGroup, item->text(),
                             item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")};
    }
    ChangedValues(m_account, values);
    ChangedValues(m_other, values);
    // On TRefusal or TDbError the dialog warns and stays open with the edits kept.
    try {
        TPublicFlags::SaveValues(m_puFlag->Connection(), values);
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), this);
        return;
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), QStringLiteral("提示"), this);
        return;
    }
    accept();
}

void TfrmZqParameter::DeleteCurrent(QTableWidget* grid, bool ask)
{
    const QTableWidgetItem* name = grid->item(grid->currentRow(), 0);
    if (!name || !m_puFlag)
        return;
    // eventFilter asks only for the other-parameter grid; in the account grid the row is deleted
    // without a question.
    if (ask && !Msg::Confirm(QStringLiteral("您是否确认要删除〖") + name->text() + QStringLiteral("〗吗?"),
                             QStringLiteral("删除"), this))
        return;
    try {
        TPublicFlags::Delete(m_puFlag->Connection(), name->data(kKeyRole));
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), this);
        return;
    }
    // The row leaves the grid only after the delete call has returned.
    grid->removeRow(grid->currentRow());
}

bool TfrmZqParameter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_account || watched == m_other)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone counts; Ctrl+Shift+Delete goes on to TZqForm.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            auto* grid = static_cast<QTableWidget*>(watched);
            GuardedSlot([this, grid] { DeleteCurrent(grid, grid == m_other); }, this);
            return true;
        }
    }
    return TZqForm::eventFilter(watched, event);
}

void TZqPuFlag::SetParameterTool(QWidget* parent)
{
    // The form lives on the stack and is destroyed when this method returns.
    TfrmZqParameter form(this, parent);
    Msg::Exec(&form);
}
