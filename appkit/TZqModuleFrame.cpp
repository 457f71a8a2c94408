/*
 * Implements the module frame that business plug-ins share, and the TModuleAction factories that
 * describe its toolbar. Register hands the host a factory that builds a frame from an action list
 * and an optional detail spec. The constructor lays out the toolbar, search row, list grid and
 * menus, and SetDetail can splice a detail tab in under the grid. When the host sends a command,
 * MSGModuleFrameCommand binds the search panel and the list data set to that command, opens the
 * list and rebuilds the toolbar from the actions whose category matches. Row changes move the data
 * set cursor and reload the detail rows, and failures of actions and lists go through showFailure.
 */
#include "TZqModuleFrame.h"

#include "ControlProps.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TEh_DbgFmt.h"
#include "TGridSqlSums.h"
#include "TListCountLabel.h"
#include "TPluginHost.h"
#include "TZqDBGrid.h"
#include "TZqPrintService.h"
#include "TZqPro_Fun.h"
#include "TZqSearchPanel.h"
#include "TZqSplitter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcModule, "opsdesk.appkit.module")

// Shows what went wrong in a list or an action and keeps the frame usable.
void showFailure(const std::exception& e)
{
    // A database error gets its driver text appended unless the message already contains it, so
    // the operator sees the driver's reason once; the statement itself only goes to the log. Any
    // other exception shows its what() text, read as UTF-8.
    if (const auto* db = dynamic_cast<const TDbError*>(&e)) {
        qCWarning(lcModule) << db->Message() << db->DriverText() << db->Statement();
        QString text = db->Message();
        if (!db->DriverText().isEmpty() && !text.contains(db->DriverText()))
            text += u'\n' + db->DriverText();
        Msg::Error(text, QStringLiteral("提示"));
        return;
    }
    qCWarning(lcModule) << e.what();
    Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("提示"));
}

QFont songti(bool bold)
{
    // The frame uses this family in both weights: bold for the count label, regular for the
    // toolbar.
    QFont font(QStringLiteral("宋体"));
    font.setBold(bold);
    return font;
}

} // namespace

TModuleAction TModuleAction::Print(const QString& caption)
{
    // The handler does not look at the current row, so no needsRow is set and the action also runs
    // on an empty list.
    return {QStringLiteral("AcPRN"), QString(), caption, QString(), true, [](TZqModuleFrame& frame) {
                frame.PrintList();
            }};
}

TModuleAction TModuleAction::DocumentPrint(const QString& caption, const QString& title,
                                           const QStringList& fields)
{
    TModuleAction action{
        QStringLiteral("AcPRN"), QString(), caption, QString(), true, [title, fields](TZqModuleFrame& frame) {
            // Each field fills the lowest remaining placeholder in turn through QString::arg. For
            // a title "No. %1 of %2" with fields {"A","B"} whose current values are "7" and "x",
            // the text becomes "No. 7 of x". A field missing from the list fills in an empty text.
            QString text = title;
            for (const QString& field : fields)
                text = text.arg(frame.CurrentText(field));
            frame.PrintDocument(text);
        }};
    // With this set, RunAction warns on an empty list instead of printing.
    action.needsRow = QStringLiteral("要打印的单据");
    return action;
}

TModuleAction TModuleAction::Pending(const QString& name, const QString& caption, const QString& category)
{
    // The empty handler makes AddActions create the QAction disabled and unconnected.
    return {name, category, caption, QString(), true, {}};
}

QList<TModuleAction> TModuleAction::NeedRow(QList<TModuleAction> actions, const QStringList& names,
                                            const QString& what)
{
    // Names that match no action are ignored. The list comes in by value and goes back changed, so
    // the caller's own list is untouched.
    for (TModuleAction& action : actions) {
        if (names.contains(action.name))
            action.needsRow = what;
    }
    return actions;
}

void TZqModuleFrame::Register(const QString& name, const QString& caption,
                              const QList<TModuleAction>& actions, const TModuleDetail& detail)
{
    // The lambda holds copies of actions and detail, so every frame the host makes later gets
    // them. A detail spec with an empty keyField leaves the frame a plain list.
    RegisterModulePlugin(name, caption, [actions, detail](QWidget* parent) {
        auto* frame = new TZqModuleFrame(actions, parent);
        if (!detail.keyField.isEmpty())
            frame->SetDetail(detail);
        return frame;
    });
}

