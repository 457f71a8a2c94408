/*
 * Builds and runs the program's main window, made of a banner, a splitter with the navigation bar
 * beside the plug-in client panel, a status bar of four panels, and a system menu of actions and
 * tools. The constructor fixes the order: widgets, actions, skin, navigation from the main ini,
 * plug-ins, and then the TViewManager that the global ViewManager points to. A navigation click
 * goes through OpenModule, which looks the item up in the ini's plug-in-name section and asks the
 * view manager to show it. Configuration problems collect as notes in status panel 2. An
 * application-wide event filter restarts the idle-lock timer, whose expiry hides the work behind a
 * lock dialog until it is unlocked or the program closes.
 */
#include "TfrmMain.h"

#include "ChineseWords.h"
#include "DateFormats.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TConfigFile.h"
#include "TConfigProblems.h"
#include "TDBAction.h"
#include "TDataMenu.h"
#include "THiddenWindows.h"
#include "TIniFile.h"
#include "TNavBar.h"
#include "TNumbering.h"
#include "TOptionList.h"
#include "TPluginManager.h"
#include "TSkinData.h"
#include "TUtils.h"
#include "TViewManager.h"
#include "TZqCzy.h"
#include "TZqPuFlag.h"
#include "TZqSoft.h"
#include "TZqSplitter.h"
#include "TfrmNumbering_Main.h"
#include "TfrmOfficeDesk.h"
#include "TfrmSysGq.h"
#include "Tfrm_SkinSelect.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <exception>

Q_LOGGING_CATEGORY(lcMain, "opsdesk.main")

TViewManager* ViewManager = nullptr;

