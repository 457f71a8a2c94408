/*
 * Provides a modal tool with two tabs, one over the document table and one over the template
 * table. Each tab has a grid over a DataSet and Add, Edit and Delete buttons. The buttons hand
 * their action to a TZqNtko bound to that tab's DataSet. Before Edit, Delete or opening a
 * document, the grid's current row is copied into the DataSet, so the tool acts on the row the
 * operator sees. Opening a document runs the file tool's ShowOfficeFile and then reloads the
 * document list.
 */
#include "TfrmOfficeDesk.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "TDBAction.h"
#include "TZqNtko.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

TfrmOfficeDesk::TfrmOfficeDesk(QWidget* parent)
    : QDialog(parent), m_files(new DataSet(this)), m_stencils(new DataSet(this)),
      m_fileTool(new TZqNtko(this)), m_stencilTool(new TZqNtko(this))
{
    setWindowTitle(QStringLiteral("文档管理工具"));
    // Each tool is given its own list, so document actions and template actions work on separate
    // data sets.
    m_fileTool->SetZqQuery(m_files);
    m_stencilTool->SetZqQuery(m_stencils);
    m_files->SetTableName(QStringLiteral("Zq_Jb_OfficeFile"));
    m_files->SetKeyField(QStringLiteral("OfficeFileId"));
    m_files->SetSQL(QStringLiteral("select OfficeFileId, oFName, oFType, ofTypeId, ofRemark, Create_Jbr, "
                                   "Create_Date, Edit_Flag from Zq_Jb_OfficeFile order by OfficeFileId"));
    m_stencils->SetTableName(QStringLiteral("Zq_Jb_OfficePara"));
    m_stencils->SetKeyField(QStringLiteral("OfficeParaId"));
    m_stencils->SetSQL(
        QStringLiteral("select OfficeParaId, opName, opType, opRemark, op_Jbr, ParaI1, ParaI2, "
                       "ParaI3, ParaI4, ParaI5, ParaI6, ParaI7 from Zq_Jb_OfficePara "
                       "order by OfficeParaId"));
    // Both lists are opened before the pages are built, so StencilPage can hide columns by their
    // count.
    GuardedSlot([this] {
        m_files->Open();
        m_stencils->Open();
    });
    auto* tabs = new QTabWidget(this);
    tabs->addTab(FilePage(), QStringLiteral("文档资料"));
    tabs->addTab(StencilPage(), QStringLiteral("文档模版"));
    auto* exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
    resize(860, 540);
}

TfrmOfficeDesk::~TfrmOfficeDesk() = default;

void TfrmOfficeDesk::ShowTool(QWidget* parent)
{
    // The dialog lives on the stack and is gone once Msg::Exec returns.
    TfrmOfficeDesk desk(parent);
    Msg::Exec(&desk);
}

QTableView* TfrmOfficeDesk::ListGridOf(QWidget* page, const QString& name, DataSet* list,
                                       const QList<std::pair<QString, QString>>& captions)
{
    // The model is parented to the page. Captions pair a field name with its column header.
    auto* model = new DataSetModel(list, page);
    for (const auto& [field, caption] : captions)
        model->SetCaption(field, caption);
    auto* grid = new QTableView(page);
    grid->setObjectName(name);
    grid->setModel(model);
    ListGrid(grid);
    return grid;
}

bool TfrmOfficeDesk::TakeRow(QTableView* grid, DataSet* list)
{
    // A closed or empty list gives false, so Edit, Delete and opening do nothing.
    if (!list->Active() || list->IsEmpty())
        return false;
    // With no current index, the first row is used.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    return list->MoveTo(row);
}

