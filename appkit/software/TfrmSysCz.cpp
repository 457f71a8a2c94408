#include "TfrmSysCz.h"
#include "TAdminListForm.h"
#include "TZqSoft.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TNavImages.h"
#include "TNavItems.h"
#include "TRefusal.h"
#include "TZqCzy.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QCheckBox* box(QWidget* parent, const QString& name, const QString& caption)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

// A check list whose marks show the use flag and cannot be toggled here.
QListWidget* checkList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    return list;
}

void addEntry(QListWidget* list, const QString& caption, bool used)
{
    auto* item = new QListWidgetItem(caption, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(used ? Qt::Checked : Qt::Unchecked);
}

QList<QVariantMap> rows(const QString& sql, const QVariantList& params)
{
    QList<QVariantMap> result;
    DataSet query(CurDBAction, nullptr);
    if (!CurDBAction->SelectTable(sql, params, &query))
        return result;
    for (query.First(); !query.Eof(); query.Next()) {
        QVariantMap row;
        for (const QString& field : query.FieldNames())
            row.insert(field.toUpper(), query.FieldByName(field).Value());
        result << row;
    }
    return result;
}

} // namespace

TfrmSysCz::TfrmSysCz(QWidget* parent)
    : TZqForm(parent), m_mm(NamedEdit(this, QStringLiteral("edMm"))), m_main(new QTabWidget(this)),
      m_type(new QComboBox(this)), m_groups(checkList(this, QStringLiteral("CheckListBox1"))),
      m_items(checkList(this, QStringLiteral("clbXm"))), m_lm(NamedEdit(this, QStringLiteral("edLm"))),
      m_xm(NamedEdit(this, QStringLiteral("edXm"))), m_cbLm(new QComboBox(this)), m_pic(new QSpinBox(this)),
      m_image(new QLabel(this)), m_pnPic(new QWidget(this))
{
    setObjectName(QStringLiteral("frmSysCz"));
    setWindowTitle(QStringLiteral("参数设置"));
    m_mm->setEchoMode(QLineEdit::Password);
    m_main->setObjectName(QStringLiteral("pcMain"));
    m_main->setVisible(false);
    m_type->setObjectName(QStringLiteral("cbType"));
    m_type->addItems({QStringLiteral("导航"), QStringLiteral("统计")});
    m_cbLm->setObjectName(QStringLiteral("cbLm"));
    m_pic->setObjectName(QStringLiteral("sePic"));
    m_pic->setRange(0, TNavImages::Count - 1);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setFixedSize(32, 32);
    m_lmFlags = {box(this, QStringLiteral("cbLmZx"), QStringLiteral("使用该栏目")),
                 box(this, QStringLiteral("CheckBox1"), QStringLiteral("本项目隶属于HHB")),
                 box(this, QStringLiteral("CheckBox2"), QStringLiteral("本项目隶属于BZB")),
                 box(this, QStringLiteral("CheckBox3"), QStringLiteral("本项目隶属于JBB"))};
    m_xmFlags = {box(this, QStringLiteral("cbXmZx"), QStringLiteral("使用该项目")),
                 box(this, QStringLiteral("cbHhb"), QStringLiteral("本项目隶属于HHB")),
                 box(this, QStringLiteral("cbBzb"), QStringLiteral("本项目隶属于BZB")),
                 box(this, QStringLiteral("cbJbb"), QStringLiteral("本项目隶属于JBB"))};
    auto* lmAdd = NamedButton(this, QStringLiteral("btnLmAdd"), QStringLiteral("添加"));
    auto* lmEdit = NamedButton(this, QStringLiteral("btnLmEdit"), QStringLiteral("修改"));
    auto* lmDel = NamedButton(this, QStringLiteral("btnLmDel"), QStringLiteral("删除"));
    auto* xmAdd = NamedButton(this, QStringLiteral("btnXmAdd"), QStringLiteral("添加"));
    auto* xmEdit = NamedButton(this, QStringLiteral("btnXmEdit"), QStringLiteral("修改"));
    auto* xmDel = NamedButton(this, QStringLiteral("btnXmDel"), QStringLiteral("删除"));

    // Access panel.
    auto* access = new QHBoxLayout;
    access->addWidget(new QLabel(QStringLiteral("请输入密码："), this));
    access->addWidget(m_mm, 1);
    // Left and middle columns.
    auto* left = new QVBoxLayout;
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral(" 类型："), this));
    typeRow->addWidget(m_type, 1);
    left->addLayout(typeRow);
    auto* groupBox = new QGroupBox(QStringLiteral("栏目列表"), this);
    (new QVBoxLayout(groupBox))->addWidget(m_groups);
    left->addWidget(groupBox, 1);
    auto* itemBox = new QGroupBox(QStringLiteral("项目列表"), this);
    (new QVBoxLayout(itemBox))->addWidget(m_items);
    // Right column.
    auto* settings = new QGroupBox(QStringLiteral(" 相关设置 "), this);
    auto* right = new QVBoxLayout(settings);
    auto* lmBox = new QGroupBox(QStringLiteral("栏目设置"), settings);
    auto* lmForm = new QFormLayout(lmBox);
    lmForm->addRow(QStringLiteral("名称："), m_lm);
    auto* lmButtons = new QHBoxLayout;
    for (QPushButton* b : {lmAdd, lmEdit, lmDel})
        lmButtons->addWidget(b);
    lmForm->addRow(lmButtons);
    // The four flags two by two, so that the window fits a low screen.
    const auto flagGrid = [](std::initializer_list<QCheckBox*> boxes) {
        auto* grid = new QGridLayout;
        int at = 0;
        for (QCheckBox* box : boxes) {
            grid->addWidget(box, at / 2, at % 2);
            ++at;
        }
        return grid;
    };
    lmForm->addRow(flagGrid({m_lmFlags.use, m_lmFlags.hhb, m_lmFlags.bzb, m_lmFlags.jbb}));
    auto* xmBox = new QGroupBox(QStringLiteral("项目设置"), settings);
    m_notebook = new QStackedWidget(xmBox);
    (new QVBoxLayout(xmBox))->addWidget(m_notebook);
    auto* nbNr = new QWidget(m_notebook);
    nbNr->setObjectName(QStringLiteral("nbNr"));
    m_notebook->addWidget(nbNr);
    auto* xmForm = new QFormLayout(nbNr);
    xmForm->addRow(QStringLiteral("名称："), m_xm);
    xmForm->addRow(QStringLiteral("隶属栏目："), m_cbLm);
    auto* xmButtons = new QHBoxLayout;
    for (QPushButton* b : {xmAdd, xmEdit, xmDel})
        xmButtons->addWidget(b);
    xmForm->addRow(xmButtons);
    xmForm->addRow(flagGrid({m_xmFlags.use, m_xmFlags.hhb, m_xmFlags.bzb, m_xmFlags.jbb}));
    m_pnPic->setObjectName(QStringLiteral("pnPic"));
    auto* pic = new QHBoxLayout(m_pnPic);
    pic->setContentsMargins(0, 0, 0, 0);
    pic->addWidget(new QLabel(QStringLiteral("图标："), m_pnPic));
    pic->addWidget(m_image);
    pic->addWidget(m_pic, 1);
    xmForm->addRow(m_pnPic);
    // The icon page: every navigation icon, picked with a double click.
    auto* nbPic = new QWidget(m_notebook);
    nbPic->setObjectName(QStringLiteral("nbPic"));
    m_notebook->addWidget(nbPic);
    m_icons = new QListWidget(nbPic);
    m_icons->setObjectName(QStringLiteral("lvPic"));
    m_icons->setToolTip(QStringLiteral("双击选择"));
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setIconSize(QSize(32, 32));
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    m_icons->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (int icon = 0; icon < TNavImages::Count; ++icon)
        new QListWidgetItem(TNavImages::Icon(icon), QString::number(icon), m_icons);
    auto* back = new QAction(QStringLiteral("返回"), m_icons);
    m_icons->addAction(back);
    (new QVBoxLayout(nbPic))->addWidget(m_icons);
    m_image->setToolTip(QStringLiteral("双击选择图标"));
    m_image->installEventFilter(this);
    connect(back, &QAction::triggered, this, [this] { m_notebook->setCurrentIndex(0); });
    connect(m_icons, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_pic->setValue(item->text().toInt());
        m_notebook->setCurrentIndex(0);
    });
    right->addWidget(lmBox);
    right->addWidget(xmBox);
    auto* page = new QWidget(m_main);
    auto* columns = new QHBoxLayout(page);
    columns->addLayout(left, 1);
    columns->addWidget(itemBox, 1);
    columns->addWidget(settings, 1);
    m_main->addTab(page, QStringLiteral("导航及统计设置"));
    auto* exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(access);
    layout->addWidget(m_main, 1);
    layout->addLayout(bottom);
    // Within the screen the main window is on, whatever its height.
    QSize size(860, 560);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);

    for (QListWidget* list : {m_groups, m_items}) {
        const bool groups = list == m_groups;
        auto* up = new QAction(QStringLiteral("上移"), list);
        auto* down = new QAction(QStringLiteral("下移"), list);
        auto* separator = new QAction(list);
        separator->setSeparator(true);
        auto* save = new QAction(QStringLiteral("保存移动位置"), list);
        list->addActions({up, down, separator, save});
        connect(up, &QAction::triggered, this, [this, list] { Move(list, -1); });
        connect(down, &QAction::triggered, this, [this, list] { Move(list, 1); });
        connect(save, &QAction::triggered, this, [this, list, groups] { SaveOrder(list, groups); });
    }
    connect(m_mm, &QLineEdit::returnPressed, this, &TfrmSysCz::OnAccess);
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_itemType = qMax(0, index);
        m_pnPic->setVisible(index <= 0);
        GetXmList(Type());
    });
    connect(m_groups, &QListWidget::itemClicked, this, &TfrmSysCz::OnGroupChosen);
    connect(m_items, &QListWidget::itemClicked, this, &TfrmSysCz::OnItemChosen);
    connect(m_pic, &QSpinBox::valueChanged, this,
            [this](int icon) { m_image->setPixmap(TNavImages::Pixmap(icon, 32)); });
    connect(lmAdd, &QPushButton::clicked, this, [this, lmAdd] { OnGroupButton(lmAdd, true); });
    connect(lmEdit, &QPushButton::clicked, this, [this, lmEdit] { OnGroupButton(lmEdit, false); });
    connect(lmDel, &QPushButton::clicked, this, &TfrmSysCz::OnGroupDelete);
    connect(xmAdd, &QPushButton::clicked, this, [this, xmAdd] { OnItemButton(xmAdd, true); });
    connect(xmEdit, &QPushButton::clicked, this, [this, xmEdit] { OnItemButton(xmEdit, false); });
    connect(xmDel, &QPushButton::clicked, this, &TfrmSysCz::OnItemDelete);
    m_image->setPixmap(TNavImages::Pixmap(0, 32));
    FinishSetup();
    GetXmList(QStringLiteral("0"));
}

