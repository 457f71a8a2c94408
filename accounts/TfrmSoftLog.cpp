#include "TfrmSoftLog.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DateFormats.h"
#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDBAction.h"
#include "TDateKeys.h"
#include "TDbError.h"
#include "TOperatorAdmin.h"
#include "TOperatorLogOps.h"
#include "TRefusal.h"
#include "TZqDBGrid.h"
#include "TZqPrintService.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    TDateKeys::Attach(edit);
    return edit;
}

} // namespace

TfrmSoftLog::TfrmSoftLog(QWidget* parent)
    : TZqForm(parent), m_entries(new DataSet(CurDBAction, this)), m_model(new DataSetModel(m_entries, this)),
      m_dates(new QTableWidget(0, 1, this)), m_grid(new TZqDBGrid(this)), m_condition(new QComboBox(this)),
      m_from(dateEdit(this, QStringLiteral("dtFrom"))), m_to(new QLabel(QStringLiteral("至"), this)),
      m_until(dateEdit(this, QStringLiteral("dtTo"))),
      m_search(TAdminListForm::Button(this, QStringLiteral("btnSearch"), QStringLiteral("检索")))
{
    setObjectName(QStringLiteral("frmSoftLog"));
    setWindowTitle(QStringLiteral("日志管理"));
    m_dates->setObjectName(QStringLiteral("dgDates"));
    m_dates->setHorizontalHeaderLabels({QStringLiteral("操作日期")});
    m_dates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dates->verticalHeader()->hide();
    m_dates->horizontalHeader()->setStretchLastSection(true);
    m_dates->setMaximumWidth(160);
    m_grid->setObjectName(QStringLiteral("dgLog"));
    m_grid->setModel(m_model);
    m_grid->SetColumns({{QStringLiteral("LName"), QStringLiteral("操作员"), 90},
                        {QStringLiteral("Ltime"), QStringLiteral("具体时间"), 150},
                        {QStringLiteral("Lsm"), QStringLiteral("说明"), 260}});
    m_condition->setObjectName(QStringLiteral("cbCondition"));
    m_condition->addItems(
        {QStringLiteral("等于"), QStringLiteral("大于"), QStringLiteral("小于"), QStringLiteral("包含")});
    m_to->setVisible(false);
    m_until->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(m_condition);
    top->addWidget(m_from);
    top->addWidget(m_to);
    top->addWidget(m_until);
    top->addWidget(m_search);
    top->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_dates);
    lists->addWidget(m_grid, 1);
    auto* print = TAdminListForm::Button(this, QStringLiteral("btnPrint"), QStringLiteral("打印[&P]"));
    auto* remove = TAdminListForm::Button(this, QStringLiteral("btnDelete"), QStringLiteral("删除[&D]"));
    auto* clear = TAdminListForm::Button(this, QStringLiteral("btnClear"), QStringLiteral("清空[&C]"));
    auto* exit = TAdminListForm::Button(this, QStringLiteral("btnExit"), QStringLiteral("退出[&E]"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton* b : {print, remove, clear, exit})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(720, 480);

    connect(m_condition, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        const bool range = text == QStringLiteral("包含");
        m_to->setVisible(range);
        m_until->setVisible(range);
    });
    connect(m_dates, &QTableWidget::currentCellChanged, this, &TfrmSoftLog::OnDateChosen);
    connect(m_search, &QPushButton::clicked, this, &TfrmSoftLog::OnSearch);
    connect(remove, &QPushButton::clicked, this, &TfrmSoftLog::OnDelete);
    connect(clear, &QPushButton::clicked, this, &TfrmSoftLog::OnClear);
    // The log is the audit record: only an administrator deletes from it (checked again
    // when the entries are deleted).
    const bool administrator = TOperatorAdmin::HoldsAdministration();
    remove->setEnabled(administrator);
    clear->setEnabled(administrator);
    connect(print, &QPushButton::clicked, this, &TfrmSoftLog::OnPrint);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    FinishSetup();
}

TfrmSoftLog::~TfrmSoftLog()
{
    m_grid->setModel(nullptr);
}