TZqModuleFrame::TZqModuleFrame(QWidget* parent) : TModuleFrameBase(parent)
{
    setObjectName(QStringLiteral("ZqModuleFrame"));

    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnMain"));

    m_toolBar = new QToolBar(main);
    m_toolBar->setObjectName(QStringLiteral("zqTb"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setFont(songti(false));
    m_toolBar->setMovable(false);

    auto* searchRow = new QWidget(main);
    searchRow->setObjectName(QStringLiteral("pnSearch"));
    searchRow->setFixedHeight(25);
    m_search = new TZqSearchPanel(searchRow);
    m_search->setObjectName(QStringLiteral("ZqSearchPanel1"));
    // The label shows no number until a list opens and ListOpened runs.
    m_count = new QLabel(QStringLiteral("共〖〗"), searchRow);
    m_count->setObjectName(QStringLiteral("lbNum"));
    m_count->setFont(songti(true));
    m_count->setStyleSheet(QStringLiteral("color: purple"));
    m_count->setMinimumWidth(111);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 4, 0);
    searchLayout->addWidget(m_search);
    searchLayout->addStretch();
    searchLayout->addWidget(m_count);

    // The list data set and its model are owned by the frame through QObject parenting, not by the
    // grid.
    m_list = new DataSet(this);
    m_list->setObjectName(QStringLiteral("adoQmain"));
    m_model = new DataSetModel(m_list, this);
    m_grid = new TZqDBGrid(main);
    m_grid->setObjectName(QStringLiteral("DbgMain"));
    m_grid->setModel(m_model);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_fmt = new TEh_DbgFmt(this);
    m_fmt->setObjectName(QStringLiteral("Eh_DbgFmt"));
    m_fmt->SetResultDbgrid(m_grid);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* n1 = m_popup->addAction(QStringLiteral("设置..."));
    n1->setObjectName(QStringLiteral("N1"));
    QAction* n2 = m_popup->addAction(QStringLiteral("显示选项设置"));
    n2->setObjectName(QStringLiteral("N2"));
    QAction* share = m_popup->addAction(QStringLiteral("共享给所有工作站"));
    share->setObjectName(QStringLiteral("N3"));
    // All three grid-menu actions act on the layout of the current command, because Hint() is read
    // at the time of the click and not when the frame is built.
    connect(n1, &QAction::triggered, this, [this] { m_fmt->RunFmtTool(Hint()); });
    connect(n2, &QAction::triggered, this, [this] { TZqPro_Fun::SetViewItem(Hint(), m_grid); });
    connect(share, &QAction::triggered, this, [this] {
        // A failure while sharing is shown through showFailure instead of leaving the slot by
        // exception.
        try {
            TZqPro_Fun::ShareLayout(Hint());
        } catch (const std::exception& e) {
            showFailure(e);
        }
    });
    // The position arrives in viewport coordinates, so it is mapped from the viewport to place the
    // menu under the cursor.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PrintMenu"));
    QAction* pdf = m_printMenu->addAction(QStringLiteral("导出PDF..."));
    pdf->setObjectName(QStringLiteral("AcPDF"));
    connect(pdf, &QAction::triggered, this, &TZqModuleFrame::ExportListPdf);

    // m_body starts as the grid and becomes the splitter once SetDetail adds the detail tab.
    m_body = m_grid;
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(m_toolBar);
    mainLayout->addWidget(searchRow);
    mainLayout->addWidget(m_grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main);

    connect(m_list, &DataSet::Opened, this, &TZqModuleFrame::ListOpened);
    // A list let go of (a search starting, the module shown again) has no count of its own.
    connect(m_list, &DataSet::Closed, this, [this] { m_count->setText(QStringLiteral("共〖〗")); });
    // Another station added or removed rows of the list while it was paused: the count says so.
    TListCountLabel::Follow(*m_count, *m_list);
    // Footer sums come from one aggregate statement, so a long list is not read to its end.
    TGridSqlSums::Follow(*m_grid, *m_list);
    connect(m_search, &TZqSearchPanel::OnSearch, this, &TZqModuleFrame::Searched);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TZqModuleFrame::CurrentRowChanged);
    // A model reset, such as a list opening or closing, gives no currentRowChanged, so it is
    // routed here too; CurrentRowChanged then puts the cursor on the first row.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TZqModuleFrame::CurrentRowChanged);
}