namespace {

const QString kCategory = QStringLiteral("系统");
// Delay of the single-shot start timer, so the work in OnTimer runs once, 100 ms after the end of
// construction.
constexpr int kTimer1Ms = 100;
// Idle-lock interval used when the flag is missing, unreadable, negative or too large: one minute.
constexpr int kDefaultLockMs = 60000;
constexpr int kStatusPanels = 4;

// Compile-time checks of whether the operator and software classes offer the password and upgrade
// operations; CreateActions disables the matching action when one is absent.
template <typename T>
concept PasswordChanger = requires(T& czy)
{
    czy.ChangePassWord();
};
template <typename T>
concept Upgrader = requires(T& soft)
{
    soft.ShowZqUpdate();
};
constexpr bool kHasPasswordChange = PasswordChanger<TZqCzy>;
constexpr bool kHasUpgrade = Upgrader<TZqSoft>;

// Dependent on the class, so a build without the operation still compiles.
template <typename T> void changePassword(T* czy)
{
    if constexpr (PasswordChanger<T>)
        czy->ChangePassWord();
}
// True when the upgrader was started.
template <typename T> bool showUpgrade(T* soft)
{
    // Without the operation the upgrader counts as not started, so OnUpdate does not close the
    // window.
    if constexpr (Upgrader<T>)
        return soft->ShowZqUpdate();
    return false;
}

void Unavailable(QAction* action, const QString& note)
{
    action->setEnabled(false);
    action->setToolTip(note);
    action->setStatusTip(note);
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : TZqForm(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window);
    m_soft = new TZqSoft(this);
    m_soft->setObjectName(QStringLiteral("ZqSoft1"));
    m_skins = new TSkinData(this);
    m_skins->setObjectName(QStringLiteral("SkinData1"));
    m_plugins = new TPluginManager(this);
    m_plugins->setObjectName(QStringLiteral("upfPluginManager1"));
    m_puFlag = new TZqPuFlag(this);
    m_puFlag->setObjectName(QStringLiteral("ZqPuFlag1"));
    // The flag component uses the connection made by the program start, so CurDBAction must exist
    // before this window is constructed.
    m_puFlag->SetConnection(CurDBAction);
    // CreateActions puts its menu bar into the layout BuildForm created, and the notes issued
    // below need the status panels BuildForm made, so this order must stay.
    BuildForm();
    CreateActions();
    FinishSetup();
    // Configuration found damaged before the window and while it runs (grid layouts).
    for (const QString& text : TConfigProblems::All())
        Note(text);
    connect(TConfigProblems::Instance(), &TConfigProblems::Reported, this, &TfrmMain::Note);

    LoadBanner();
    RunGuarded(QString(), [this] { m_skins->LoadFromCollection(CurCzy ? CurCzy->GetMySkinId() : 0); });

    // Checked before WriteNavigation runs, so the note reflects whether the file existed when the
    // window was made.
    const bool iniMissing = !QFileInfo::exists(TUtils::MainIni());
    WriteNavigation();
    if (iniMissing)
        Note(QStringLiteral("缺少配置文件 Config/SYS_ZQ.ini，模块名称等设置为空"));

    // The SkinChanged connection is made only after activation, so this call does not recolour the
    // bar; LoadNavBar colours it right after.
    m_skins->SetActive(true);
    connect(m_skins, &TSkinData::SkinChanged, this, &TfrmMain::ApplyNavBarColors);
    LoadNavBar();

    // Panel 0 takes the splitter's first size (180 as set in BuildForm), or the bar's own width
    // when the splitter reports no sizes.
    m_panels[0]->setFixedWidth(m_splitter->sizes().value(0, m_nbMain->width()));
    ShowOperatorStatus();

    ReadLockInterval();
    // Every key and mouse input of the program restarts the idle lock's interval.
    qApp->installEventFilter(this);
    NoteUserActivity();

    // Grid layouts shared from another workstation replace older local copies.
    RunGuarded(QString(), [] {
        if (CurDBAction && CurDBAction->TableExists(QStringLiteral("JB_ConfigFile")))
            TConfigFile::FetchAll(QStringLiteral(".fmt"));
    });
    // Plug-ins are loaded before the view manager is made, because its constructor takes the
    // plug-in manager's application services.
    LoadPlugins();
    m_views = new TViewManager(m_plugins, m_pnYw, this);
    ViewManager = m_views;

    connect(m_nbMain, &TNavBar::LinkClicked, this, [this](const QString& group, const QString& item) {
        // Captions are captured by reference, which holds because RunGuarded runs the work before
        // the slot returns.
        RunGuarded(QStringLiteral("打开模块"), [&] { OpenModule(group, item); });
    });
    // Started last, so OnTimer runs only after construction has finished.
    m_timer1->start();
}

TfrmMain::~TfrmMain()
{
    // The global is cleared only while it still points to this window's manager.
    if (ViewManager == m_views)
        ViewManager = nullptr;
    delete m_views;
    m_views = nullptr;
    // The frames live in the client panel; they go before the libraries whose code they run.
    m_plugins->UnloadPlugins();
}

void TfrmMain::BuildForm()
{
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(64);
    panel1->setAutoFillBackground(true);
    QPalette bannerPalette = panel1->palette();
    // A fixed window colour for the banner panel, set on the widget itself and so kept when the
    // skin palette changes.
    bannerPalette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x68));
    panel1->setPalette(bannerPalette);
    m_imgTitle = new QLabel(panel1);
    m_imgTitle->setObjectName(QStringLiteral("ImgTitle"));
    m_imgTitle->setScaledContents(true);
    // The banner stretches to the window; its picture does not set the window's least width.
    m_imgTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* bannerLayout = new QVBoxLayout(panel1);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(m_imgTitle);

    m_nbMain = new TNavBar(this);
    m_nbMain->setMinimumWidth(120);
    m_pnYw = new QWidget(this);
    m_pnYw->setObjectName(QStringLiteral("pnYw"));
    m_pnYw->setAutoFillBackground(true);
    // The plug-in views join this layout; the notice stands in for a view that is not there.
    auto* clientLayout = new QVBoxLayout(m_pnYw);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    m_noModule = new QLabel(m_pnYw);
    m_noModule->setObjectName(QStringLiteral("lbNoModule"));
    m_noModule->setAlignment(Qt::AlignCenter);
    m_noModule->setWordWrap(true);
    m_noModule->hide();
    clientLayout->addWidget(m_noModule);
    m_splitter = new TZqSplitter(TZqSplitter::alLeft, this);
    m_splitter->setObjectName(QStringLiteral("ZqSplitter1"));
    m_splitter->addWidget(m_nbMain);
    m_splitter->addWidget(m_pnYw);
    // The client panel takes all extra width when the window grows.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 820});

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel(m_statusBar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels << label;
    }
    // Panel 2 gets the spare width, so long notes have the most room; panel 3 sits as a permanent
    // widget at the right edge.
    m_statusBar->addWidget(m_panels[0]);
    m_statusBar->addWidget(m_panels[1]);
    m_statusBar->addWidget(m_panels[2], 1);
    m_statusBar->addPermanentWidget(m_panels[3]);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(kTimer1Ms);
    connect(m_timer1, &QTimer::timeout, this, &TfrmMain::OnTimer);
    m_tmGq = new QTimer(this);
    m_tmGq->setObjectName(QStringLiteral("tmGq"));
    // The timer is stopped first because tmGq repeats; NoteUserActivity restarts it after the
    // lock.
    connect(m_tmGq, &QTimer::timeout, this, [this] {
        m_tmGq->stop();
        OnLock();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_statusBar);
    // Only a starting size; the program start calls ShowAtLastSize, which replaces it.
    resize(1024, 700);
}

