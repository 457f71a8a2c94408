/*
 * Implements the history windows. TfrmQcHis is a tab container with a quit button. Each AddGrid
 * call adds a tab whose grid shows a DataSet through a DataSetModel and offers a settings menu
 * that runs the layout tool for the named layout. Subclasses create their data sets and grids in
 * their constructors. Load reads the key's rows through TQcDocOps statements, applies each grid's
 * layout file and returns to the first tab. RunQcHis calls Load first and shows the window modally
 * only if Load raised nothing.
 */
#include "TfrmInOutHis.h"

#include "CableDb.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TEh_DbgFmt.h"
#include "TQcHistory.h"
#include "TZqDBGrid.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// AddGrid's settings menu and LoadLayout use the same layout names, so the tool edits the same
// file that Load applies.
const QString kGoodsIn = QStringLiteral("器材进库记录");
const QString kGoodsOut = QStringLiteral("器材出库记录");
const QString kSupplierIn = QStringLiteral("供应商进库记录");

// The statement's text and parameters run through CableDb, and the result fills rows.
void Read(DataSet* rows, const SqlStatement& statement)
{
    CableDb().SelectDataSet(statement.Text, statement.Params, rows);
}

} // namespace

TfrmQcHis::TfrmQcHis(QWidget* parent) : TZqForm(parent)
{
    m_pages = new QTabWidget(this);
    auto* quit = NamedButton(this, QStringLiteral("btnQuit"), QStringLiteral("退出[&C]"));
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(ButtonRow({quit}));
    resize(720, 420);
}

TfrmQcHis::~TfrmQcHis() = default;

TZqDBGrid* TfrmQcHis::AddGrid(const QString& tab, const QString& name, const QString& layout, DataSet* rows)
{
    auto* grid = new TZqDBGrid;
    grid->setObjectName(name);
    grid->setModel(new DataSetModel(rows, this));
    ListGrid(grid);
    AddSettingsMenu(grid, [grid, layout] {
        TEh_DbgFmt tool;
        tool.SetResultDbgrid(grid);
        tool.RunFmtTool(layout);
    });
    m_pages->addTab(grid, tab);
    return grid;
}

void TfrmQcHis::LoadLayout(TZqDBGrid* grid, const QString& layout)
{
    // A missing or damaged layout file leaves the grid with its default columns.
    grid->LoadColumnsFromFile(TEh_DbgFmt::LayoutFile(layout));
}

void RunQcHis(TfrmQcHis& window, const QString& key)
{
    try {
        window.Load(key);
    } catch (const std::exception& e) {
        Msg::Warn(ErrorText(e), QStringLiteral("提示"));
        return;
    }
    Msg::Exec(&window);
}

TfrmInOutHis::TfrmInOutHis(QWidget* parent) : TfrmQcHis(parent)
{
    m_in = new DataSet(this);
    m_out = new DataSet(this);
    m_inGrid = AddGrid(QStringLiteral("历史进库记录"), QStringLiteral("dbgIn"), kGoodsIn, m_in);
    m_outGrid = AddGrid(QStringLiteral("历史出库记录"), QStringLiteral("dbgOut"), kGoodsOut, m_out);
    setWindowTitle(QStringLiteral("历史进出库记录"));
    FinishSetup();
}

TfrmInOutHis::~TfrmInOutHis() = default;

void TfrmInOutHis::Load(const QString& goodsId)
{
    m_key = goodsId;
    // The raw text is kept as the key. The query uses the trimmed number, and text that is not a
    // number becomes 0.
    const qint64 key = goodsId.trimmed().toLongLong();
    Read(m_in, TQcDocOps::GoodsInHistory(key));
    Read(m_out, TQcDocOps::GoodsOutHistory(key));
    LoadLayout(m_inGrid, kGoodsIn);
    LoadLayout(m_outGrid, kGoodsOut);
    Pages()->setCurrentIndex(0);
}

TfrmGysInHis::TfrmGysInHis(QWidget* parent) : TfrmQcHis(parent)
{
    m_in = new DataSet(this);
    m_inGrid = AddGrid(QStringLiteral("历史入库记录"), QStringLiteral("dbgIn"), kSupplierIn, m_in);
    setWindowTitle(QStringLiteral("历史往来业务"));
    FinishSetup();
}

TfrmGysInHis::~TfrmGysInHis() = default;

void TfrmGysInHis::Load(const QString& supplierId)
{
    m_key = supplierId;
    // The supplier key is trimmed and converted the same way, so text that is not a number reads
    // the rows for 0.
    Read(m_in, TQcDocOps::SupplierInHistory(supplierId.trimmed().toLongLong()));
    LoadLayout(m_inGrid, kSupplierIn);
    Pages()->setCurrentIndex(0);
}
