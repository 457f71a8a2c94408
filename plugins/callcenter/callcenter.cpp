// Plug-in "语音管理服务": the telephone-complaint screen. It has no tool bar, no search bar and
// no count; its screens carry no behaviour and no tables in this system.
#include "DataSet.h"
#include "TDBAction.h"
#include "TEh_DbgFmt.h"
#include "TPluginHost.h"
#include "TZqDBGrid.h"
#include "TZqModuleFrame.h"
#include "TZqPro_Fun.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A grid that shows its column titles over no rows: no table feeds these screens.
TZqDBGrid* titledGrid(QWidget* parent, const char* name, const QStringList& titles)
{
    // The model has zero rows and one column per title, so the headers show over an empty body;
    // for example, four titles give four empty columns.
    auto* grid = new TZqDBGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    auto* model = new QStandardItemModel(0, int(titles.size()), grid);
    model->setHorizontalHeaderLabels(titles);
    grid->setModel(model);
    QList<TGridColumn> columns;
    for (const QString& title : titles) {
        TGridColumn column;
        column.fieldName = title;
        column.title = title;
        columns << column;
    }
    // Each column uses its title as both field name and title, so the grid's columns match the
    // model headers one to one.
    grid->SetColumns(columns);
    return grid;
}

// Says on the screen why it shows nothing.
QLabel* emptyNote(QWidget* parent, const QString& text)
{
    auto* note = new QLabel(text, parent);
    // All three notes on this screen share this object name.
    note->setObjectName(QStringLiteral("lbEmpty"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: gray"));
    return note;
}

class TCallCenterFrame : public TModuleFrameBase
{
public:
    explicit TCallCenterFrame(QWidget* parent) : TModuleFrameBase(parent)
    {
        setObjectName(QStringLiteral("ZqModuleFrame"));
        // The data set is owned by the frame; it only ever receives a connection, in
        // MSGModuleFrameCommand.
        m_list = new DataSet(this);
        m_list->setObjectName(QStringLiteral("adoQmain"));

        auto* main = new QWidget(this);
        main->setObjectName(QStringLiteral("pnMain"));
        auto* pages = new QTabWidget(main);

        // Tab pages are made without a parent; addTab reparents them into the tab widget.
        auto* monitor = new QWidget;
        auto* monitorLayout = new QVBoxLayout(monitor);
        monitorLayout->addWidget(
            emptyNote(monitor, QStringLiteral("本系统没有接入语音设备，没有可检测的通道。")));
        monitorLayout->addWidget(titledGrid(monitor, "DBGridEh1",
                                            {QStringLiteral("通道号"), QStringLiteral("通道类型"),
                                             QStringLiteral("主叫号码"), QStringLiteral("附加说明")}),
                                 1);
        pages->addTab(monitor, QStringLiteral(" 实时检测 "));

        auto* complaints = new QWidget;
        auto* filter = new QGroupBox(QStringLiteral(" 时间过滤 "), complaints);
        auto* filterLayout = new QHBoxLayout(filter);
        for (const QString& text :
             {QStringLiteral("12小时内"), QStringLiteral("24小时内"), QStringLiteral("48小时内"),
              QStringLiteral("72小时内"), QStringLiteral("本周内")}) {
            auto* radio = new QRadioButton(text, filter);
            // Only the first button starts checked, because the layout count is zero just before
            // the first one is added. The buttons share the group box as parent, so Qt's
            // auto-exclusive radio buttons keep one checked.
            radio->setChecked(filterLayout->count() == 0);
            filterLayout->addWidget(radio);
        }
        filterLayout->addStretch();
        // The count stays at zero because no table fills the grid.
        filterLayout->addWidget(new QLabel(QStringLiteral("共【0】宗"), filter));
        auto* complaintsLayout = new QVBoxLayout(complaints);
        complaintsLayout->addWidget(filter);
        // Kept as a member because the display-options entry acts on this grid.
        m_grid = titledGrid(complaints, "DbgMain",
                            {QStringLiteral("状态"), QStringLiteral("投诉时间"), QStringLiteral("投诉类型"),
                             QStringLiteral("投诉编号"), QStringLiteral("用户编号"),
                             QStringLiteral("用户名称"), QStringLiteral("报装地址")});
        complaintsLayout->addWidget(emptyNote(complaints, QStringLiteral("没有电话投诉资料。")));
        complaintsLayout->addWidget(m_grid, 1);
        pages->addTab(complaints, QStringLiteral(" 投诉情况 "));

        auto* settings = new QWidget;
        auto* settingsLayout = new QVBoxLayout(settings);
        auto* faults = new QGroupBox(QStringLiteral("故障设置"), settings);
        (new QVBoxLayout(faults))->addWidget(new QListWidget(faults));
        auto* refresh = new QGroupBox(QStringLiteral("刷新设置"), settings);
        auto* refreshLayout = new QHBoxLayout(refresh);
        refreshLayout->addWidget(new QCheckBox(QStringLiteral("使用自动刷新"), refresh));
        refreshLayout->addWidget(new QLabel(QStringLiteral("刷新周期："), refresh));
        refreshLayout->addWidget(new QSpinBox(refresh));
        auto* unit = new QComboBox(refresh);
        unit->addItems({QStringLiteral("分钟"), QStringLiteral("小时"), QStringLiteral("天")});
        refreshLayout->addWidget(unit);
        refreshLayout->addStretch();
        auto* other = new QGroupBox(QStringLiteral("其他设置"), settings);
        auto* otherLayout = new QHBoxLayout(other);
        otherLayout->addWidget(new QLabel(QStringLiteral("同一用户在："), other));
        otherLayout->addWidget(new QSpinBox(other));
        otherLayout->addWidget(new QLabel(QStringLiteral("小时内容不能重复投诉"), other));
        otherLayout->addStretch();
        settingsLayout->addWidget(
            emptyNote(settings, QStringLiteral("本系统没有接入语音设备，以下设置暂不起作用。")));
        settingsLayout->addWidget(faults, 1);
        settingsLayout->addWidget(refresh);
        settingsLayout->addWidget(other);
        pages->addTab(settings, QStringLiteral(" 参数设置 "));

        // Both grids share the grid menu; the format tool has no grid of its own here, so only the
        // display options (of the complaint grid) do something.
        auto* fmt = new TEh_DbgFmt(this);
        fmt->setObjectName(QStringLiteral("Eh_DbgFmt"));
        auto* popup = new QMenu(this);
        popup->setObjectName(QStringLiteral("PopupMenu1"));
        popup->addAction(QStringLiteral("设置..."))->setEnabled(false);
        // The hint is read when the entry is triggered, not when the menu is built, so it follows
        // the command the frame was last given.
        connect(popup->addAction(QStringLiteral("显示选项设置")), &QAction::triggered, this,
                [this] { TZqPro_Fun::SetViewItem(Hint(), m_grid); });
        // The search runs after both grids exist and are descendants of the frame through their
        // tabs, so both get the shared menu; a grid added later would not. The click position is
        // mapped through the grid's viewport to global coordinates.
        for (TZqDBGrid* grid : findChildren<TZqDBGrid*>()) {
            grid->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(grid, &QWidget::customContextMenuRequested, this,
                    [grid, popup](const QPoint& pos) { popup->popup(grid->viewport()->mapToGlobal(pos)); });
        }

        // The action list exists, but without a tool bar nothing shows it; none has an operation.
        for (const auto& [name, caption] :
             {std::pair{"YHLB_ADD", " 添加 "}, std::pair{"YHLB_EDIT", " 修改 "},
              std::pair{"YHLB_DEL", " 删除 "}, std::pair{"AcXXZL", "详细资料"}}) {
            // Captions are UTF-8 literals and are decoded with fromUtf8, while the ASCII names are
            // read with fromLatin1. Each action is owned by the frame, disabled, and has an empty
            // Category property.
            auto* action = new QAction(QString::fromUtf8(caption), this);
            action->setObjectName(QString::fromLatin1(name));
            action->setProperty("Category", QString());
            action->setEnabled(false);
        }

        (new QVBoxLayout(main))->addWidget(pages);
        // Zero margins let the main panel fill the whole frame.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(main);
    }

protected:
    // Only the connection is set: this screen has no list statement, layout or tool bar.
    void MSGModuleFrameCommand() override
    {
        // Without a current database action nothing happens; otherwise the list gets only the
        // connection and runs no statement.
        if (CurDBAction)
            m_list->SetConnection(CurDBAction);
    }

private:
    // Owned by the frame through the parent passed to it.
    DataSet* m_list;
    // Points at the complaint grid, which sits inside the complaints tab.
    TZqDBGrid* m_grid;
};

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    RegisterModulePlugin<TCallCenterFrame>(QStringLiteral("DEZU_VOICEPlugin"),
                                           QStringLiteral("语音管理服务"));
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
