#include "TfrmCommonWord_Main.h"

#include "ControlHelpers.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TColumnRules.h"
#include "TCommonWord.h"
#include "TCommonWordMemo.h"
#include "TCommonWords.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TSQLGenerator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kEditCaption = QStringLiteral("修改");

} // namespace

TfrmCommonWord_Main::TfrmCommonWord_Main(QWidget* parent)
    : TZqForm(parent), m_types(new QComboBox(this)), m_list(new DataSet(this)),
      m_model(new DataSetModel(m_list, this)), m_grid(new QTableView(this))
{
    setWindowTitle(QStringLiteral("常用语资料"));
    m_types->setObjectName(QStringLiteral("CommonWord_Type"));
    ControlProps::SetHint(m_types, QStringLiteral("常用语类型"));
    ControlProps::SetTag(m_types, 8);
    m_model->SetCaption(QStringLiteral("CommonWord"), QStringLiteral("常用语"));
    m_grid->setObjectName(QStringLiteral("dbgCommonWord"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto* add = new QPushButton(QStringLiteral("添加[&M]"), this);
    m_edit = new QPushButton(QStringLiteral("修改[&E]"), this);
    m_delete = new QPushButton(QStringLiteral("删除[&D]"), this);
    auto* quit = new QPushButton(QStringLiteral("退出[&C]"), this);
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {add, m_edit, m_delete, quit})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择常用语资料设定类型："), this));
    layout->addWidget(m_types);
    layout->addWidget(new QLabel(QStringLiteral("常用语列表："), this));
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { AddPhrase(); }); });
    connect(m_edit, &QPushButton::clicked, this, [this] { GuardedSlot([this] { EditPhrase(); }); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { GuardedSlot([this] { EditPhrase(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { GuardedSlot([this] { DeletePhrase(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] {
        if (m_initialised)
            GuardedSlot([this] { LoadPhrases(); });
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    m_list->MoveTo(index.row());
            });
    connect(m_list, &DataSet::Opened, this, [this] { UpdateButtons(); });
    connect(m_list, &DataSet::Closed, this, [this] { UpdateButtons(); });
    resize(460, 360);
    FinishSetup();
}

TfrmCommonWord_Main::~TfrmCommonWord_Main() = default;

void TfrmCommonWord_Main::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    if (!m_initialised)
        GuardedSlot([this] { InitTypes(); });
}

QString TfrmCommonWord_Main::CurrentType() const
{
    return m_types->currentText();
}

void TfrmCommonWord_Main::InitTypes()
{
    m_initialised = false;
    SetComboboxItems(this);
    auto query = CurDBAction->Query(QStringLiteral("select distinct CommonWord_Type from ZQS_APP_CommonWord "
                                                   "order by CommonWord_Type"));
    while (query->next()) {
        const QString type = query->value(0).toString();
        if (!type.isEmpty() && m_types->findText(type) < 0)
            m_types->addItem(type);
    }
    if (m_types->currentIndex() < 0 && m_types->count() > 0)
        m_types->setCurrentIndex(0);
    m_initialised = true;
    LoadPhrases();
}

void TfrmCommonWord_Main::LoadPhrases()
{
    m_list->SetConnection(CurDBAction);
    m_list->SetSQL(QStringLiteral("select * from ZQS_APP_CommonWord where CommonWord_Type=? "
                                  "order by CommonWord_Order, CommonWord_ID"),
                   {CurrentType()});
    m_list->Open();
    for (int column = 0; column < m_list->FieldCount(); ++column)
        m_grid->setColumnHidden(
            column, m_list->FieldName(column).compare(QStringLiteral("CommonWord"), Qt::CaseInsensitive));
    if (!m_list->IsEmpty())
        m_grid->selectRow(0);
    UpdateButtons();
}

void TfrmCommonWord_Main::UpdateButtons()
{
    const bool rows = m_list->Active() && !m_list->IsEmpty();
    m_edit->setEnabled(rows);
    m_delete->setEnabled(rows);
}

void TfrmCommonWord_Main::AddPhrase()
{
    TfrmCommonWord_Add dialog(QStringLiteral("添加"), CurrentType(), m_list, this);
    if (Msg::Exec(&dialog) == QDialog::Accepted)
        LoadPhrases();
}

void TfrmCommonWord_Main::EditPhrase()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    const QVariant id = m_list->Value(QStringLiteral("CommonWord_ID"));
    TfrmCommonWord_Add dialog(kEditCaption, CurrentType(), m_list, this);
    if (Msg::Exec(&dialog) == QDialog::Accepted) {
        LoadPhrases();
        m_list->Locate(QStringLiteral("CommonWord_ID"), id);
    }
}

void TfrmCommonWord_Main::DeletePhrase()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    if (!Msg::Confirm(QStringLiteral("您是否确定删除该预定义?"), QStringLiteral("提示"), this))
        return;
    TCommonWords::Delete(GConnection(), m_list->Value(QStringLiteral("CommonWord_ID")).toLongLong());
    LoadPhrases();
}

// Phrase dialog ------------------------------------------------------------------------------

TfrmCommonWord_Add::TfrmCommonWord_Add(const QString& caption, const QString& type, DataSet* list,
                                       QWidget* parent)
    : TZqForm(parent), m_listSource(list), m_phrase(new TCommonWordMemo(this)), m_order(new QSpinBox(this)),
      m_type(type), m_generator(new TSQLGenerator(this))
{
    setWindowTitle(caption);
    m_phrase->setObjectName(QStringLiteral("CommonWordW"));
    m_order->setObjectName(QStringLiteral("CommonWord_OrderW"));
    m_order->setRange(1, 1000);
    m_order->setValue(1);
    // The stored column holds 250 characters.
    connect(m_phrase, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_phrase->toPlainText();
        if (text.size() > 250)
            m_phrase->setPlainText(text.left(250));
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("预定义内容："), m_phrase);
    form->addRow(QStringLiteral("排序："), m_order);
    auto* confirm = new QPushButton(QStringLiteral("确认[&Y]"), this);
    confirm->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(confirm, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_generator->setObjectName(QStringLiteral("sgCommonWord"));
    m_generator->SetControlOwner(this);
    m_generator->SetTableName(QStringLiteral("ZQS_APP_CommonWord"));
    m_generator->Columns().Add(QStringLiteral("CommonWord_ID"), dtNumber);
    m_generator->Columns().Add(QStringLiteral("CommonWord_Type"), dtString);
    m_generator->Columns().Add(QStringLiteral("CommonWord"), dtString);
    m_generator->Columns().Add(QStringLiteral("CommonWord_Order"), dtNumber);
    m_generator->SetAllControl();
    m_generator->SetUpdateKind(ukInsert);
    m_generator->SetUseCondition(true);
    if (EditMode() && m_listSource && m_listSource->Active() && !m_listSource->IsEmpty()) {
        m_generator->SetUpdateKind(ukModify);
        m_generator->SetDataSet(m_listSource);
        m_generator->ToControl();
        // The phrase keeps its own key and type.
        m_id = m_generator->Columns().ValueOf(QStringLiteral("CommonWord_ID")).toLongLong();
        m_type = m_generator->Columns().ValueOf(QStringLiteral("CommonWord_Type"));
    }
    FinishSetup();
}

TfrmCommonWord_Add::~TfrmCommonWord_Add() = default;

bool TfrmCommonWord_Add::EditMode() const
{
    return windowTitle() == kEditCaption;
}

bool TfrmCommonWord_Add::Confirm()
{
    TCommonWordRecord phrase;
    phrase.Key = EditMode() ? m_id : 0;
    phrase.Type = m_type;
    phrase.Word = m_phrase->toPlainText();
    phrase.Order = m_order->value();
    try {
        m_id = TCommonWords::Save(GConnection(), phrase);
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), this);
        return false;
    }
    accept();
    return true;
}

void RunManageTool()
{
    TfrmCommonWord_Main manager;
    Msg::Exec(&manager);
}
