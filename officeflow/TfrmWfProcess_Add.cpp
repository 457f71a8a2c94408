#include "TfrmWfProcess_Add.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "OaFormParts.h"
#include "TCommonWordMemo.h"
#include "TZqADOConnection.h"
#include "TZqOaWrokFlow.h"

#include <QComboBox>
#include <QFormLayout>

#include <memory>

TfrmWfProcess_Add::TfrmWfProcess_Add(TZqOaWrokFlow* workflow, QWidget* parent)
    : TEntityManagerForm(parent), m_workflow(workflow)
{
    m_key = HiddenEdit(this, QStringLiteral("Wf_Process_IdW"));
    HiddenEdit(this, QStringLiteral("stateW"), QStringLiteral("1"));
    m_template = HiddenEdit(this, QStringLiteral("TempFile_IdW"), QStringLiteral("0"));
    m_templates = new QComboBox(this);
    m_templates->setObjectName(QStringLiteral("cbFileModel"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("流程名称："), NamedEdit(this, QStringLiteral("pNameW")));
    fields->addRow(QStringLiteral("附加说明："),
                   OaPhraseMemo(this, QStringLiteral("pRemarkW"), QStringLiteral("查封附加说明")));
    fields->addRow(QStringLiteral("文档模板："), m_templates);
    OaDialogButtons(this, fields);
    connect(m_templates, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_template->setText(m_templates->itemData(index).toString());
    });
    FinishSetup();
}

TfrmWfProcess_Add::~TfrmWfProcess_Add() = default;

void TfrmWfProcess_Add::FormShow()
{
    // A process without a name cannot be told apart when a task picks one.
    OaRequireColumns(this, {{QStringLiteral("pName"), QStringLiteral("流程名称")}});
    m_key->setText(EntityManager()->KeyValue);
    const QString chosen = m_template->text().trimmed();
    std::unique_ptr<DataSet> rows(m_workflow->Connection()->SelectDataSet(QStringLiteral(
        "select App_FileModelId,sName from Officeflow_FileModel order by sType,App_FileModelId")));
    const QSignalBlocker quiet(m_templates);
    for (rows->First(); !rows->Eof(); rows->Next())
        m_templates->addItem(rows->Value(QStringLiteral("sName")).toString(),
                             rows->Value(QStringLiteral("App_FileModelId")).toString());
    m_templates->setCurrentIndex(chosen != QStringLiteral("0") ? m_templates->findData(chosen) : -1);
}
