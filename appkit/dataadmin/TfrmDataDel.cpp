/*
 * Deletes rows from lists configured in the DataAmin ini file, behind a gate page that asks for a
 * date password. Once the gate opens, clicking an item in the outlook bar loads that list into the
 * search panel and grid. The delete buttons collect row indexes, and DeleteRows binds each row's
 * key column into the item's numbered statements. It hands these to TDataAdminOps and then reopens
 * the list so that the grid and count show what is left. Every handler runs through GuardedSlot,
 * which the runtime_error thrown by DeleteRows reaches.
 */
#include "TfrmDataDel.h"
#include "TZqDataAdmin.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DateFormats.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDBAction.h"
#include "TDRLabel.h"
#include "TDataAdminOps.h"
#include "TDataAminIni.h"
#include "TIniFile.h"
#include "TRefusal.h"
#include "TZqDBGrid.h"
#include "TZqPro_Fun.h"
#include "TZqSearchPanel.h"
#include "TmxOutlookBarPro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shown word-wrapped on the gate page under the blinking attention label.
const QString kWarning = QStringLiteral(
    "   "
    "该功能主要是应部分客户要求针对某种特殊要求所提供的。除非有备份，否则删除的数据将无法恢复，请小心使用");

} // namespace

TfrmDataDel::TfrmDataDel(QWidget* parent) : TZqForm(parent), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("frmDataDel"));
    setWindowTitle(QStringLiteral("资料删除"));
    m_pages->addWidget(BuildGatePage());
    m_pages->addWidget(BuildDataPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    // m_bar only exists after BuildDataPage, so the bar is configured after both pages are built.
    m_bar->HeadersStr = QStringLiteral("DELDATA");
    m_bar->InitOutLook(TDataAminIni::FileName());
    // The clicked item's name becomes m_item, which DeleteRows later uses to find that item's
    // statements and key column.
    m_bar->OnItemClick = [this](QAbstractButton*, int, const QString& item) {
        GuardedSlot([&] { OpenItem(item); }, this);
    };
    resize(900, 560);
    FinishSetup();
}