void TfrmSoftLog::OpenDates()
{
    DataSet dates(CurDBAction, nullptr);
    dates.SetSQL(QStringLiteral("select LDate from Zq_Sys_Log group by Ldate order by Ldate"));
    dates.Open();
    const QSignalBlocker blocker(m_dates);
    m_dates->setRowCount(0);
    int row = 0;
    for (dates.First(); !dates.Eof(); dates.Next(), ++row) {
        m_dates->insertRow(row);
        m_dates->setItem(row, 0, new QTableWidgetItem(dates.FieldByName(QStringLiteral("LDate")).AsString()));
    }
    if (row > 0) {
        m_dates->setCurrentCell(0, 0);
        OnDateChosen();
    }
}

void TfrmSoftLog::OpenEntries(const QString& where, const QVariantList& params)
{
    m_where = where;
    m_params = params;
    m_entries->Close();
    m_entries->SetSQL(QStringLiteral("select Log_Id, LName, LDate, Ltime, Lsm from Zq_Sys_Log where ") +
                          where + QStringLiteral(" order by Ltime, Log_Id"),
                      params);
    try {
        m_entries->Open();
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), kCaption, this);
    }
    m_model->SetDataSet(m_entries);
}

void TfrmSoftLog::OnDateChosen()
{
    const int row = m_dates->currentRow();
    if (row >= 0 && m_dates->item(row, 0))
        OpenEntries(QStringLiteral("LDate=?"), {m_dates->item(row, 0)->text()});
}

void TfrmSoftLog::OnSearch()
{
    const QString from = DateFormats::DateText(m_from->date());
    const QString condition = m_condition->currentText();
    if (condition == QStringLiteral("等于"))
        OpenEntries(QStringLiteral("LDate=?"), {from});
    else if (condition == QStringLiteral("大于"))
        OpenEntries(QStringLiteral("LDate>?"), {from});
    else if (condition == QStringLiteral("小于"))
        OpenEntries(QStringLiteral("LDate<?"), {from});
    else if (condition == QStringLiteral("包含"))
        OpenEntries(QStringLiteral("LDate>=? and LDate<=?"), {from, DateFormats::DateText(m_until->date())});
    else {
        Msg::Warn(QStringLiteral("对不起，请选择查询条件！"), kCaption, this);
        m_condition->setFocus();
    }
}

void TfrmSoftLog::OnDelete()
{
    const int row = m_grid->CurrentRow();
    if (!m_entries->Active() || row < 0 || !m_entries->MoveTo(row))
        return;
    const qint64 id = m_entries->FieldByName(QStringLiteral("Log_Id")).AsInteger();
    if (Msg::Confirm(QStringLiteral("您是否确定删除该日志记录？"), kCaption, this))
        DeleteIds({id});
}

void TfrmSoftLog::OnClear()
{
    if (!m_entries->Active() || m_entries->IsEmpty())
        return;
    if (!Msg::Confirm(QStringLiteral("您是否确定清空该日志记录？"), kCaption, this))
        return;
    QList<qint64> ids;
    for (m_entries->First(); !m_entries->Eof(); m_entries->Next())
        ids << m_entries->FieldByName(QStringLiteral("Log_Id")).AsInteger();
    DeleteIds(ids);
}

// Every entry goes, or none: a failure rolls the whole deletion back.
void TfrmSoftLog::DeleteIds(const QList<qint64>& ids)
{
    try {
        TOperatorLogOps::DeleteEntries(ids);
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), kCaption, this);
        return;
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), kCaption, this);
    }
    OpenEntries(m_where, m_params);
}

void TfrmSoftLog::OnPrint()
{
    TZqPrintService::Preview(
        *m_grid, QStringLiteral("日志管理  打印日期：") + DateFormats::DateText(QDate::currentDate()), this);
}

void RunGetLogData()
{
    TfrmSoftLog form;
    try {
        form.OpenDates();
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), QStringLiteral("日志管理"));
        return;
    }
    Msg::Exec(&form);
}