QHBoxLayout* TfrmOfficeDesk::EntityButtons(QWidget* page, const QString& prefix, QTableView* grid,
                                           DataSet* list, const std::function<void(TFormEntityAction)>& run)
{
    const std::tuple<QString, QString, TFormEntityAction> actions[] = {
        {QStringLiteral("Add"), QStringLiteral("新增"), faAdd},
        {QStringLiteral("Edit"), QStringLiteral("修改"), faEdit},
        {QStringLiteral("Delete"), QStringLiteral("删除"), faDelete}};
    auto* row = new QHBoxLayout;
    for (const auto& [suffix, caption, action] : actions) {
        // The button names are the prefix plus the suffix, for example "btnFileAdd".
        auto* button = NamedButton(page, prefix + suffix, caption);
        // Copied into a plain variable because the lambda captures it by value; a structured
        // binding cannot be captured in C++17.
        const TFormEntityAction what = action;
        connect(button, &QPushButton::clicked, this, [this, grid, list, run, what] {
            GuardedSlot(
                [&] {
                    // Add needs no row. Edit and Delete run only once TakeRow has positioned the
                    // list.
                    if (what == faAdd || TakeRow(grid, list))
                        run(what);
                },
                this);
        });
        row->addWidget(button);
    }
    return row;
}

QWidget* TfrmOfficeDesk::FilePage()
{
    auto* page = new QWidget(this);
    m_fileGrid = ListGridOf(page, QStringLiteral("gridOfficeFile"), m_files,
                            {{QStringLiteral("OfficeFileId"), QStringLiteral("编号")},
                             {QStringLiteral("oFName"), QStringLiteral("文档名称")},
                             {QStringLiteral("oFType"), QStringLiteral("文档模版")},
                             {QStringLiteral("ofTypeId"), QStringLiteral("模版编号")},
                             {QStringLiteral("ofRemark"), QStringLiteral("附加说明")},
                             {QStringLiteral("Create_Jbr"), QStringLiteral("起草人")},
                             {QStringLiteral("Create_Date"), QStringLiteral("起草日期")},
                             {QStringLiteral("Edit_Flag"), QStringLiteral("已编辑")}});
    auto* buttons = EntityButtons(page, QStringLiteral("btnFile"), m_fileGrid, m_files,
                                  [this](TFormEntityAction what) { m_fileTool->ExectOfficeFile(what); });
    auto* open = NamedButton(page, QStringLiteral("btnFileOpen"), QStringLiteral("编辑文档"));
    connect(open, &QPushButton::clicked, this, &TfrmOfficeDesk::EditDocument);
    // The button and a double-click on a row do the same; the clicked index is not used, and
    // TakeRow reads the grid's current row.
    connect(m_fileGrid, &QTableView::doubleClicked, this, &TfrmOfficeDesk::EditDocument);
    buttons->addWidget(open);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(m_fileGrid);
    return page;
}

QWidget* TfrmOfficeDesk::StencilPage()
{
    auto* page = new QWidget(this);
    m_stencilGrid = ListGridOf(page, QStringLiteral("gridOfficePara"), m_stencils,
                               {{QStringLiteral("OfficeParaId"), QStringLiteral("编号")},
                                {QStringLiteral("opName"), QStringLiteral("模版名称")},
                                {QStringLiteral("opType"), QStringLiteral("模版类型")},
                                {QStringLiteral("opRemark"), QStringLiteral("附加说明")},
                                {QStringLiteral("op_Jbr"), QStringLiteral("经办人")}});
    // The template settings stay out of the list, also after a save reopens it.
    const auto hideSettings = [grid = m_stencilGrid] {
        // Columns 0 to 4 are the five captioned fields. The SQL selects 12 fields, so columns 5 to
        // 11 (ParaI1 to ParaI7) are hidden.
        for (int i = 5; i < grid->model()->columnCount(); ++i)
            grid->hideColumn(i);
    };
    hideSettings();
    // A model reset shows all columns again, so they are hidden once more on every reset.
    connect(m_stencilGrid->model(), &QAbstractItemModel::modelReset, m_stencilGrid, hideSettings);
    auto* buttons = EntityButtons(page, QStringLiteral("btnPara"), m_stencilGrid, m_stencils,
                                  [this](TFormEntityAction what) { m_stencilTool->ExectStencil(what); });
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(m_stencilGrid);
    return page;
}

void TfrmOfficeDesk::EditDocument()
{
    GuardedSlot(
        [this] {
            if (!TakeRow(m_fileGrid, m_files))
                return;
            // After ShowOfficeFile, the list is reloaded from the table.
            m_fileTool->ShowOfficeFile();
            m_files->Reopen();
        },
        this);
}
