#include "TfrmYulb_Add.h"

#include "FormWidgets.h"
#include "TCategoryOps.h"
#include "TMemoEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmYulb_Add::TfrmYulb_Add(QWidget* parent) : TZqForm_Jb(parent)
{
    YHLB = NamedEdit(this, QStringLiteral("YHLBW"));
    YHLB->setMaxLength(20);
    REMARK = new TMemoEdit(this);
    REMARK->setObjectName(QStringLiteral("REMARKW"));
    IS_USE = new QCheckBox(QStringLiteral("该类别正常使用"), this);
    IS_USE->setObjectName(QStringLiteral("IS_USEW"));
    IS_USE->setChecked(true);
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(m_save, &QPushButton::clicked, this, &TfrmYulb_Add::Save);
    connect(m_cancel, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户类别："), YHLB);
    form->addRow(QStringLiteral("附加说明："), REMARK);
    form->addRow(QString(), IS_USE);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({m_save, m_cancel}));
    FinishSetup();
}

TfrmYulb_Add::~TfrmYulb_Add() = default;

void TfrmYulb_Add::Save()
{
    const TCategoryOps::Category value{FormAction() == raAdd, DataEntity()->KeyValue.trimmed().toLongLong(),
                                       YHLB->text(), REMARK->toPlainText(), IS_USE->isChecked()};
    SaveThrough([&] { TCategoryOps::Save(value); });
}
