/*
 * Writes and shows business-log entries kept against a record, which is named by a type and a
 * numeric key. TYwLog::Add checks the key and stores the entry with the current operator and
 * today's date. TfrmYwLog_Add collects the note and calls Add on a confirmed save. TfrmYwLog_Show
 * loads the record's entries on its first show and copies the current row's note into a read-only
 * box. RunAddYwLog and RunShowYwLog build each window on the stack and run it modally.
 */
#include "TYwLog.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DateFormats.h"
#include "EntitySave.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TEntityStore.h"
#include "TZqBhgl.h"
#include "TZqCzy.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("提示");

// The logged-in operator's name, or an empty name when CurCzy is null.
QString operatorName()
{
    return CurCzy ? CurCzy->CzyName() : QString();
}

} // namespace

bool TYwLog::Add(const QString& ywType, const QString& caption, const QString& typeId, const QString& note)
{
    bool number = false;
    // The key must parse as a whole number after trimming. " 42 " gives 42, while "42a" or an
    // empty text fails and nothing is stored.
    const qlonglong recordKey = typeId.trimmed().toLongLong(&number);
    if (!number) {
        Msg::Warn(QStringLiteral("业务记录编号〖") + typeId + QStringLiteral("〗不是数字，日志未保存!"),
                  kHint);
        return false;
    }
    // Any std::exception from the store is reported by SaveFailedMessage and turned into false, so
    // callers only see the result.
    try {
        TEntityStore::AddYwLog(ywType, recordKey, caption, note, operatorName(), TZqBhgl::Today());
        return true;
    } catch (const std::exception& e) {
        SaveFailedMessage(e);
        return false;
    }
}

TfrmYwLog_Add::TfrmYwLog_Add(const QString& ywType, const QString& caption, const QString& typeId,
                             QWidget* parent)
    : TZqForm(parent), m_type(ywType), m_caption(caption), m_typeId(typeId), m_note(new QPlainTextEdit(this))
{
    setWindowTitle(caption);
    m_note->setObjectName(QStringLiteral("Bz_YwLogW"));
    // Operator and date are read-only and fixed when the window opens. Add reads today's date
    // again at the save.
    QLineEdit* clerk = NamedEdit(this, QStringLiteral("Jbr_YwLogW"), operatorName(), true);
    QLineEdit* date =
        NamedEdit(this, QStringLiteral("JbDate_YwLogW"), DateFormats::DateText(TZqBhgl::Today()), true);
    QPushButton* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    QPushButton* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("附加说明："), m_note);
    form->addRow(QStringLiteral("经办人："), clerk);
    form->addRow(QStringLiteral("经办日期："), date);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, cancel}));
    connect(save, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Save(); }, this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

TfrmYwLog_Add::~TfrmYwLog_Add() = default;

void TfrmYwLog_Add::Save()
{
    if (!Msg::Confirm(QStringLiteral("您是否确定保存？"), kHint, this))
        return;
    // The dialog closes as accepted only when the entry was stored. After a bad key or a failed
    // write it stays open with the note kept.
    if (TYwLog::Add(m_type, m_caption, m_typeId, m_note->toPlainText()))
        accept();
}

TfrmYwLog_Show::TfrmYwLog_Show(const QString& ywType, const QString& typeId, QWidget* parent)
    : TZqForm(parent), m_type(ywType), m_typeId(typeId), m_rows(new DataSet(this)),
      m_note(new QPlainTextEdit(this))
{
    auto* model = new DataSetModel(m_rows, this);
    model->SetCaption(QStringLiteral("Jbr_YwLog"), QStringLiteral("经办人"));
    model->SetCaption(QStringLiteral("JbDate_YwLog"), QStringLiteral("经办日期"));
    model->SetCaption(QStringLiteral("YwLogCaption"), QStringLiteral("操作标题"));
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("dbgYwLog"));
    grid->setModel(model);
    ListGrid(grid);
    m_note->setObjectName(QStringLiteral("Bz_YwLog"));
    m_note->setReadOnly(true);
    QPushButton* quit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("日志列表"), this));
    layout->addWidget(grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("附加说明："), this));
    layout->addWidget(m_note);
    layout->addLayout(ButtonRow({quit}));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Each move of the grid's current row moves the data set to the same row and shows that row's
    // note. An invalid index or a failed MoveTo leaves the previous note in place.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid() && m_rows->MoveTo(index.row()))
                    m_note->setPlainText(m_rows->Value(QStringLiteral("Bz_YwLog")).toString());
            });
    resize(520, 380);
    FinishSetup();
}

TfrmYwLog_Show::~TfrmYwLog_Show() = default;

void TfrmYwLog_Show::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    // Entries load only on the first show. Once the data set is active, later shows keep the rows
    // already read.
    if (m_rows->Active())
        return;
    m_rows->SetConnection(CurDBAction);
    // Only the three shown columns and the note, so the grid shows no other.
    CurDBAction->SelectTable(
        QStringLiteral("select Jbr_YwLog, JbDate_YwLog, YwLogCaption, Bz_YwLog from Jb_YwLog "
                       "where YwLogType=? and YwLogType_Id=? order by YwLogId"),
        {m_type, m_typeId.trimmed().toLongLong()}, m_rows);
    // Column 3 is Bz_YwLog, the fourth selected column. Hiding it leaves the note to the text box
    // below the grid.
    if (auto* grid = findChild<QTableView*>(QStringLiteral("dbgYwLog")))
        grid->setColumnHidden(3, true);
    // When there are rows, the note box starts with the current row's note before any selection
    // change.
    if (!m_rows->IsEmpty())
        m_note->setPlainText(m_rows->Value(QStringLiteral("Bz_YwLog")).toString());
}

void RunAddYwLog(const QString& ywType, const QString& caption, const QString& typeId)
{
    TfrmYwLog_Add form(ywType, caption, typeId);
    Msg::Exec(&form);
}

void RunShowYwLog(const QString& ywType, const QString& caption, const QString& typeId)
{
    // The viewer's constructor takes no caption, so the title is set after construction.
    TfrmYwLog_Show form(ywType, typeId);
    form.setWindowTitle(caption);
    Msg::Exec(&form);
}
