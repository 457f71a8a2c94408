/*
 * Previews a worksheet from a chosen ".xls" file and imports it as the data type picked in the
 * combo box; the worksheet shown is the one named after the type. The workbook is read on another
 * thread through TBesideWork and posted back to BookRead, which ignores results for any file other
 * than the current one. ShowSheet rebuilds the grid and m_sheet from m_book on every file or type
 * change, and it records in m_problem why nothing can be shown. Import checks ReadyToImport first,
 * then passes the held m_sheet rows, heading row included, to TDataImport::Run with the
 * empty-first choice.
 */
#include "TfrmDataMng.h"
#include "TAdminListForm.h"
#include "TZqDataAdmin.h"

#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "Money.h"
#include "TBesideWork.h"
#include "TDBAction.h"
#include "TDataAminIni.h"
#include "TDataImport.h"
#include "TRefusal.h"
#include "TUtils.h"
#include "TXlsWorkbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Used both as the busy label and as the warning when Import is pressed before the workbook has
// arrived.
const QString kReading = QStringLiteral("正在读取Excel文件，请稍候...");

// Turns a cell into display text with TDataImport's Text conversion, which is used for both the
// headings and the cells.
QString CellText(const QVariant& cell)
{
    return TDataImport::Converted(cell, TDataImport::Text, 0, QString()).toString();
}

} // namespace