QWidget* TfrmDataDel::BuildGatePage()
{
    auto* page = new QWidget(m_pages);
    // The label blinks between red and navy at an interval of 300.
    auto* attention = new TDRLabel(QStringLiteral("注意："), page);
    attention->setObjectName(QStringLiteral("lblAttention"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(15);
    font.setBold(true);
    attention->setFont(font);
    attention->SetFontColor(QColor(0, 0, 128));
    attention->SetHiColor(Qt::red);
    attention->SetLoColor(QColor(0, 0, 128));
    attention->SetBlinkInterval(300);
    attention->SetBlink(TDRLabel::blHiLo);
    auto* warning = new QLabel(kWarning, page);
    warning->setWordWrap(true);
    m_password = NamedEdit(page, QStringLiteral("edPw"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = NamedButton(page, QStringLiteral("btnOk"), QStringLiteral("确定"));
    auto* renumber = NamedButton(page, QStringLiteral("btnCheckId"), QStringLiteral("重新整理数据序列"));

    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel(QStringLiteral("密码："), page));
    passwordRow->addWidget(m_password);
    passwordRow->addWidget(ok);
    passwordRow->addWidget(renumber);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(attention);
    layout->addWidget(warning);
    layout->addLayout(passwordRow);
    layout->addStretch();
    connect(ok, &QPushButton::clicked, this, [this] { OpenGate(); });
    // Pressing Return in the password field does the same as the OK button.
    connect(m_password, &QLineEdit::returnPressed, this, [this] { OpenGate(); });
    // Runs CurDBAction->CheckAllIdData from the gate page; any exception goes to GuardedSlot.
    connect(renumber, &QPushButton::clicked, this,
            [this] { GuardedSlot([] { CurDBAction->CheckAllIdData(); }, this); });
    return page;
}

QWidget* TfrmDataDel::BuildDataPage()
{
    auto* page = new QWidget(m_pages);
    m_bar = new TmxOutlookBarPro(page);
    m_bar->setObjectName(QStringLiteral("OutMain"));
    m_search = new TZqSearchPanel(page);
    m_search->setObjectName(QStringLiteral("ZqSearchPanel1"));
    m_count = new QLabel(QStringLiteral("共〖〗"), page);
    m_count->setObjectName(QStringLiteral("lbNum"));
    // The bar takes its shown colour from the count label's window colour.
    m_bar->ColourWhenShown([this] { return m_count->palette().color(QPalette::Window); });
    m_list = new DataSet(this);
    m_list->setObjectName(QStringLiteral("adoQmain"));
    m_model = new DataSetModel(m_list, this);
    m_grid = new TZqDBGrid(page);
    m_grid->setObjectName(QStringLiteral("dbgMain"));
    m_grid->setModel(m_model);
    // The grid gets the settings menu with an action that does nothing.
    AddSettingsMenu(m_grid, [] {});
    auto* quit = NamedButton(page, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    auto* deleteSelected =
        NamedButton(page, QStringLiteral("btnDelSelected"), QStringLiteral("删除选中资料"));
    auto* deleteAll = NamedButton(page, QStringLiteral("btnDelAll"), QStringLiteral("删除所有资料"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search);
    searchRow->addStretch();
    searchRow->addWidget(m_count);
    auto* right = new QWidget(page);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(searchRow);
    rightLayout->addWidget(m_grid, 1);
    rightLayout->addLayout(ButtonRow({deleteSelected, deleteAll, quit}));
    auto* splitter = new QSplitter(page);
    splitter->addWidget(m_bar);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(splitter);

    connect(m_search, &TZqSearchPanel::OnSearch, this, [this] { GuardedSlot([this] { Searched(); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteSelected, &QPushButton::clicked, this,
            [this] { GuardedSlot([this] { DeleteSelected(); }, this); });
    connect(deleteAll, &QPushButton::clicked, this, [this] { GuardedSlot([this] { DeleteAll(); }, this); });
    return page;
}

// On success only the page changes. On failure the text is selected so the next try overwrites it.
void TfrmDataDel::OpenGate()
{
    // The password is today's date as the system writes dates (see the README).
    if (m_password->text().trimmed() == DateFormats::DateText(QDate::currentDate())) {
        m_pages->setCurrentIndex(1);
        return;
    }
    Msg::Warn(QStringLiteral("密码错误，请重新输入！"), QStringLiteral("提示"), this);
    m_password->selectAll();
    m_password->setFocus();
}

// The connection is set before the search panel binds m_list as its result set. InitFmt's true
// here, versus false in Searched, marks a fresh open of the item.
void TfrmDataDel::OpenItem(const QString& item)
{
    m_item = item;
    m_list->SetConnection(CurDBAction);
    m_search->SetTableName(item);
    m_search->Init();
    m_search->SetSearchResult(m_list);
    TZqPro_Fun::InitFmt(item, true, m_list, m_grid);
    ShowCount();
}

void TfrmDataDel::Searched()
{
    TZqPro_Fun::InitFmt(m_search->TableName(), false, m_list, m_grid);
    ShowCount();
}

void TfrmDataDel::ShowCount()
{
    // An inactive list shows a count of 0 rather than reading RecordCount.
    m_count->setText(QStringLiteral("共〖%1〗").arg(m_list->Active() ? m_list->RecordCount() : 0));
}

void TfrmDataDel::DeleteSelected()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    // With no current row the grid reports -1, which is clamped to 0, so the first row is the one
    // deleted.
    const int row = qMax(0, m_grid->CurrentRow());
    if (!Msg::Confirm(QStringLiteral("该操作将删除您所选中资料并无法恢复！您是否继续？"),
                      QStringLiteral("提示"), this))
        return;
    DeleteRows({row});
}

void TfrmDataDel::DeleteAll()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    if (!Msg::Confirm(QStringLiteral("该操作将删除所有查询资料并无法恢复！您是否继续？"),
                      QStringLiteral("提示"), this))
        return;
    // Takes every row of the current result: for example, 3 records give rows {0, 1, 2}. After a
    // search, that means only the rows that matched.
    QList<int> rows;
    for (int row = 0; row < m_list->RecordCount(); ++row)
        rows << row;
    DeleteRows(rows);
}

// The statements of the clicked list, each row's key bound in place of "$", one transaction
// per statement; a failing statement is reported and the next one still runs.
void TfrmDataDel::DeleteRows(const QList<int>& rows)
{
    // The right is checked again for each delete, after the confirmation was given.
    if (!TAdminListForm::AdministratorOnly(windowTitle(), this))
        return;
    const QString file = TDataAminIni::FileName();
    // The statements come from section "<item>_SQL" and the key column from section "ITEMID",
    // entry <item>. A missing or unlisted key column stops before anything is bound.
    const QStringList statements = TDataAminIni::NumberedStatements(file, m_item + QStringLiteral("_SQL"));
    const QString keyColumn = TIniFile(file).ReadString(QStringLiteral("ITEMID"), m_item);
    if (keyColumn.isEmpty() || !m_list->HasField(keyColumn))
        throw std::runtime_error(QStringLiteral("字段“%1”不存在。").arg(keyColumn).toStdString());
    // All rows are bound before any statement runs, because MoveTo moves m_list's cursor and the
    // list is reopened afterwards. Rows that MoveTo cannot reach are skipped.
    QList<QList<TBoundStatement>> bound;
    for (int row : rows) {
        if (!m_list->MoveTo(row))
            continue;
        QList<TBoundStatement> steps;
        for (const QString& statement : statements) {
            const SqlStatement s = TDataAminIni::WithRowKey(statement, m_list->Value(keyColumn));
            steps << TBoundStatement{s.Text, s.Params};
        }
        bound << steps;
    }
    try {
        for (const QString& failure : TDataAdminOps::DeleteRows(bound))
            Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + failure, QStringLiteral("提示"), this);
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), windowTitle(), this);
    }
    // The list is reopened even after failures, so the grid and count show what remains in the
    // database.
    m_list->Close();
    m_list->Open();
    ShowCount();
}

void TZqDataAdmin::ShowDelData()
{
    // The dialog is built only after the right check, and it is destroyed when Msg::Exec returns.
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("资料删除")))
        return;
    TfrmDataDel dialog;
    Msg::Exec(&dialog);
}
