#include "TfrmDataChange.h"

#include "DataSet.h"
#include "DateFormats.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDateKeys.h"
#include "TMemoEdit.h"
#include "TRefusal.h"
#include "TZqBhgl.h"
#include "TZqCzy.h"
#include "TZqDataChange.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QGroupBox* boxAround(QWidget* parent, const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int height)
{
    auto* edit = new TMemoEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumHeight(height);
    return edit;
}

} // namespace

TfrmDataChange::TfrmDataChange(TZqDataChange* component, QWidget* parent)
    : TZqForm(parent), m_component(component), m_items(new QListWidget(this)),
      m_old(memo(this, "mmOldW", 90)), m_new(memo(this, "mmNew", 90)), m_remark(memo(this, "mmRemark", 70)),
      m_jbr(new QLineEdit(this)), m_date(new QDateEdit(this))
{
    setWindowTitle(component ? component->ObjType() : QString());
    m_items->setObjectName(QStringLiteral("lbBgxm"));
    m_old->setReadOnly(true);
    m_jbr->setObjectName(QStringLiteral("edJbr"));
    m_jbr->setReadOnly(true);
    m_date->setObjectName(QStringLiteral("dptNow"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QString::fromLatin1(kDateFormat));
    TDateKeys::Attach(m_date);

    auto* hints =
        new QLabel(QStringLiteral("(1)每修改一个项目请保存一次；\n(2)请注意项目修改时的录入格式；"), this);
    auto* clerk = new QGroupBox(this);
    auto* clerkLayout = new QFormLayout(clerk);
    clerkLayout->addRow(QStringLiteral("经 办 人："), m_jbr);
    clerkLayout->addRow(QStringLiteral("经办日期："), m_date);
    auto* right = new QVBoxLayout;
    right->addWidget(boxAround(this, QStringLiteral(" 原记录内容 "), m_old));
    right->addWidget(boxAround(this, QStringLiteral(" 修改后内容 "), m_new));
    right->addWidget(boxAround(this, QStringLiteral(" 提示说明 "), hints));
    right->addWidget(boxAround(this, QStringLiteral(" 变更说明 "), m_remark));
    right->addWidget(clerk);
    auto* body = new QHBoxLayout;
    body->addWidget(boxAround(this, QStringLiteral(" 资料修改项目列表 "), m_items));
    body->addLayout(right, 1);

    auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName(QStringLiteral("btSave"));
    save->setAutoDefault(false);
    auto* quit = new QPushButton(QStringLiteral("退出[&C]"), this);
    quit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(ButtonRow({save, quit}));

    if (m_component)
        m_component->GetBgxmList(m_items);
    m_jbr->setText(CurrentOperatorName());
    m_date->setDate(TZqBhgl::Today());
    connect(m_items, &QListWidget::currentRowChanged, this,
            [this] { GuardedSlot([this] { ItemSelected(); }, this); });
    connect(save, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Save(); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 480);
    FinishSetup();
}

TfrmDataChange::~TfrmDataChange() = default;

void TfrmDataChange::ItemSelected()
{
    if (!m_component || !m_items->currentItem())
        return;
    const QString value = m_component->GetXmData(m_items->currentItem()->text());
    m_old->setPlainText(value);
    m_new->setPlainText(value);
}

bool TfrmDataChange::Save()
{
    if (!m_component)
        return false;
    if (!m_items->currentItem()) {
        Msg::Warn(QStringLiteral("请选择要修改的项目!"), QStringLiteral("提示"), this);
        return false;
    }
    TZqDataChange::Change change;
    change.Item = m_items->currentItem()->text();
    change.OldValue = m_old->toPlainText();
    change.NewValue = m_new->toPlainText();
    change.Operator = m_jbr->text();
    change.Date = m_date->date();
    change.Remark = m_remark->toPlainText();
    try {
        m_component->SaveChange(change);
    } catch (const TRefusal& refusal) {
        Msg::Warn(refusal.Message(), QStringLiteral("提示"), this);
        return false;
    }
    Msg::Warn(QStringLiteral("成功修改资料!"), QStringLiteral("提示"), this);
    m_old->setPlainText(change.NewValue);
    m_new->clear();
    m_changed = true;
    return true;
}

void TfrmDataChange::done(int result)
{
    // The caller's list shows the change, on the same record.
    if (m_changed && m_component && m_component->DataSet()) {
        GuardedSlot([this] { m_component->DataSet()->Reopen(); }, this);
        m_changed = false;
    }
    TZqForm::done(result);
}

void RunDataChangeTool(TZqDataChange* component, QWidget* parent)
{
    TfrmDataChange dialog(component, parent);
    Msg::Exec(&dialog);
}

void TZqDataChange::DataChangeTool(QWidget* parent)
{
    RunDataChangeTool(this, parent);
}

void TZqDataChange::GetBgxmList(QListWidget* list) const
{
    list->clear();
    list->addItems(BgxmList());
}