void TfrmMain::CreateActions()
{
    // Each entry connects a TfrmMain slot without arguments to the action's triggered signal.
    struct Def
    {
        const char* name;
        QString caption;
        void (TfrmMain::*slot)();
    };
    const Def defs[] = {
        {"Sys_ChangeCzy", QStringLiteral("更换操作员"), &TfrmMain::OnChangeCzy},
        {"Sys_Password", QStringLiteral("修改密码"), &TfrmMain::OnPassword},
        {"Sys_Gq", QStringLiteral("软件挂起"), &TfrmMain::OnLock},
        {"Sys_SkinSelect", QStringLiteral("皮肤个性化设置"), &TfrmMain::OnSkinSelect},
        {"Sys_UpDate", QStringLiteral("系统升级"), &TfrmMain::OnUpdate},
        {"Sys_Exit", QStringLiteral("退出系统"), &TfrmMain::OnExit},
    };
    // The actions are offered in a menu of their category.
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("系统(&S)"));
    for (const Def& def : defs) {
        auto* action = new QAction(def.caption, this);
        action->setObjectName(QString::fromLatin1(def.name));
        action->setProperty("Category", kCategory);
        connect(action, &QAction::triggered, this, def.slot);
        m_actions << action;
        // The separator before Sys_Exit is the one AddToolMenu later finds, so the tools can be
        // inserted in front of it.
        if (QString::fromLatin1(def.name) == QStringLiteral("Sys_Exit"))
            menu->addSeparator();
        menu->addAction(action);
    }
    // Password change and upgrade come with the operator library and the upgrade dialog;
    // while a build lacks one, its action says so instead of doing nothing.
    if constexpr (!kHasPasswordChange)
        Unavailable(SysAction(QStringLiteral("Sys_Password")),
                    QStringLiteral("修改密码功能在本版本中不可用"));
    if constexpr (!kHasUpgrade)
        Unavailable(SysAction(QStringLiteral("Sys_UpDate")), QStringLiteral("系统升级功能在本版本中不可用"));
    AddToolMenu(menu);
    menu->setToolTipsVisible(true);
    AddDataMenu(menuBar, this);
    // The layout must already exist, which is why CreateActions runs after BuildForm.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar);
}