bool TfrmSysCz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image && event->type() == QEvent::MouseButtonDblClick) {
        m_icons->setCurrentRow(m_pic->value());
        m_notebook->setCurrentIndex(1);
        return true;
    }
    return TZqForm::eventFilter(watched, event);
}

QString TfrmSysCz::Type() const
{
    return QString::number(m_itemType);
}

QString TfrmSysCz::Group() const
{
    return m_groups->currentItem() ? m_groups->currentItem()->text() : QString();
}

void TfrmSysCz::OnAccess()
{
    if (m_mm->text().trimmed() == TZqCzy::AccessCode()) {
        m_main->setVisible(true);
        return;
    }
    Msg::Warn(QStringLiteral("密码错误，请重新输入！"), windowTitle(), this);
    m_mm->selectAll();
    m_mm->setFocus();
}

void TfrmSysCz::GetXmList(const QString& itemType)
{
    m_groups->clear();
    m_items->clear();
    m_cbLm->clear();
    for (const QVariantMap& row : rows(QStringLiteral("select * from Zq_Sys_Parameter where ItemType=? and "
                                                      "ItemSection is null order by iXh"),
                                       {itemType.toInt()})) {
        addEntry(m_groups, row.value(QStringLiteral("ITEMNAME")).toString(),
                 row.value(QStringLiteral("USEFLAG")).toInt() != 0);
        m_cbLm->addItem(row.value(QStringLiteral("ITEMNAME")).toString());
    }
    InitclbXm();
}

