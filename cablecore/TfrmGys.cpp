/*
 * Builds and saves the supplier dialog. The constructor lays out the name, phone, fax, address and
 * contact edits with a phrase memo, wires Save and Cancel, and registers checks on the name under
 * the key GYS_ID. Save runs those checks first, packs the edits into a Supplier value and hands
 * the write to SaveRecord. The adding flag of that value comes from the form action, and the id
 * comes from the entity manager's key.
 */
#include "TfrmGys.h"

#include "TMaterialsOps.h"

#include "CableFormParts.h"
#include "FormWidgets.h"
#include "TQcForms.h"

#include <QFormLayout>
#include <QVBoxLayout>

TfrmGys::TfrmGys(QWidget* parent) : TEntityManagerForm(parent)
{
    GYSName = NamedEdit(this, QStringLiteral("GYSNameW"));
    Lxdh = NamedEdit(this, QStringLiteral("LxdhW"));
    Fax = NamedEdit(this, QStringLiteral("FaxW"));
    Lxdz = NamedEdit(this, QStringLiteral("LxdzW"));
    Lxr = NamedEdit(this, QStringLiteral("LxrW"));
    Remark = PhraseMemo(this, QStringLiteral("memoRemark"), QStringLiteral("派工说明"));

    auto* form = new QFormLayout;
    AddRows(form, {{QStringLiteral("名    称："), GYSName},
                   {QStringLiteral("联系电话："), Lxdh},
                   {QStringLiteral("传真号码："), Fax},
                   {QStringLiteral("联系地址："), Lxdz},
                   {QStringLiteral("联 系 人："), Lxr},
                   {QStringLiteral("附加说明："), Remark}});
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(save, &QPushButton::clicked, this, &TfrmGys::Save);
    connect(cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, cancel}));

    // The checks cover only GYSName, so the phone, fax, address and contact reach the save without
    // any check.
    m_checks = QcChecks(this, QStringLiteral("GYS_ID"),
                        {{QStringLiteral("GYSName"), dtString, QStringLiteral("名称"), false}});
    setWindowTitle(QStringLiteral("供应商资管理"));
    setMinimumWidth(400);
    FinishSetup();
}

TfrmGys::~TfrmGys() = default;

void TfrmGys::FormShow() {}

void TfrmGys::Save()
{
    // A failed check ends Save with nothing written.
    if (!m_checks->CheckValue())
        return;
    // Remark is not part of the value. Adding is true only for faAdd. The id is the manager's key,
    // and toLongLong gives 0 when that key is empty or not a number.
    const TMaterialsOps::Supplier value{FormAction() == faAdd,
                                        EntityManager()->KeyValue.toLongLong(),
                                        GYSName->text(),
                                        Lxdh->text(),
                                        Fax->text(),
                                        Lxdz->text(),
                                        Lxr->text()};
    // SaveSupplier runs inside the callable passed to SaveRecord, which captures value by
    // reference.
    SaveRecord(this, [&] { return TMaterialsOps::SaveSupplier(value); });
}