TZqModuleFrame::TZqModuleFrame(const QList<TModuleAction>& actions, QWidget* parent) : TZqModuleFrame(parent)
{
    AddActions(actions);
}

TZqModuleFrame::~TZqModuleFrame()
{
    // The data sets go before the models that watch them; nothing may reach this frame then.
    m_model->disconnect(this);
    m_list->disconnect(this);
    // The detail model exists only after SetDetail.
    if (m_detailModel)
        m_detailModel->disconnect(this);
}

void TZqModuleFrame::AddActions(const QList<TModuleAction>& actions)
{
    for (const TModuleAction& spec : actions) {
        auto* action = new QAction(spec.caption, this);
        action->setObjectName(spec.name);
        action->setProperty("Category", spec.category);
        ControlProps::SetHint(action, spec.hint);
        // The hint is always kept on the action for the toolbar builder, where "|" marks a
        // separator, but it becomes a tooltip only when it is real text.
        if (!spec.hint.isEmpty() && spec.hint != QLatin1String("|"))
            action->setToolTip(spec.hint);
        action->setVisible(spec.visible);
        // An action without a handler is disabled and never connected, so it can do nothing even
        // when shown.
        action->setEnabled(bool(spec.handler));
        if (spec.handler)
            connect(action, &QAction::triggered, this, [this, spec] { RunAction(spec); });
        // The order of m_actions is the toolbar order.
        m_actions << action;
    }
}

QAction* TZqModuleFrame::Action(const QString& name) const
{
    // When names repeat, the first action of that name is returned.
    for (QAction* action : m_actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

void TZqModuleFrame::SetDetail(const TModuleDetail& detail)
{
    // A second call only replaces the spec, that is the key field and the statement; the tab, the
    // grid and the columns built by the first call stay.
    m_detailSpec = detail;
    if (m_pages)
        return;
    // The grid's parent is the pnMain widget whose QVBoxLayout the constructor made, so the cast
    // holds. The grid moves out of that layout into the splitter, and the splitter takes the
    // grid's stretch at the end of the layout.
    auto* layout = static_cast<QVBoxLayout*>(m_grid->parentWidget()->layout());
    auto* splitter = new TZqSplitter(TZqSplitter::alBottom, m_grid->parentWidget());
    splitter->setObjectName(QStringLiteral("ZqSplitter1"));
    splitter->setOrientation(Qt::Vertical);
    layout->removeWidget(m_grid);
    splitter->addWidget(m_grid);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setDocumentMode(true);
    m_detail = new DataSet(this);
    m_detail->setObjectName(QStringLiteral("adoDetail"));
    m_detailModel = new DataSetModel(m_detail, this);
    m_detailGrid = new TZqDBGrid(m_pages);
    m_detailGrid->setObjectName(QStringLiteral("DBGridEh1"));
    m_detailGrid->setModel(m_detailModel);
    m_detailGrid->SetColumns(detail.columns);
    m_detailGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_detailGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(m_detailGrid->viewport()->mapToGlobal(pos)); });
    m_pages->addTab(m_detailGrid, QStringLiteral("明细资料"));
    splitter->addWidget(m_pages);
    // The list and the detail start at 400 and 193 pixels.
    splitter->setSizes({400, 193});
    layout->addWidget(splitter, 1);
    m_body = splitter;
}

