#pragma once

#include "TModuleFrameBase.h"
#include "TZqGridLayout.h"
#include "appkit_export.h"

#include <QList>
#include <QString>

#include <functional>

class DataSet;
class DataSetModel;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class TEh_DbgFmt;
class TZqDBGrid;
class TZqModuleFrame;
class TZqSearchPanel;

// One action of a module's action list. Its button shows under the command named by its
// category (an empty category: under every command). An action without a handler has no
// business operation yet and is shown disabled.
struct APPKIT_EXPORT TModuleAction
{
    QString name;
    QString category;
    QString caption;
    QString hint;
    bool visible = true;
    std::function<void(TZqModuleFrame&)> handler;
    // What the action works on, when it needs a row of the list: on an empty list the action
    // then says "请先选择" + this instead of doing nothing.
    QString needsRow;

    // The print of the list (AcPRN), shown under every command.
    static TModuleAction Print(const QString& caption = QStringLiteral("打印"));
    // The print of the chosen document with its lines (AcPRN of a document list), titled with
    // `title` whose %1, %2, ... are the current row's `fields`.
    static TModuleAction DocumentPrint(const QString& caption, const QString& title,
                                       const QStringList& fields);
    // A shown action without a business operation yet (disabled), under the category's command.
    static TModuleAction Pending(const QString& name, const QString& caption, const QString& category = {});
    // Marks the actions of `names` as working on a row that is `what`.
    static QList<TModuleAction> NeedRow(QList<TModuleAction> actions, const QStringList& names,
                                        const QString& what);
};

// The detail rows of a document list: reloaded for the current document on every move of the
// list, through a statement whose one parameter is the document key read as text.
struct TModuleDetail
{
    QString keyField;
    QString sql;
    QList<TGridColumn> columns;
};

// The module frame that the business plug-ins share: a toolbar rebuilt from the action list for
// each command, the search bar, the list (a grid over the list query, its first rows shown at
// once), the count "共〖n〗", the grid menu ("设置...", "显示选项设置") and the print of the
// list as shown. Everything is keyed by the command the host writes into Hint.
class APPKIT_EXPORT TZqModuleFrame : public TModuleFrameBase
{
    Q_OBJECT
public:
    explicit TZqModuleFrame(QWidget* parent = nullptr);
    TZqModuleFrame(const QList<TModuleAction>& actions, QWidget* parent = nullptr);
    ~TZqModuleFrame() override;

    // Registers a plug-in's frame (called from the plug-in's Register): the frame is made with
    // the actions and, for a document list, its detail rows.
    static void Register(const QString& name, const QString& caption, const QList<TModuleAction>& actions,
                         const TModuleDetail& detail = {});

    // Appends actions to the action list (zqAcl) in order.
    void AddActions(const QList<TModuleAction>& actions);
    // Turns the frame into the document variant with a "明细资料" tab below the list.
    void SetDetail(const TModuleDetail& detail);

    QToolBar* zqTb() const { return m_toolBar; }
    TZqSearchPanel* ZqSearchPanel1() const { return m_search; }
    QLabel* lbNum() const { return m_count; }
    TZqDBGrid* DbgMain() const { return m_grid; }
    DataSet* adoQmain() const { return m_list; }
    QMenu* PopupMenu1() const { return m_popup; }
    TEh_DbgFmt* Eh_DbgFmt() const { return m_fmt; }
    QList<QAction*> zqAcl() const { return m_actions; }
    QAction* Action(const QString& name) const;
    // Document variant only (null otherwise).
    TZqDBGrid* DBGridEh1() const { return m_detailGrid; }
    DataSet* adoDetail() const { return m_detail; }
    QTabWidget* PageControl1() const { return m_pages; }

    // The current row's field as text; empty for an empty list or a missing field.
    QString CurrentText(const QString& field) const;
    bool ListEmpty() const;

    // The print of the list as shown: a preview titled with the command, from which it is
    // printed or exported as PDF.
    void PrintList();
    // The print of the current document of a document list: a preview of its lines under a
    // title naming the document; a list without lines prints the list.
    void PrintDocument(const QString& title);
    // Writes the list as shown to a PDF file the operator chooses (the print button's menu).
    bool ExportListPdf();

protected:
    void MSGModuleFrameCommand() override;

private:
    void ListOpened();
    void Searched();
    void CurrentRowChanged();
    void ReloadDetail();
    void RunAction(const TModuleAction& action);

    QToolBar* m_toolBar;
    TZqSearchPanel* m_search;
    QLabel* m_count;
    TZqDBGrid* m_grid;
    DataSet* m_list;
    DataSetModel* m_model;
    QMenu* m_popup;
    QMenu* m_printMenu;
    TEh_DbgFmt* m_fmt;
    QList<QAction*> m_actions;
    QWidget* m_body;

    TModuleDetail m_detailSpec;
    QTabWidget* m_pages = nullptr;
    TZqDBGrid* m_detailGrid = nullptr;
    DataSet* m_detail = nullptr;
    DataSetModel* m_detailModel = nullptr;
};
