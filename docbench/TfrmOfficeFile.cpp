/*
 * Edits one document record: the template it is drafted from, chosen by name from
 * Zq_Jb_OfficePara, plus its name, remarks, drafter and date. Choosing a template looks up its
 * OfficeParaId and sets it as the fixed value of ofTypeId in the form's SQL generator. When
 * editing, FormShow maps the stored ofTypeId back to a name without triggering that lookup. Save
 * checks the required fields, then submits with a check that the template still exists.
 */
#include "TfrmOfficeFile.h"

#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "OfficeFormParts.h"
#include "TDBAction.h"
#include "TOfficeDocStore.h"
#include "TSQLGenerator.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QVBoxLayout>

TfrmOfficeFile::TfrmOfficeFile(QWidget* parent) : TEntityManagerForm(parent)
{
    setWindowTitle(QStringLiteral("文档管理"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("ofTypeW"));
    m_name = NamedEdit(this, QStringLiteral("ofNameW"));
    m_remark = RemarkMemo(this, QStringLiteral("ofRemarkW"));
    m_drafter = NamedEdit(this, QStringLiteral("Create_JbrW"));
    m_date = new TZqDateEdit(this);
    m_date->setObjectName(QStringLiteral("Create_DateW"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("文档模版："), m_type);
    form->addRow(QStringLiteral("文档名称："), m_name);
    form->addRow(QStringLiteral("附加说明："), m_remark);
    form->addRow(QStringLiteral("起 草 人："), m_drafter);
    form->addRow(QStringLiteral("起草日期："), m_date);
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(save, &QPushButton::clicked, this, &TfrmOfficeFile::Save);
    connect(cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, cancel}));

    GuardedSlot([this] {
        // The combo is filled with template names, in OfficeParaId order.
        m_type->addItems(CurDBAction->GetDbFileValueToItems(QStringLiteral("Zq_Jb_OfficePara"),
                                                            QStringLiteral("opName"),
                                                            QStringLiteral(" order by OfficeParaId")));
    });
    // No template starts chosen. The change signal is connected only after filling, so filling the
    // combo does not run TypeChosen.
    m_type->setCurrentIndex(-1);
    connect(m_type, &QComboBox::currentTextChanged, this, &TfrmOfficeFile::TypeChosen);
    // m_check guards Save: the name and the template must be filled.
    m_check = RequiredFields(this, QStringLiteral("OfficeFileId"),
                             {{QStringLiteral("oFName"), QStringLiteral("名称")},
                              {QStringLiteral("oFType"), QStringLiteral("文档模版")}});
    FinishSetup();
}

TfrmOfficeFile::~TfrmOfficeFile() = default;

void TfrmOfficeFile::FormShow()
{
    if (FormAction() == faEdit) {
        GuardedSlot([this] {
            const QString name = CurDBAction->ExecuteString(
                QStringLiteral("select opName from Zq_Jb_OfficePara where OfficeParaId=?"),
                {SQLGenerator()->Columns().ValueOf(QStringLiteral("ofTypeId"))});
            // Blocking signals keeps TypeChosen from rewriting ofTypeId while the stored template
            // is shown. A name not found gives index -1 and leaves none chosen.
            const QSignalBlocker quiet(m_type);
            m_type->setCurrentIndex(m_type->findText(name));
        });
    } else {
        m_drafter->setText(CurrentOperatorName());
        m_date->SetDate(QDate::currentDate());
        // The only template there is needs no choosing.
        if (m_type->count() == 1)
            m_type->setCurrentIndex(0);
    }
}

void TfrmOfficeFile::TypeChosen()
{
    GuardedSlot([this] {
        // The id is looked up by the chosen name. order by OfficeParaId gives duplicate names a
        // fixed order.
        SQLGenerator()->Columns().SetFixedValue(
            QStringLiteral("ofTypeId"),
            CurDBAction->ExecuteString(
                QStringLiteral(
                    "select OfficeParaId from Zq_Jb_OfficePara where opName=? order by OfficeParaId"),
                {m_type->currentText()}));
    });
}

void TfrmOfficeFile::Save()
{
    if (!m_check->CheckValue())
        return;
    // The template chosen may have been deleted at another workstation since.
    const QString stencil = SQLGenerator()->Columns().ValueOf(QStringLiteral("ofTypeId"));
    if (Submit([stencil](const QVariant&) { TOfficeDocStore::RefuseMissingTemplate(stencil); }))
        accept();
}
