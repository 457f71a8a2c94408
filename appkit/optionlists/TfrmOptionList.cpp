#include "TfrmOptionList.h"

#include "DataSet.h"
#include "EntitySave.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TOptionLists.h"
#include "TRefusal.h"
#include "TSQLGenerator.h"
#include "TfrmOptionList_Main.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

void addButtons(TEntityManagerForm* form, QVBoxLayout* layout, const std::function<void()>& save)
{
    QPushButton* saveButton = NamedButton(form, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    QPushButton* cancel = NamedButton(form, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    layout->addLayout(ButtonRow({saveButton, cancel}));
    QObject::connect(saveButton, &QPushButton::clicked, form, [form, save] { GuardedSlot(save, form); });
    QObject::connect(cancel, &QPushButton::clicked, form, &TEntityManagerForm::CloseForm);
}

// Runs the save; the new key goes to the manager, which finds the row by it. A refusal is
// shown and the name edit gets the focus.
bool saved(const std::function<qint64()>& save, TEntityManagerForm* form, QLineEdit* name)
{
    try {
        form->EntityManager()->KeyValue = QString::number(save());
        return true;
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), form);
    } catch (const TDbError& e) {
        SaveFailedMessage(e);
    }
    name->setFocus();
    return false;
}

} // namespace

TfrmOptionList::TfrmOptionList(const QString& group, QWidget* parent)
    : TEntityManagerForm(parent), m_group(group), m_name(NamedEdit(this, QStringLiteral("OptionList_NameW"))),
      m_groupCombo(new QComboBox(this))
{
    m_name->setMaxLength(50);
    QLineEdit* desc = NamedEdit(this, QStringLiteral("OptionList_DescW"));
    desc->setMaxLength(200);
    m_groupCombo->setObjectName(QStringLiteral("OptionList_GroupW"));
    m_groupCombo->setEditable(true);
    auto* level = new QComboBox(this);
    level->setObjectName(QStringLiteral("OptionList_LevelW"));
    level->addItems({QStringLiteral("系统级"), QStringLiteral("用户级")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选项名称："), m_name);
    form->addRow(QStringLiteral("选项描述："), desc);
    form->addRow(QStringLiteral("选项分组："), m_groupCombo);
    form->addRow(QStringLiteral("选项级别："), level);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    addButtons(this, layout, [this] { Save(); });
    FinishSetup();
}

TfrmOptionList::~TfrmOptionList() = default;

void TfrmOptionList::FormShow()
{
    EntityManager()->SetNumberEdit(nullptr);
    // The binder loaded the edited row already; a new list starts in the manager's group.
    const QString current = m_groupCombo->currentText();
    m_groupCombo->clear();
    m_groupCombo->addItems(TfrmOptionList_Main::Groups(EntityManager()->Connection()));
    m_groupCombo->setCurrentText(FormAction() == faEdit ? current : m_group);
}

void TfrmOptionList::Save()
{
    TOptionListRecord list;
    list.Key = FormAction() == faEdit ? EntityManager()->KeyValue.toLongLong() : 0;
    list.Name = m_name->text();
    list.Desc = findChild<QLineEdit*>(QStringLiteral("OptionList_DescW"))->text();
    list.Group = m_groupCombo->currentText();
    list.Level = findChild<QComboBox*>(QStringLiteral("OptionList_LevelW"))->currentText();
    if (saved([&] { return TOptionLists::SaveList(EntityManager()->Connection(), list); }, this, m_name))
        accept();
}

TfrmOptionItem::TfrmOptionItem(QWidget* parent)
    : TEntityManagerForm(parent), m_name(NamedEdit(this, QStringLiteral("OptionItem_NameW"))),
      m_order(new QSpinBox(this))
{
    m_name->setMaxLength(100);
    QLineEdit* value = NamedEdit(this, QStringLiteral("OptionItem_ValueW"));
    value->setMaxLength(200);
    m_order->setObjectName(QStringLiteral("OptionItem_OrderW"));
    m_order->setRange(0, 99999);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选项内容："), m_name);
    form->addRow(QStringLiteral("选 项 值："), value);
    form->addRow(QStringLiteral("优先级别："), m_order);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    addButtons(this, layout, [this] { Save(); });
    FinishSetup();
}

TfrmOptionItem::~TfrmOptionItem() = default;

void TfrmOptionItem::FormShow()
{
    EntityManager()->SetNumberEdit(nullptr);
    if (FormAction() != faAdd) {
        m_listId = SQLGenerator()->Columns().ValueOf(QStringLiteral("OptionList_ID")).toLongLong();
        return;
    }
    if (DataSet* list = EntityManager()->MasterDataSet(); list && list->Active() && !list->IsEmpty())
        m_listId = list->Value(QStringLiteral("OptionList_ID")).toLongLong();
    m_order->setValue(EntityManager()->Parameter.toInt());
}

void TfrmOptionItem::Save()
{
    TOptionItemRecord item;
    item.Key = FormAction() == faEdit ? EntityManager()->KeyValue.toLongLong() : 0;
    item.ListKey = m_listId;
    item.Name = m_name->text();
    item.Value = findChild<QLineEdit*>(QStringLiteral("OptionItem_ValueW"))->text();
    item.Order = m_order->value();
    if (saved([&] { return TOptionLists::SaveItem(EntityManager()->Connection(), item); }, this, m_name))
        accept();
}