TfrmDataMng::TfrmDataMng(QWidget* parent)
    : TZqForm(parent), m_types(new QComboBox(this)), m_file(NamedEdit(this, QStringLiteral("edFile"))),
      m_grid(new QTableWidget(this)),
      m_emptyFirst(new QCheckBox(QStringLiteral("是否清原有的数据(执行前最好先备份你原有的数据)"), this)),
      m_reading(new QLabel(kReading, this))
{
    setObjectName(QStringLiteral("frmDataMng"));
    setWindowTitle(QStringLiteral("数据管理-导入Excel数据"));
    m_types->setObjectName(QStringLiteral("cbType"));
    // The type list comes from the DataAmin ini file, and each type name is also the worksheet
    // name that ShowSheet looks up.
    m_types->addItems(TDataImport::Types(TDataAminIni::FileName()));
    // The path can only be set through ChooseFile, so every change to it starts a new read.
    m_file->setReadOnly(true);
    m_grid->setObjectName(QStringLiteral("dbgExcel"));
    // The grid is a read-only preview; Import uses m_sheet, not the grid's text.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_emptyFirst->setObjectName(QStringLiteral("cbClear"));
    // Emptying the table is a choice the operator makes, never the default.
    m_emptyFirst->setChecked(false);
    auto* open = NamedButton(this, QStringLiteral("btnOpen"), QStringLiteral("..."));
    auto* import = NamedButton(this, QStringLiteral("btnImport"), QStringLiteral("导入[&I]"));
    auto* quit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));

    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("数据类型："), this));
    source->addWidget(m_types);
    source->addWidget(new QLabel(QStringLiteral("Excel文件："), this));
    source->addWidget(m_file, 1);
    source->addWidget(open);
    m_reading->setObjectName(QStringLiteral("lbReading"));
    m_reading->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_emptyFirst);
    buttons->addWidget(m_reading);
    buttons->addStretch();
    buttons->addWidget(import);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 480);

    // Changing the type re-shows the already-read workbook under the other sheet name, without
    // reading the file again.
    connect(m_types, &QComboBox::currentTextChanged, this, [this] { ShowSheet(); });
    connect(open, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(import, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Import(); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

void TfrmDataMng::ChooseFile()
{
    // The open dialog starts in the application folder the first time, and afterwards in the
    // folder of the last chosen file.
    const QString folder =
        m_file->text().isEmpty() ? TUtils::AppPath() : QFileInfo(m_file->text()).absolutePath();
    const QString file =
        Msg::OpenFileName(windowTitle(), folder, QStringLiteral("Excel 97-2003 工作簿 (*.xls)"), this);
    if (file.isEmpty())
        return;
    m_file->setText(file);
    ReadBook();
}

// The reader may take seconds on a large or damaged file: the window answers meanwhile, and
// shows the file that was chosen last.
void TfrmDataMng::ReadBook()
{
    // Dropping the old workbook first clears the grid and makes ReadyToImport refuse until the new
    // read arrives.
    m_book.reset();
    ShowSheet();
    m_reading->show();
    const QPointer<TfrmDataMng> self(this);
    const QString fileName = m_file->text();
    TBesideWork::Run([self, fileName] {
        // The workbook is constructed on the other thread and reaches the window only through the
        // posted call.
        std::shared_ptr<const TXlsWorkbook> book = std::make_shared<TXlsWorkbook>(fileName);
        TBesideWork::Post(self, [self, fileName, book] { self->BookRead(fileName, book); });
    });
}

void TfrmDataMng::BookRead(const QString& fileName, std::shared_ptr<const TXlsWorkbook> book)
{
    // If a.xls is chosen and then b.xls, a's late result is ignored and the busy label stays up
    // until b's arrives.
    if (fileName != m_file->text())
        return;
    m_reading->hide();
    m_book = std::move(book);
    ShowSheet();
}

void TfrmDataMng::ShowSheet()
{
    m_sheet.clear();
    m_problem.clear();
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    // Stops with an empty grid until a file is chosen and its workbook has arrived.
    if (m_file->text().isEmpty() || !m_book)
        return;
    const TXlsWorkbook& book = *m_book;
    const QString sheet = m_types->currentText();
    if (!book.IsOpen())
        m_problem = book.Problem();
    else if (!book.HasSheet(sheet))
        m_problem = QStringLiteral("Excel文件中没有名为“%1”的工作表！").arg(sheet);
    if (!m_problem.isEmpty()) {
        // The warning is shown on each call, so switching to another type that has no matching
        // sheet warns again.
        Msg::Warn(m_problem, QStringLiteral("提示"), this);
        return;
    }
    m_sheet = book.Rows(sheet);
    if (m_sheet.isEmpty())
        return;
    // The first row holds the headings; the column count comes from it alone.
    m_grid->setColumnCount(int(m_sheet.first().size()));
    QStringList headings;
    for (const QVariant& heading : std::as_const(m_sheet.first()))
        headings << CellText(heading);
    m_grid->setHorizontalHeaderLabels(headings);
    // Amounts show with their two decimals, as they will be stored.
    QStringList money;
    // Without known amount columns, cells are shown as read; the failure is only logged.
    try {
        if (CurDBAction)
            money = TDataImport::Load(TDataAminIni::FileName(), sheet).MoneyHeadings(*CurDBAction);
    } catch (const std::exception& e) {
        qWarning() << "amount columns not known:" << e.what();
    }
    // A sheet of 11 rows gives 10 grid rows, and sheet row r goes into grid row r - 1.
    m_grid->setRowCount(int(m_sheet.size()) - 1);
    for (int r = 1; r < m_sheet.size(); ++r) {
        for (int c = 0; c < m_sheet.at(r).size(); ++c) {
            const QVariant& cell = m_sheet.at(r).at(c);
            QString text = CellText(cell);
            // Amount columns are matched by trimmed heading. A numeric cell such as 12.5 becomes
            // Money::FromDouble(12.5).ToString(), while text that is not a number is left as it
            // is.
            if (money.contains(headings.value(c).trimmed())) {
                bool number = false;
                const double value = text.toDouble(&number);
                if (number)
                    text = Money::FromDouble(value).ToString();
            }
            m_grid->setItem(r - 1, c, new QTableWidgetItem(text));
        }
    }
    m_grid->resizeColumnsToContents();
}

bool TfrmDataMng::ReadyToImport()
{
    // Reasons are given in order: no type, no file, the read still running, and then the recorded
    // problem.
    if (m_types->currentText().isEmpty()) {
        Msg::Warn(QStringLiteral("请选择要导入的数据类型！"), QStringLiteral("提示"), this);
        return false;
    }
    if (m_file->text().isEmpty()) {
        Msg::Warn(QStringLiteral("请选择要导入的Excel文件！"), QStringLiteral("提示"), this);
        return false;
    }
    if (!m_book) {
        Msg::Warn(kReading, QStringLiteral("提示"), this);
        return false;
    }
    if (!m_problem.isEmpty()) {
        Msg::Warn(m_problem, QStringLiteral("提示"), this);
        return false;
    }
    return true;
}

// The rows shown are the rows imported: all of them in one transaction, or none.
void TfrmDataMng::Import()
{
    if (!ReadyToImport())
        return;
    const QString type = m_types->currentText();
    // Confirmation is asked only when emptying is ticked, and it names the type whose data will be
    // cleared.
    if (m_emptyFirst->isChecked() &&
        !Msg::Confirm(QStringLiteral("导入前将清除原有的%1数据，您是否继续？").arg(type),
                      QStringLiteral("提示"), this))
        return;
    const TDataImport import = TDataImport::Load(TDataAminIni::FileName(), type);
    try {
        import.Run(*CurDBAction, m_sheet, m_emptyFirst->isChecked());
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message() + QStringLiteral("\n没有导入任何数据。"), QStringLiteral("提示"), this);
        return;
    }
    Msg::Info(QStringLiteral("成功导入") + type + QStringLiteral("数据"), QStringLiteral("提示"), this);
}

void TZqDataAdmin::ShowDataImport()
{
    // The dialog is built only after the right check.
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("数据管理-导入Excel数据")))
        return;
    TfrmDataMng dialog;
    Msg::Exec(&dialog);
}