void TfrmSysCz::InitclbXm()
{
    m_items->clear();
    if (Group().isEmpty())
        return;
    for (const QVariantMap& row : rows(QStringLiteral("select * from Zq_Sys_Parameter where ItemType=? and "
                                                      "ItemSection=? order by iXh"),
                                       {Type().toInt(), Group()}))
        addEntry(m_items, row.value(QStringLiteral("ITEMNAME")).toString(),
                 row.value(QStringLiteral("USEFLAG")).toInt() != 0);
}

void TfrmSysCz::ReadFlags(const Flags& flags, const QVariantMap& row)
{
    flags.use->setChecked(row.value(QStringLiteral("USEFLAG")).toInt() != 0);
    flags.hhb->setChecked(row.value(QStringLiteral("HHBFLAG")).toInt() != 0);
    flags.bzb->setChecked(row.value(QStringLiteral("BZBFLAG")).toInt() != 0);
    flags.jbb->setChecked(row.value(QStringLiteral("JBBFLAG")).toInt() != 0);
}

void TfrmSysCz::OnGroupChosen()
{
    m_lm->setText(Group());
    const auto found =
        rows(QStringLiteral("select * from Zq_Sys_Parameter where ItemType=? and ItemSection is null "
                            "and ItemName=?"),
             {Type().toInt(), Group()});
    if (!found.isEmpty())
        ReadFlags(m_lmFlags, found.first());
    m_cbLm->setCurrentIndex(m_cbLm->findText(Group()));
    InitclbXm();
}

