/*
 * A generic list dialog for simple lookup tables. It is driven by a Spec that gives the caption,
 * grid columns, query, entry form class and an optional row-delete function. The query runs the
 * first time the dialog is shown. Add, edit and delete buttons go through Run, which opens the
 * entry form over the shared query or deletes the current row. Grid selection is mirrored into the
 * query's cursor, so edit and delete act on the selected row.
 */
#include "TfrmJbListMain.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TZqDBGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmJbListMain::TfrmJbListMain(const Spec& spec, QWidget* parent)
    : QDialog(parent), m_spec(spec), m_query(new DataSet(this))
{
    setWindowTitle(spec.caption);
    m_grid = new TZqDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(new DataSetModel(m_query, this));
    m_grid->SetColumns(spec.columns);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && m_query->Active())
                    m_query->MoveTo(current.row());
            });

    auto* buttons = new QHBoxLayout;
    const QList<std::pair<QString, TFormRunAction>> actions{{QStringLiteral("添加"), raAdd},
                                                            {QStringLiteral("修改"), raEdit},
                                                            {QStringLiteral("删除"), raDelete}};
    // The action is copied into the lambda with an init-capture, since each button keeps its own
    // value after the loop ends.
    for (const auto& [caption, action] : actions) {
        QPushButton* button = NamedButton(this, QString(), caption);
        connect(button, &QPushButton::clicked, this,
                [this, action = action] { GuardedSlot([this, action] { Run(action); }, this); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    QPushButton* quit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(560, 380);
}

// The query is a child of this dialog and is destroyed after this body, so its connections to the
// dialog are cut first.
TfrmJbListMain::~TfrmJbListMain()
{
    m_query->disconnect(this);
}

void TfrmJbListMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The query is loaded only while it is inactive, so showing the dialog again keeps the current
    // data and position.
    if (!m_query->Active() && CurDBAction)
        CurDBAction->SelectTable(m_spec.sql, m_query);
}

void TfrmJbListMain::Run(TFormRunAction action)
{
    // Delete uses the spec's own delete function when one is given. Without one, delete falls
    // through to the entry form with raDelete like the other actions.
    if (action == raDelete && m_spec.deleteRow) {
        TZq_DataEntity_Jb::DeleteYWDataEntity(
            m_query, m_spec.caption, [this](const QVariant& key) { m_spec.deleteRow(key.toLongLong()); });
        return;
    }
    // The trailing "0" is the extra text handed to the entry form, since these tables have no node
    // ids to pass.
    TZq_DataEntity_Jb::CreateYWDataEntity(m_query, m_spec.formClass, action, m_spec.caption, m_query,
                                          QStringLiteral("0"));
}
