#include "TRuleListForm.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDbError.h"
#include "TRefusal.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TRuleListForm::TRuleListForm(const QString& caption, const QString& nameColumn, const QString& descColumn,
                             QWidget* parent)
    : TZqForm(parent), m_nameColumn(nameColumn), m_descColumn(descColumn), m_rules(new DataSet(this)),
      m_model(new DataSetModel(m_rules, this)), m_grid(new QTableView(this))
{
    setWindowTitle(caption);
    m_model->SetCaption(nameColumn, QStringLiteral("编号名称"));
    m_model->SetCaption(descColumn, QStringLiteral("说明"));
    m_grid->setModel(m_model);
    ListGrid(m_grid);
    auto* add = new QPushButton(QStringLiteral("添加"), this);
    auto* edit = new QPushButton(QStringLiteral("修改"), this);
    auto* quit = new QPushButton(QStringLiteral("退出[&E]"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(ButtonRow({add, edit, quit}));

    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { AddRule(); }, this); });
    connect(edit, &QPushButton::clicked, this, [this] { GuardedSlot([this] { EditRule(); }, this); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { GuardedSlot([this] { EditRule(); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    m_rules->MoveTo(index.row());
            });
    resize(480, 320);
}

TRuleListForm::~TRuleListForm() = default;

void TRuleListForm::Reload()
{
    ReadRules();
    for (int column = 0; column < m_rules->FieldCount(); ++column) {
        const QString name = m_rules->FieldName(column);
        m_grid->setColumnHidden(column, name.compare(m_nameColumn, Qt::CaseInsensitive) != 0 &&
                                            name.compare(m_descColumn, Qt::CaseInsensitive) != 0);
    }
}

void TRuleListForm::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    GuardedSlot([this] { Reload(); }, this);
}

void TRuleListForm::closeEvent(QCloseEvent* event)
{
    m_rules->Close();
    TZqForm::closeEvent(event);
}

bool RunRuleSave(QWidget* editor, const std::function<bool()>& save,
                 const std::function<void(const TRefusal&)>& refused)
{
    try {
        return save();
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), editor);
        if (refused)
            refused(e);
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), QStringLiteral("提示"), editor);
    }
    return false;
}