void TfrmMain::AddToolMenu(QMenu* menu)
{
    // The settings every workstation shares: document-numbering rules and public flags.
    struct Tool
    {
        const char* name;
        QString caption;
        std::function<void()> work;
    };
    const Tool tools[] = {
        {"Sys_Numbering", QStringLiteral("编号方式管理"),
         [this] {
             TNumbering numbering;
             TfrmNumbering_Main::ShowManagerForm(&numbering, this);
         }},
        // A lock interval changed there applies at once.
        {"Sys_PuFlag", QStringLiteral("公共项目标识管理"),
         [this] {
             m_puFlag->ManageTool(this);
             ReadLockInterval();
         }},
        {"Sys_Parameter", QStringLiteral("参数设置"),
         [this] {
             m_puFlag->SetParameterTool(this);
             ReadLockInterval();
         }},
        // Operators, roles, rights, the role navigation layout and the operator log.
        {"Sys_CzyManager", QStringLiteral("操作员管理"),
         [] {
             if (CurCzy)
                 CurCzy->CzyManager();
         }},
        {"Sys_RoleManager", QStringLiteral("角色管理"),
         [] {
             if (CurCzy)
                 CurCzy->RoleManager();
         }},
        {"Sys_QxManager", QStringLiteral("操作员权限级别"),
         [] {
             if (CurCzy)
                 CurCzy->QxManager();
         }},
        {"Sys_SysParameter", QStringLiteral("导航项目设置"), [this] { m_soft->ExecSysParameter(); }},
        {"Sys_RoleNavigation", QStringLiteral("导航项目权限设置"),
         [this] { m_soft->ExecSysParameter_Role(); }},
        {"Sys_LogData", QStringLiteral("日志管理"),
         [] {
             if (CurCzy)
                 CurCzy->GetLogData();
         }},
        // The office-document tool has no module of its own.
        {"Sys_OfficeTool", QStringLiteral("文档管理工具"), [this] { TfrmOfficeDesk::ShowTool(this); }},
        // The drop-down lists of the dialogs, kept in the database and written to Config/OptionList.ini.
        {"Sys_OptionList", QStringLiteral("选项设置"),
         [this] {
             TOptionList optionList;
             optionList.EditOptionList(this);
         }},
    };
    // Between the system actions and the separator before "退出系统".
    const QList<QAction*> present = menu->actions();
    // After CreateActions the menu holds five system actions, the separator and Sys_Exit, seven
    // entries, so size() - 2 is that separator. With fewer than two entries the pointer is null
    // and everything is appended.
    QAction* separator = present.size() >= 2 ? present[present.size() - 2] : nullptr;
    // A new separator goes before the old one, and each tool is inserted before the old one,
    // giving: system actions, separator, tools, separator, exit.
    menu->insertSeparator(separator);
    for (const Tool& tool : tools) {
        auto* action = new QAction(tool.caption, this);
        action->setObjectName(QString::fromLatin1(tool.name));
        action->setProperty("Category", kCategory);
        const QString caption = tool.caption;
        // Copies, because the tools array is gone by the time the action triggers.
        const auto work = tool.work;
        // A throwing tool is reported in an error box titled with the tool's caption.
        connect(action, &QAction::triggered, this, [this, caption, work] { RunGuarded(caption, work); });
        m_actions << action;
        menu->insertAction(separator, action);
    }
}

