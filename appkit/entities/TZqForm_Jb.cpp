/*
 * Drives the basic-data dialogs from show to save. ShowForm builds a dialog from its factory,
 * links it and the entity both ways, and runs it modally only when DoShow prepared it. DoShow
 * binds controls to the table's columns and either loads the edited row or draws a new key. Submit
 * gathers the bound values into a record, which the shared save path checks, numbers and writes.
 * CloseForm cancels and leaves a readable result for the caller.
 */
#include "TZqForm_Jb.h"

#include "ControlHelpers.h"
#include "EntitySave.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TColumnRules.h"
#include "TControlValue.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDialect.h"
#include "TEntityStore.h"
#include "TSQLControl.h"
#include "TZqBhgl.h"

#include <memory>

TZqForm_Jb::TZqForm_Jb(QWidget* parent)
    : TZqForm(parent), m_sqlControl(new TSQLControl(this)), m_bhgl(new TZqBhgl(this))
{
    TDialect* dialect = GConnection() ? GConnection()->GetDialect() : nullptr;
    // Only a dialect whose TargetDatabase() is 6 gives SQL Server statement style. Any other
    // dialect, or no connection, gives Access style.
    m_sqlControl->SetDataStyle(dialect && dialect->TargetDatabase() == 6 ? dbtSQLServer : dbtAccess);
}

TZqForm_Jb::~TZqForm_Jb() = default;

void TZqForm_Jb::ShowForm(const TZqForm_JbClass& formClass, TZq_DataEntity_Jb* dataEntity,
                          const QString& caption, TFormRunAction action)
{
    if (!formClass)
        return;
    std::unique_ptr<TZqForm_Jb> form(formClass());
    form->setWindowTitle(caption);
    form->m_dataEntity = dataEntity;
    form->m_formAction = action;
    // The entity's back-pointer is set only while the dialog exists. It is cleared after the run,
    // because the unique_ptr frees the dialog when this function returns.
    dataEntity->m_form = form.get();
    if (form->DoShow())
        Msg::Exec(form.get());
    dataEntity->m_form = nullptr;
}

bool TZqForm_Jb::DoShow()
{
    TZq_DataEntity_Jb* entity = m_dataEntity;
    if (!entity)
        return false;
    try {
        SetComboboxItems(this);
        DataSet* columns = entity->GetQuery(
            QStringLiteral("select * from %1 where %2=0").arg(entity->TableName, entity->KeyField));
        if (!columns->Active())
            return false;
        BindColumns(m_sqlControl, columns, entity->TableName);
        if (m_formAction == raEdit) {
            m_sqlControl->SetActionType(AtUpdate);
            m_sqlControl->SetTgDataSet(entity->ZqQuery());
            m_sqlControl->InitUpdateData();
            entity->KeyValue = entity->ZqQuery()->Value(entity->KeyField).toString();
        } else {
            // An add draws its key before the dialog opens. The key is shown in the key control
            // and later passed to GatheredRecord as the new row's key.
            entity->KeyValue = CurDBAction->GetTbId(entity->TableName, entity->KeyField);
            // The new row carries the key drawn now.
            if (TColnField* key = m_sqlControl->FieldByName(entity->KeyField)) {
                key->SetValue(entity->KeyValue);
                if (key->WinControl())
                    TControlValue::Show(key->WinControl(), entity->KeyValue, dtNumber,
                                        TControlValue::ControlRules);
            }
        }
        FormShow();
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e));
        return false;
    }
    // A number that no rule can issue would only fail at the save.
    if (m_formAction == raAdd && entity->BhEdit() && !entity->NumberFlag.isEmpty() &&
        !TZqBhgl::RuleExists(entity->NumberFlag)) {
        Msg::Error(QStringLiteral("没有指定编号表〖") + entity->NumberFlag +
                   QStringLiteral("〗，不能添加〖") + windowTitle() + QStringLiteral("〗!"));
        return false;
    }
    return true;
}

void TZqForm_Jb::DoBeforGetSQL()
{
    if (OnBeforGetSQL)
        OnBeforGetSQL(m_sqlControl);
}

void TZqForm_Jb::ShowPreview()
{
    TZq_DataEntity_Jb* entity = m_dataEntity;
    if (!entity || !entity->BhEdit() || entity->NumberFlag.isEmpty())
        return;
    try {
        // A database error clears the edit rather than leaving a number that may be outdated.
        entity->BhEdit()->setText(m_bhgl->PreviewBH(entity->NumberFlag));
    } catch (const TDbError&) {
        entity->BhEdit()->clear(); // the number is no longer known
    }
}

bool TZqForm_Jb::Submit(const FollowUp& followUp)
{
    TZq_DataEntity_Jb* entity = m_dataEntity;
    if (!entity || !m_sqlControl->CheckValue())
        return false;
    const bool adding = m_formAction == raAdd;
    // Numbering applies only to adds that have both a number edit and a numbering flag. Edits keep
    // their stored number.
    const bool numbering = adding && entity->BhEdit() && !entity->NumberFlag.isEmpty();
    const auto gather = [&] {
        // The hook may change the controls; it runs before the save begins.
        DoBeforGetSQL();
        TEntityRecord record =
            GatheredRecord(TEntityKind::BasicData, entity->Caption(), m_sqlControl->RecordValues(), adding,
                           adding ? QVariant(entity->KeyValue) : entity->ZqQuery()->Value(entity->KeyField));
        record.sameValue = entity->CheckSameValue;
        record.issueNumber = numbering;
        record.numberColumn = m_sqlControl->ColnFields().NameBoundTo(entity->BhEdit());
        record.numberDate = QDate::fromString(m_bhgl->DateText(), Qt::ISODate);
        PrepareSave(record);
        if (followUp)
            record.followUps << followUp;
        return record;
    };
    // Only numbered adds pass the number edit and refresh the preview. Other saves give no edit,
    // and the callback does nothing for them.
    return SaveGathered(gather, numbering ? entity->BhEdit() : nullptr, [&] {
        if (numbering)
            ShowPreview();
    });
}

bool TZqForm_Jb::SaveThrough(const std::function<void()>& writes,
                             const std::function<QString()>& afterRollback)
{
    if (!RunSave(writes, this, afterRollback)) {
        // The number the next save is expected to take, as stored now.
        if (m_formAction == raAdd)
            ShowPreview();
        return false;
    }
    accept();
    return true;
}

void TZqForm_Jb::CloseForm()
{
    // An empty key becomes "0", so RunCall's toInt reads 0 instead of failing and returning 1.
    if (m_dataEntity && m_dataEntity->KeyValue.isEmpty())
        m_dataEntity->KeyValue = QStringLiteral("0");
    reject();
}