void TfrmSysCz::OnItemChosen()
{
    const QString item = m_items->currentItem() ? m_items->currentItem()->text() : QString();
    m_xm->setText(item);
    const auto found =
        rows(QStringLiteral("select * from Zq_Sys_Parameter where ItemType=? and ItemSection=? and "
                            "ItemName=?"),
             {Type().toInt(), Group(), item});
    if (!found.isEmpty()) {
        ReadFlags(m_xmFlags, found.first());
        m_pic->setValue(found.first().value(QStringLiteral("ITEMVALUE")).toInt());
    }
}

TNavFlags TfrmSysCz::FlagsOf(const Flags& flags)
{
    return {flags.use->isChecked(), flags.hhb->isChecked(), flags.bzb->isChecked(), flags.jbb->isChecked()};
}

bool TfrmSysCz::Write(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const TRefusal& e) {
        if (e.Message() == TNavItems::DuplicateText())
            Msg::Error(e.Message(), QStringLiteral("错误"), this);
        else
            Msg::Warn(e.Message(), windowTitle(), this);
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), windowTitle(), this);
    }
    return false;
}

void TfrmSysCz::OnGroupButton(QPushButton* button, bool add)
{
    // First click: ready to type; second click: save.
    if (button->text() != QStringLiteral("保存")) {
        if (!add && Group().isEmpty())
            return;
        button->setText(QStringLiteral("保存"));
        if (add)
            m_lmFlags.use->setChecked(true);
        m_lm->setFocus();
        return;
    }
    button->setText(add ? QStringLiteral("添加") : QStringLiteral("修改"));
    const QString name = m_lm->text().trimmed();
    if (name.isEmpty())
        return;
    const QString old = Group();
    const TNavEntry entry{Type().toInt(), QString(), name, 0, FlagsOf(m_lmFlags)};
    if (add) {
        if (!Write([&] { TNavItems::Add(entry, m_groups->count()); }))
            return;
        addEntry(m_groups, name, m_lmFlags.use->isChecked());
        m_cbLm->addItem(name);
        return;
    }
    if (!Write([&] { TNavItems::Edit(QString(), old, entry); }))
        return;
    m_groups->currentItem()->setText(name);
    m_groups->currentItem()->setCheckState(m_lmFlags.use->isChecked() ? Qt::Checked : Qt::Unchecked);
    m_cbLm->setItemText(m_cbLm->findText(old), name);
}

void TfrmSysCz::OnGroupDelete()
{
    const QString group = Group();
    if (group.isEmpty())
        return;
    if (!Write([&] { TNavItems::Delete(Type().toInt(), QString(), group); }))
        return;
    delete m_groups->currentItem();
    m_cbLm->removeItem(m_cbLm->findText(group));
    m_items->clear();
}

void TfrmSysCz::OnItemButton(QPushButton* button, bool add)
{
    if (button->text() != QStringLiteral("保存")) {
        if (!add && !m_items->currentItem())
            return;
        button->setText(QStringLiteral("保存"));
        if (add)
            m_xmFlags.use->setChecked(true);
        m_xm->setFocus();
        return;
    }
    button->setText(add ? QStringLiteral("添加") : QStringLiteral("修改"));
    const QString name = m_xm->text().trimmed();
    const QString section = m_cbLm->currentText();
    if (name.isEmpty() || section.isEmpty())
        return;
    const QString old = m_items->currentItem() ? m_items->currentItem()->text() : QString();
    const TNavEntry entry{Type().toInt(), section, name, m_pic->value(), FlagsOf(m_xmFlags)};
    if (add) {
        if (!Write([&] { TNavItems::Add(entry, m_items->count()); }))
            return;
        if (section == Group())
            addEntry(m_items, name, m_xmFlags.use->isChecked());
        return;
    }
    if (Write([&] { TNavItems::Edit(Group(), old, entry); }))
        InitclbXm();
}

void TfrmSysCz::OnItemDelete()
{
    if (!m_items->currentItem())
        return;
    if (Write([&] { TNavItems::Delete(Type().toInt(), Group(), m_items->currentItem()->text()); }))
        delete m_items->currentItem();
}

void TfrmSysCz::Move(QListWidget* list, int by)
{
    const int row = list->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    list->insertItem(target, list->takeItem(row));
    list->setCurrentRow(target);
}

void TfrmSysCz::SaveOrder(QListWidget* list, bool groups)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    Write([&] { TNavItems::SaveOrder(Type().toInt(), groups ? QString() : Group(), names); });
}

void RunSysParameter()
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("导航项目设置")))
        return;
    TfrmSysCz dialog;
    Msg::Exec(&dialog);
}

void TZqSoft::ExecSysParameter()
{
    RunSysParameter();
}