QAction* TfrmMain::SysAction(const QString& name) const
{
    for (QAction* action : m_actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

void TfrmMain::LoadBanner()
{
    const QString file = TUtils::ResolvePath(QStringLiteral("sys\\ZqTitle.jpg"));
    QPixmap banner;
    if (QFileInfo::exists(file) && banner.load(file)) {
        m_imgTitle->setPixmap(banner);
        m_hasBanner = true;
        return;
    }
    // A file that exists but does not load is noted as damaged, and a missing one as missing;
    // either way the banner stays empty.
    Note(QFileInfo::exists(file) ? QStringLiteral("图片 Sys/ZqTitle.jpg 已损坏")
                                 : QStringLiteral("缺少图片 Sys/ZqTitle.jpg"));
}

void TfrmMain::WriteNavigation()
{
    try {
        // The operator number is 0 when no operator is current.
        m_soft->DowmLoadOutLookParameter(QString::number(CurCzy ? CurCzy->Sn_Czy() : 0));
    } catch (const std::exception& e) {
        // A failure is reported as a note rather than a dialog, and the window goes on with the
        // navigation bar as LoadNavBar reads it.
        qCWarning(lcMain) << "navigation layout not written:" << ErrorText(e);
        Note(QStringLiteral("导航栏按上次的设置显示（读取导航项目出错：%1）").arg(ErrorText(e)));
    }
}

void TfrmMain::ReadLockInterval()
{
    QString lockFlag;
    // With no connection or no table, lockFlag stays empty and LockIntervalMs returns the
    // one-minute default.
    RunGuarded(QString(), [this, &lockFlag] {
        // A database made before the flags existed has no table to read or create them in.
        if (CurDBAction && CurDBAction->TableExists(QStringLiteral("Zq_Db_PuFlag")))
            lockFlag =
                m_puFlag->GetFlagValue(TZqPuFlag::ParameterGroup, QStringLiteral("程序自动挂起时间(分钟)"));
    });
    m_tmGq->setInterval(LockIntervalMs(lockFlag));
    // A zero flag switches the idle lock off. Otherwise the timer restarts with the new interval,
    // unless the lock is showing; then the end of OnLock restarts it.
    if (m_tmGq->interval() <= 0)
        m_tmGq->stop();
    else if (!m_locked)
        m_tmGq->start();
}

void TfrmMain::LoadNavBar()
{
    TIniFile ini(TUtils::MainIni());
    if (!ini.IsReadable())
        Note(QStringLiteral("配置文件 Config/SYS_ZQ.ini 无法读取：%1").arg(ini.ErrorString()));
    m_nbMain->Clear();
    // Each key of the headers section is one group, and its value is the header's large image, 1
    // when absent. The group number i passed as the small image is not used by AddGroup.
    const QStringList groups = ini.ReadSection(QStringLiteral("headers"));
    for (int i = 0; i < groups.size(); ++i) {
        // Only the exact value Y under UseSmallImages gives small link icons; any other or missing
        // value gives large ones.
        m_nbMain->AddGroup(groups[i], i, ini.ReadInteger(QStringLiteral("headers"), groups[i], 1),
                           ini.ReadString(QStringLiteral("UseSmallImages"), groups[i], QStringLiteral("N")) ==
                               QStringLiteral("Y"));
    }
    // All groups are added first, after Clear, so index i in this pass matches the index AddGroup
    // returned.
    for (int i = 0; i < groups.size(); ++i) {
        for (const QString& item : ini.ReadSection(groups[i])) {
            const int image = ini.ReadInteger(groups[i], item, 1);
            // One number serves as both images, so the icon number is the same whichever size the
            // group uses.
            m_nbMain->AddItem(i, item, image, image);
        }
    }
    if (groups.isEmpty())
        Note(QStringLiteral("导航栏没有可显示的项目"));
    else if (!ini.SectionExists(QStringLiteral("插件名称")))
        Note(QStringLiteral("配置文件缺少“插件名称”一节，导航项目打不开模块"));
    ApplyNavBarColors();
}

void TfrmMain::ApplyNavBarColors()
{
    // The colour is packed with red in the low byte, green in the next and blue in the high byte,
    // and the offsets are added to that number. For red A3, green A3, blue D1 the number is
    // 0xD1A3A3: +20 gives red B7 for the hot header, and -10 gives red 99 for the selected link,
    // with green and blue unchanged. A red above 235 carries into green.
    const qint64 c = ColorNumber(m_pnYw->palette().color(m_pnYw->backgroundRole()));
    m_nbMain->SetStyleColor(TNavBar::BarBackground, NumberColor(c));
    m_nbMain->SetStyleColor(TNavBar::GroupHeader, NumberColor(c));
    m_nbMain->SetStyleColor(TNavBar::GroupHeaderHot, NumberColor(c + 20));
    m_nbMain->SetStyleColor(TNavBar::LinkSelected, NumberColor(c - 10));
}

qint64 TfrmMain::ColorNumber(const QColor& color)
{
    return qint64(color.red()) | qint64(color.green()) << 8 | qint64(color.blue()) << 16;
}

QColor TfrmMain::NumberColor(qint64 number)
{
    // Clamping keeps results near black or white in range: below 0 becomes black, above 0xFFFFFF
    // becomes white.
    number = std::clamp<qint64>(number, 0, 0xFFFFFF);
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

int TfrmMain::LockIntervalMs(const QString& flagValue)
{
    bool ok = false;
    const int minutes = flagValue.trimmed().toInt(&ok);
    // Empty or non-numeric text, a negative count, or more than INT_MAX / 60000 = 35791 minutes
    // gives the default. For example " 15 " gives 900000 ms, and "0" gives 0, which
    // ReadLockInterval treats as no lock.
    if (!ok || minutes < 0 || minutes > INT_MAX / 60000)
        return kDefaultLockMs;
    return minutes * 60000;
}

void TfrmMain::ShowOperatorStatus()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The time is read when this runs, so after a change of operator it shows the new login.
    m_panels[1]->setText(QStringLiteral(" 操作员:〖") + CurrentOperatorName() + QStringLiteral("〗") +
                         QStringLiteral("登录时间：") + DateFormats::DateText(now.date()) +
                         QStringLiteral("  ") + now.time().toString(QStringLiteral("HH:mm:ss")) + u'(' +
                         GetCurWeek() + u')');
}

QString TfrmMain::StatusText(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

void TfrmMain::LoadPlugins()
{
    // The folder is set even when it is missing; a missing folder only adds a note.
    const QString folder = TUtils::AppPath() + QStringLiteral("Plugin");
    m_plugins->SetPluginFolder(folder);
    if (!QFileInfo(folder).isDir()) {
        Note(QStringLiteral("缺少插件目录 Plugin，没有可打开的业务模块"));
        return;
    }
    try {
        m_plugins->LoadPlugins();
    } catch (const std::exception& e) {
        Note(QStringLiteral("加载插件出错：%1").arg(ErrorText(e)));
    }
    // Each library the manager skipped becomes one note, with its file name and reason.
    for (const TSkippedLibrary& skipped : m_plugins->SkippedLibraries())
        Note(QStringLiteral("插件 %1 未加载：%2").arg(skipped.fileName, skipped.reason));
}

void TfrmMain::OpenModule(const QString& group, const QString& item)
{
    // Reopening the item already shown does nothing, even from another group; TakeOperator clears
    // m_lastItem so the start module can open again.
    if (item == m_lastItem)
        return;
    m_panels[0]->setText(item);
    if (QToolButton* link = m_nbMain->ItemButton(group, item))
        link->setChecked(true);
    // Parts of the system open files relative to the current folder, so it is reset to the program
    // folder.
    QDir::setCurrent(TUtils::AppPath());
    const TIniFile mainIni(TUtils::MainIni());
    // An item missing from the plug-in-name section gives an empty name, which ShowView ignores,
    // so the previous view stays.
    const QString pluginName = mainIni.ReadString(QStringLiteral("插件名称"), item);
    m_noModule->hide();
    // Restores panel 2 to the notes, which an earlier not-installed message may have replaced.
    ShowNotes();
    if (m_views)
        m_views->ShowView(group, item, pluginName);
    // Recorded even when nothing opened, so clicking the same item again does not repeat the
    // message.
    m_lastItem = item;
    // The view stays as it was; the operator is told why nothing opened.
    if (pluginName.isEmpty() && !m_openingAtStart) {
        // The file may have been rewritten sound since its damage was found at the start.
        QString why = TConfigProblems::NotedFor(mainIni.FileName());
        if (why.isEmpty())
            why = QStringLiteral("配置文件 Config/SYS_ZQ.ini 的“插件名称”中没有这一项");
        Msg::Info(QStringLiteral("“%1”没有对应的业务模块，无法打开：%2").arg(item, why),
                  QStringLiteral("信息提示"), this);
    }
    // A name that no loaded plug-in registered would leave the panel blank.
    if (!pluginName.isEmpty() && !(m_views && m_views->CurrentPlugin())) {
        // ShowView clears the current plug-in when no plug-in has the name, so a null
        // CurrentPlugin here means the name matched none. The notice then fills the panel and
        // panel 2.
        const QString text =
            QStringLiteral("“%1”的业务模块（插件 %2）没有安装，本版本中不能使用。").arg(item, pluginName);
        m_noModule->setText(text);
        m_noModule->show();
        m_panels[2]->setText(text);
    }
}

void TfrmMain::OpenStartModule()
{
    try {
        TIniFile ini(TUtils::MainIni());
        const QString group = ini.ReadString(QStringLiteral("开始启动"), QStringLiteral("GItem"));
        const QString item = ini.ReadString(QStringLiteral("开始启动"), QStringLiteral("Item"));
        // Only a module the operator's navigation offers him.
        if (!item.isEmpty() && m_nbMain->ItemButton(group, item)) {
            // The start module fails quietly; the window shows without one.
            const QScopedValueRollback quiet(m_openingAtStart, true);
            // The rollback resets m_openingAtStart when the block ends, also when OpenModule
            // throws.
            OpenModule(group, item);
        }
    } catch (const std::exception& e) {
        // Exceptions are only logged, so a failing start module never stops the window from
        // showing.
        qCWarning(lcMain) << "start module not opened:" << ErrorText(e);
    } catch (...) {
        qCWarning(lcMain) << "start module not opened";
    }
}

void TfrmMain::OnTimer()
{
    // Runs once from the event loop after construction, so failures here are reported while the
    // window exists.
    m_timer1->stop();
    ApplyNavBarColors();
    RunGuarded(QString(), [this] { m_soft->InitSoftImformation(); });
    RunGuarded(QStringLiteral("提示"), [] {
        if (CurCzy)
            CurCzy->CheckLogRedord();
    });
}

void TfrmMain::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    // Only the first show opens the start module and raises the problem warning.
    if (!m_shown) {
        m_shown = true;
        OpenStartModule();
        // Damaged configuration is named where the operator sees it, not only in the status bar.
        if (!TConfigProblems::All().isEmpty())
            QTimer::singleShot(0, this, [this] {
                // Deferred to the event loop so the warning box comes after the window is on
                // screen.
                Msg::Warn(TConfigProblems::All().join(u'\n'), QStringLiteral("信息提示"), this);
            });
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    const QString text = QStringLiteral("系统建议您养成经常备份数据的习惯！您真的确认要退出《") +
                         m_soft->SoftName() + QStringLiteral("》吗？");
    // During an upgrade the question is skipped, because OnUpdate closes the window once the
    // upgrader has started.
    if (!m_endingForUpgrade && Msg::Ask(text, QStringLiteral("退出"), QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::Yes, this) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // Saving the size and logging the exit are guarded, so a failure there does not stop the
    // window from closing.
    RunGuarded(QStringLiteral("退出"), [this] {
        SaveSize();
        if (CurCzy)
            CurCzy->InsertLogData(QStringLiteral("退出系统"));
    });
    event->accept();
}

namespace {

const QString kUserSection = QStringLiteral("用户设置");
const QString kSizeKey = QStringLiteral("主窗口位置");

// The window place is kept in App.ini in the configuration folder, apart from the main ini.
QString appIni()
{
    return TUtils::ConfigPath() + QStringLiteral("App.ini");
}

} // namespace

void TfrmMain::ShowAtLastSize()
{
    // Without a screen the rect is invalid, and a saved place is used as stored.
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    const QStringList parts =
        TIniFile(appIni()).ReadString(kUserSection, kSizeKey).split(u',', Qt::SkipEmptyParts);
    QList<int> numbers;
    for (const QString& part : parts)
        numbers << part.trimmed().toInt();
    // Exactly five numbers are needed: x, y, width, height, and 1 for maximized; a part that is
    // not a number reads as 0. For "2000,100,1280,800,0" on a 1920x1040 area at 0,0, the size
    // stays 1280x800, but the rect sticks out, so it moves to 0,0 and is shown normal.
    if (numbers.size() == 5) {
        QRect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
        // A place kept on a larger or other screen is brought back onto this one.
        if (available.isValid()) {
            rect.setSize(rect.size().boundedTo(available.size()));
            if (!available.contains(rect))
                rect.moveTopLeft(available.topLeft());
        }
        // A place smaller than 200 by 150 is discarded, and the window opens maximized over the
        // available area.
        if (rect.width() >= 200 && rect.height() >= 150) {
            setGeometry(rect);
            if (numbers[4] == 1)
                showMaximized();
            else
                show();
            return;
        }
    }
    if (available.isValid())
        setGeometry(available);
    showMaximized();
}

void TfrmMain::SaveSize() const
{
    // A maximized or full-screen window saves its normal geometry, so a restore gives a usable
    // size and the flag maximizes it again.
    const QRect rect = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    TIniFile ini(appIni());
    ini.WriteString(kUserSection, kSizeKey,
                    QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(rect.x())
                        .arg(rect.y())
                        .arg(rect.width())
                        .arg(rect.height())
                        .arg(isMaximized() ? 1 : 0));
}

void TfrmMain::reject()
{
    // Rejecting the form goes through close(), so closeEvent asks the exit question.
    close();
}

void TfrmMain::OnChangeCzy()
{
    RunGuarded(QStringLiteral("更换操作员"), [this] {
        // When Login(false) fails, the current operator's window stays as it was.
        if (CurCzy && CurCzy->Login(false))
            TakeOperator();
    });
}

void TfrmMain::TakeOperator()
{
    // Everything tied to the previous operator is undone first: the shown view, the last item and
    // the notice.
    if (m_views)
        m_views->HideCurrent();
    m_lastItem.clear();
    m_panels[0]->clear();
    m_noModule->hide();
    // The navigation is written for the new operator before LoadNavBar reads the groups from the
    // main ini.
    WriteNavigation();
    LoadNavBar();
    RunGuarded(QString(), [this] { m_skins->LoadFromCollection(CurCzy ? CurCzy->GetMySkinId() : 0); });
    ShowOperatorStatus();
    ReadLockInterval();
    // Last, so the start module opens in the new operator's navigation.
    OpenStartModule();
}

void TfrmMain::OnPassword()
{
    RunGuarded(QStringLiteral("修改密码"), [] {
        if (CurCzy)
            changePassword(CurCzy);
    });
}

void TfrmMain::OnLock()
{
    m_tmGq->stop();
    // A second call while locked, from the menu or the timer, does nothing.
    if (m_locked)
        return;
    m_locked = true;
    // The work stays hidden behind the lock until the password opens it again: the main
    // window's work and every other window of the program.
    const bool workShown = m_splitter->isVisible();
    m_splitter->hide();
    // Lives until the end of the method; Abandon is called only when the window really closed.
    THiddenWindows others(this);
    // Declining the exit question must not unlock the window: the lock comes back.
    for (;;) {
        TfrmSysGq lock(this);
        // Any result other than an exit request ends the lock. An exit request tries to close, and
        // a declined close shows the lock again.
        if (Msg::Exec(&lock) != TfrmSysGq::ExitRequested)
            break;
        if (close()) {
            others.Abandon();
            break;
        }
    }
    // The work becomes visible again only if it was visible before the lock.
    m_splitter->setVisible(workShown);
    m_locked = false;
    // The interval counts again from the unlock, also when no input follows.
    NoteUserActivity();
}

void TfrmMain::NoteUserActivity()
{
    // No interval (flag 0) means no idle lock; input behind the lock does not count.
    if (m_locked || m_closing || m_tmGq->interval() <= 0)
        return;
    // Starting a running QTimer resets its countdown, so the lock fires only after a full interval
    // without input.
    m_tmGq->start();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Only these input events count as activity, and the filter never consumes an event.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        NoteUserActivity();
        break;
    default:
        break;
    }
    return TZqForm::eventFilter(watched, event);
}

void TfrmMain::OnSkinSelect()
{
    Tfrm_SkinSelect dialog(m_skins, this);
    Msg::Exec(&dialog);
}

void TfrmMain::OnUpdate()
{
    bool upgrading = false;
    // An upgrader error is shown in an error box and leaves upgrading false.
    RunGuarded(QStringLiteral("系统升级"), [this, &upgrading] { upgrading = showUpgrade(m_soft); });
    if (!upgrading)
        return;
    // The upgrader replaces the program's files: the program ends, the operator was asked already.
    m_endingForUpgrade = true;
    close();
}

void TfrmMain::OnExit()
{
    close();
}

void TfrmMain::Note(const QString& text)
{
    qCWarning(lcMain) << text;
    m_notes << text;
    ShowNotes();
}

void TfrmMain::ShowNotes()
{
    // Before BuildForm has made the panels, notes are only kept and logged.
    if (m_panels.size() <= 2)
        return;
    // One note is shown as it is, and no notes give an empty text; two or more show a count, with
    // all of them in the tool tip.
    m_panels[2]->setText(
        m_notes.size() <= 1
            ? m_notes.value(0)
            : QStringLiteral("启动时有 %1 项提示（请将鼠标停在此处查看）").arg(m_notes.size()));
    m_panels[2]->setToolTip(m_notes.join(u'\n'));
}

void TfrmMain::RunGuarded(const QString& caption, const std::function<void()>& work)
{
    // An empty caption logs a failure without a dialog, for background work that must not
    // interrupt the operator.
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lcMain) << caption << ErrorText(e);
        if (!caption.isEmpty())
            Msg::Error(ErrorText(e), caption, this);
    } catch (...) {
        // Exceptions not derived from std::exception are caught too, so no failure leaves the
        // guarded call.
        qCWarning(lcMain) << caption << "unknown error";
        if (!caption.isEmpty())
            Msg::Error(QStringLiteral("发生未知错误。"), caption, this);
    }
}
