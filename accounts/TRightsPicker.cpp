#include "TRightsPicker.h"

#include "DataSet.h"
#include "TDBAction.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TRightsPicker::TRightsPicker(QWidget* parent)
    : QGroupBox(QStringLiteral(" 权限明细 "), parent), m_groups(new QListWidget(this)),
      m_shown(new QListWidget(this)), m_all(new QPushButton(QStringLiteral("全选(&A)"), this)),
      m_none(new QPushButton(QStringLiteral("全不选(&C)"), this))
{
    setObjectName(QStringLiteral("gbRights"));
    m_groups->setObjectName(QStringLiteral("lbGroups"));
    m_shown->setObjectName(QStringLiteral("clbRights"));
    m_all->setObjectName(QStringLiteral("btnAll"));
    m_none->setObjectName(QStringLiteral("btnNone"));
    m_all->setAutoDefault(false);
    m_none->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_all);
    buttons->addWidget(m_none);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_groups, 1);
    layout->addWidget(m_shown, 2);
    layout->addLayout(buttons);

    connect(m_groups, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowGroup(item->text()); });
    connect(m_groups, &QListWidget::currentTextChanged, this, [this](const QString& group) {
        if (!group.isEmpty() && group != m_group)
            ShowGroup(group);
    });
    connect(m_shown, &QListWidget::itemChanged, this, [this] { CopyShownTicks(); });
    connect(m_all, &QPushButton::clicked, this, [this] { TickShown(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { TickShown(false); });
}

void TRightsPicker::Load(const QString& softFlag)
{
    m_rights.clear();
    m_groups->clear();
    m_shown->clear();
    m_group.clear();
    DataSet rows(CurDBAction, nullptr);
    rows.SetSQL(
        QStringLiteral("select SN_QX, QXMC, QXTYPE from ZQ_SYS_QX where ZQXTFLAG=? order by QXTYPE, QXMC"),
        {softFlag});
    rows.Open();
    QStringList groups;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        Right right;
        right.sn = int(rows.FieldByName(QStringLiteral("SN_QX")).AsInteger());
        right.name = rows.FieldByName(QStringLiteral("QXMC")).AsString();
        right.group = rows.FieldByName(QStringLiteral("QXTYPE")).AsString();
        m_rights << right;
        if (!groups.contains(right.group))
            groups << right.group;
    }
    m_groups->addItems(groups);
}

void TRightsPicker::SetTicked(const QList<int>& rights)
{
    for (Right& right : m_rights)
        right.ticked = rights.contains(right.sn);
    m_group.clear();
    if (m_groups->count() > 0) {
        m_groups->setCurrentRow(0);
        ShowGroup(m_groups->item(0)->text());
    }
    m_groups->setFocus();
}

QList<int> TRightsPicker::Ticked() const
{
    QList<int> sns;
    for (const Right& right : m_rights) {
        if (right.ticked)
            sns << right.sn;
    }
    return sns;
}

void TRightsPicker::ShowGroup(const QString& group)
{
    const QSignalBlocker blocker(m_shown);
    m_shown->clear();
    m_group = group;
    for (const Right& right : m_rights) {
        if (right.group.compare(group, Qt::CaseInsensitive) != 0)
            continue;
        auto* item = new QListWidgetItem(right.name, m_shown);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(right.ticked ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, right.sn);
    }
    setTitle(QStringLiteral(" 权限明细-") + group + u' ');
}

void TRightsPicker::CopyShownTicks()
{
    for (int row = 0; row < m_shown->count(); ++row) {
        const QListWidgetItem* item = m_shown->item(row);
        const int sn = item->data(Qt::UserRole).toInt();
        for (Right& right : m_rights) {
            if (right.sn == sn)
                right.ticked = item->checkState() == Qt::Checked;
        }
    }
}

void TRightsPicker::TickShown(bool ticked)
{
    {
        const QSignalBlocker blocker(m_shown);
        for (int row = 0; row < m_shown->count(); ++row)
            m_shown->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    CopyShownTicks();
}
