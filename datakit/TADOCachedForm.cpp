/*
 * Runs a detail-row dialog against a TADOCachedControl. ShowForm creates the dialog, gives it the
 * cache and the action, prepares it with InitForm and then FormShow, runs it modally and deletes
 * it. InitForm binds the controls through a TSQLGenerator over the cache's source data set.
 * SubmitForm checks the controls through that generator and writes their values into the cache's
 * current row or a newly appended one.
 */
#include "TADOCachedForm.h"

#include "ControlHelpers.h"
#include "MessageSeam.h"
#include "TADOCachedControl.h"
#include "TSQLGenerator.h"

#include <memory>

TADOCachedForm::TADOCachedForm(QWidget* parent) : TZqForm(parent) {}

TADOCachedForm::~TADOCachedForm() = default;

int TADOCachedForm::ShowForm(const std::function<TADOCachedForm*()>& formClass,
                             TADOCachedControl* cachedControl, TCachedAction action)
{
    // Owned here, so the dialog is deleted when ShowForm returns, whatever the result.
    std::unique_ptr<TADOCachedForm> form(formClass());
    form->m_cachedControl = cachedControl;
    form->m_formAction = action;
    form->InitForm();
    form->FormShow();
    return Msg::Exec(form.get());
}

void TADOCachedForm::InitForm()
{
    // Without a cache there is nothing to bind, and the flag makes later calls do nothing.
    if (m_initialised || !m_cachedControl)
        return;
    m_initialised = true;
    SetComboboxItems(this);
    m_generator = new TSQLGenerator(this);
    m_generator->SetControlOwner(this);
    m_generator->SetTableName(m_cachedControl->MyTbName());
    m_generator->SetDataSet(m_cachedControl->Source());
    m_generator->GetDataSetFields();
    m_generator->SetAllControl();
    if (m_formAction == caAdd) {
        setWindowTitle(windowTitle() + QStringLiteral("[添加]"));
        return;
    }
    setWindowTitle(windowTitle() + QStringLiteral("[修改]"));
    for (int i = 0; i < m_generator->Columns().Count(); ++i) {
        TSQLColumnItem* item = m_generator->Columns()[i];
        // In edit mode each bound control gets the current row's value as text.
        item->SetValue(m_cachedControl->Value(item->Name()).toString());
        item->SetControlValue();
    }
}

bool TADOCachedForm::SubmitForm()
{
    // Makes sure the binding exists when SubmitForm runs without ShowForm having prepared the
    // dialog.
    InitForm();
    if (!m_generator || !m_generator->CheckValue())
        return false;
    if (m_formAction == caAdd)
        m_cachedControl->AppendRow();
    // Every column but the two keys takes its control's value; a number or date left empty is null.
    const QString keyField = m_cachedControl->FieldNames().value(0);
    const QString masterField = m_cachedControl->FieldNames().value(1);
    for (int i = 0; i < m_generator->Columns().Count(); ++i) {
        TSQLColumnItem* item = m_generator->Columns()[i];
        if (item->Name().compare(keyField, Qt::CaseInsensitive) == 0)
            continue;
        if (item->Name().compare(masterField, Qt::CaseInsensitive) == 0)
            continue;
        const QString text = item->Value();
        if (!item->Control() && text.isEmpty())
            continue;
        const bool empty = text.isEmpty() && item->DataType() != dtString;
        m_cachedControl->SetValue(item->Name(), empty ? QVariant() : QVariant(text));
    }
    // Written last, so a control bound to the master column cannot override the master key.
    m_cachedControl->SetValue(masterField, m_cachedControl->MasterKey());
    return true;
}

void TADOCachedForm::CloseForm()
{
    reject();
}
