/*
 * Shows a grid of the stored files in one table: each row's key, category, name and remark,
 * ordered by category. The add, edit and delete buttons pass the data set and the dialog factory
 * given at construction to TEntityManager. The table and key names are checked as identifiers
 * before they are formatted into the SQL. The key is the first selected column and is hidden
 * whenever the data set opens. A grid selection moves the data set's cursor, and that cursor is
 * the row the entity manager works on. TfrmWfSeal and TfrmWfFileModel only supply the table, key
 * field, caption and dialog.
 */
#include "TfrmWfFiles.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "OaFormParts.h"
#include "TZqADOConnection.h"
#include "TZqOaWrokFlow.h"
#include "TfrmWfFile_Add.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmWfFileList::TfrmWfFileList(TZqOaWrokFlow* workflow, const QString& caption, const QString& table,
                               const QString& keyField, const TEntityManagerFormClass& dialog,
                               QWidget* parent)
    : TZqForm(parent), m_caption(caption), m_dialog(dialog)
{
    setWindowTitle(caption);
    // Both names are pasted into the SQL text below rather than bound as parameters, so they are
    // checked here first.
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(keyField);
    m_list = new DataSet(workflow->Connection()->GetConnection(), this);
    // The stored files themselves stay in the table: the list shows only what describes them.
    m_list->SetSQL(
        QStringLiteral("select %2,sType,sName,sRemark from %1 order by sType").arg(table, keyField));
    auto* model = new DataSetModel(m_list, this);
    model->SetCaption(QStringLiteral("sType"), QStringLiteral("所属分类"));
    model->SetCaption(QStringLiteral("sName"), QStringLiteral("名称"));
    model->SetCaption(QStringLiteral("sRemark"), QStringLiteral("附加说明"));
    m_grid = OaListGrid(this, QStringLiteral("dbgList"));
    m_grid->setModel(model);
    // The key is column 0 because %2 comes first in the select. It is hidden again on every open
    // of the data set.
    connect(m_list, &DataSet::Opened, this, [this] { m_grid->setColumnHidden(0, true); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                // Run hands the data set, not the grid, to the entity manager, so the cursor has
                // to follow the selected row.
                if (index.isValid())
                    m_list->MoveTo(index.row());
            });
    QPushButton* add = NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("添加"));
    QPushButton* edit = NamedButton(this, QStringLiteral("btnEdit"), QStringLiteral("修改"));
    QPushButton* remove = NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"));
    QPushButton* quit = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出[&C]"));
    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Run(faAdd); }, this); });
    connect(edit, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Run(faEdit); }, this); });
    connect(remove, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Run(faDelete); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(ButtonRow({add, edit, remove, quit}));
    resize(560, 380);
    // Opening here fires Opened, which hides the key column before the form is shown.
    GuardedSlot([this] { m_list->Open(); });
    FinishSetup();
}

TfrmWfFileList::~TfrmWfFileList() = default;

void TfrmWfFileList::Run(TFormEntityAction action)
{
    // The action decides whether a row is added, or whether the data set's current row is edited
    // or deleted. The dialog factory builds the matching entity dialog.
    TEntityManager::CreateEntityManager(action, m_caption, m_list, m_dialog, nullptr, QStringLiteral("0"));
}

TfrmWfSeal::TfrmWfSeal(TZqOaWrokFlow* workflow, QWidget* parent)
    : TfrmWfFileList(
          workflow, TfrmWfSeal_Add::Caption(), QStringLiteral("Officeflow_Seal"),
          QStringLiteral("App_SealId"), [] { return new TfrmWfSeal_Add; }, parent)
{}

TfrmWfFileModel::TfrmWfFileModel(TZqOaWrokFlow* workflow, QWidget* parent)
    : TfrmWfFileList(
          workflow, TfrmWfFileModel_Add::Caption(), QStringLiteral("Officeflow_FileModel"),
          QStringLiteral("App_FileModelId"), [] { return new TfrmWfFileModel_Add; }, parent)
{}
