/*
 * Edits a process row: its name, its remark and a document template picked in a combo box filled
 * from Officeflow_FileModel. Each item's data is a template id, and choosing an item writes that
 * id into the TempFile_Id column as a fixed value. FormShow fills the combo and preselects the
 * stored template with the combo's signals blocked, so filling the list does not overwrite the
 * column.
 */
#include "TfrmWfProcess_Add.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "OaFormParts.h"
#include "TCommonWordMemo.h"
#include "TSQLGenerator.h"
#include "TZqADOConnection.h"
#include "TZqOaWrokFlow.h"

#include <QComboBox>
#include <QFormLayout>

#include <memory>

TfrmWfProcess_Add::TfrmWfProcess_Add(TZqOaWrokFlow* workflow, QWidget* parent)
    : TEntityManagerForm(parent), m_workflow(workflow)
{
    m_templates = new QComboBox(this);
    m_templates->setObjectName(QStringLiteral("cbFileModel"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("流程名称："), NamedEdit(this, QStringLiteral("pNameW")));
    fields->addRow(QStringLiteral("附加说明："),
                   OaPhraseMemo(this, QStringLiteral("pRemarkW"), QStringLiteral("查封附加说明")));
    fields->addRow(QStringLiteral("文档模板："), m_templates);
    OaDialogButtons(this, fields);
    // An index of -1 means no item is chosen, and the column keeps its current value.
    connect(m_templates, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            SQLGenerator()->Columns().SetFixedValue(QStringLiteral("TempFile_Id"),
                                                    m_templates->itemData(index));
    });
    FinishSetup();
}

TfrmWfProcess_Add::~TfrmWfProcess_Add() = default;

void TfrmWfProcess_Add::FormShow()
{
    // A process without a name cannot be told apart when a task picks one.
    OaRequireColumns(this, {{QStringLiteral("pName"), QStringLiteral("流程名称")}});
    TSQLColumns& columns = SQLGenerator()->Columns();
    // A new process starts with state 1 and no template.
    if (FormAction() == faAdd) {
        columns.SetFixedValue(QStringLiteral("state"), 1);
        // No template chosen is template 0.
        columns.SetFixedValue(QStringLiteral("TempFile_Id"), 0);
    }
    const QString chosen = columns.ValueOf(QStringLiteral("TempFile_Id")).trimmed();
    std::unique_ptr<DataSet> rows(m_workflow->Connection()->SelectDataSet(QStringLiteral(
        "select App_FileModelId,sName from Officeflow_FileModel order by sType,App_FileModelId")));
    // Signals stay blocked through filling and selecting, so the stored TempFile_Id is not
    // replaced by the first item added.
    const QSignalBlocker quiet(m_templates);
    for (rows->First(); !rows->Eof(); rows->Next())
        m_templates->addItem(rows->Value(QStringLiteral("sName")).toString(),
                             rows->Value(QStringLiteral("App_FileModelId")).toString());
    // Template 0 selects no item. A stored id that is not in the list also gets -1 from findData
    // and leaves the combo blank.
    m_templates->setCurrentIndex(chosen != QStringLiteral("0") ? m_templates->findData(chosen) : -1);
}