void TZqModuleFrame::MSGModuleFrameCommand()
{
    const QString command = Hint();
    // The list uses the connection that is current when the command arrives, if there is one.
    if (CurDBAction)
        m_list->SetConnection(CurDBAction);
    m_search->SetTableName(command);
    m_search->Init();
    m_search->SetSearchResult(m_list);
    // The whole-list fallback is cleared first, so a command whose right the operator lacks keeps
    // no statement from an earlier command.
    m_search->SetWholeList({});
    try {
        // A search without a value brings the command's whole list back, for an operator
        // allowed to see it.
        if (!TZqPro_Fun::InitFmt(command, true, m_list, m_grid).isEmpty())
            m_search->SetWholeList({TZqPro_Fun::ListStatement(command, TZqPro_Fun::IsSqlServer()), {}});
        m_fmt->SetLayoutName(command);
        m_fmt->ApplyCellColours();
    } catch (const std::exception& e) {
        // The toolbar and the search bar stay usable after a list that did not open.
        showFailure(e);
    }
    TZqPro_Fun::InitActionToToolButton(m_toolBar, m_actions, command);
    // The print button also offers the PDF file.
    if (QAction* print = Action(QStringLiteral("AcPRN"))) {
        // The menu is matched by button text, so every toolbar button with the same text as the
        // print action gets the menu too.
        TZqPro_Fun::SetPopupMenuToToolButton(m_toolBar, m_printMenu, print->text());
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(print)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TZqModuleFrame::ListOpened()
{
    // An exact count of a long list takes a while: the rows are shown first, the count follows.
    m_count->setText(QStringLiteral("共〖…〗"));
    m_list->RequestCount();
}

void TZqModuleFrame::Searched()
{
    try {
        // open is false, so the list data set is neither closed nor reopened here; only the
        // footer, the right test and the layout are applied again for the command.
        TZqPro_Fun::InitFmt(Hint(), false, m_list, m_grid);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

void TZqModuleFrame::CurrentRowChanged()
{
    // After a model reset with rows, row is -1. The first index is then made current, which emits
    // currentRowChanged and runs this method again with row 0, so the outer call returns to avoid
    // moving and reloading twice. If setting the index did not take, the method goes on with row
    // -1 and only reloads the detail.
    const int row = m_grid->CurrentRow();
    // A list that opens shows its cursor on the first row, the row the actions work on.
    if (row < 0 && m_list->Active() && m_grid->model() && m_grid->model()->rowCount() > 0) {
        m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
        if (m_grid->CurrentRow() == 0)
            return; // handled by the current-row signal
    }
    if (row >= 0 && m_list->Active())
        m_list->MoveTo(row);
    if (m_detail)
        ReloadDetail();
}

void TZqModuleFrame::ReloadDetail()
{
    // An empty key (an empty list, no current row or a missing key field) closes the detail
    // instead of running the statement with an empty parameter.
    const QString key = CurrentText(m_detailSpec.keyField);
    try {
        if (key.isEmpty()) {
            m_detail->Close();
            return;
        }
        if (CurDBAction)
            m_detail->SetConnection(CurDBAction);
        // The key is bound as the statement's one parameter.
        GConnection()->SelectDataSet(m_detailSpec.sql, {key}, m_detail);
    } catch (const std::exception& e) {
        // The detail is closed on failure, so no rows of the previous document stay on show.
        m_detail->Close();
        showFailure(e);
    }
}

bool TZqModuleFrame::ListEmpty() const
{
    // A closed list counts as empty, so actions that need a row are refused before the first open.
    return !m_list->Active() || m_list->IsEmpty();
}

QString TZqModuleFrame::CurrentText(const QString& field) const
{
    // A RecNo below zero means there is no current record.
    if (ListEmpty() || m_list->RecNo() < 0 || !m_list->HasField(field))
        return QString();
    return m_list->Value(field).toString();
}

void TZqModuleFrame::PrintList()
{
    TZqPrintService::Preview(*m_grid, Hint(), this);
}

void TZqModuleFrame::PrintDocument(const QString& title)
{
    // A frame without the detail tab prints its list instead.
    if (!m_detailGrid) {
        PrintList();
        return;
    }
    TZqPrintService::Preview(*m_detailGrid, title, this);
}

bool TZqModuleFrame::ExportListPdf()
{
    // The suggested file name is the command plus ".pdf". A cancelled dialog gives an empty name
    // and ends with false.
    QString file = Msg::SaveFileName(QStringLiteral("导出PDF"), Hint() + QStringLiteral(".pdf"),
                                     QStringLiteral("PDF (*.pdf)"), this);
    if (file.isEmpty())
        return false;
    // The extension is added when the operator left it off. The test ignores case, so "list.PDF"
    // stays as it is.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    if (TZqPrintService::ExportPdf(*m_grid, Hint(), file))
        return true;
    Msg::Warn(QStringLiteral("PDF文件没有写成：") + file, QStringLiteral("提示"));
    return false;
}

void TZqModuleFrame::RunAction(const TModuleAction& action)
{
    // An action marked with needsRow never reaches its handler on a closed or empty list.
    if (!action.needsRow.isEmpty() && ListEmpty()) {
        Msg::Warn(QStringLiteral("请先选择") + action.needsRow + QStringLiteral("。"), QStringLiteral("提示"),
                  this);
        return;
    }
    try {
        // Only actions with a handler are connected to this method, so handler is always set here.
        action.handler(*this);
    } catch (const std::exception& e) {
        showFailure(e);
    }
}
