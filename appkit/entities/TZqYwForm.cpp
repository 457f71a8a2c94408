/*
 * Drives the business-record dialogs. ShowForm builds one from its factory and runs it modally
 * when DoShow succeeds. DoShow binds the record's columns and, when a master table is configured,
 * a second control set to the master's columns. An edit also loads the list's current row. Submit
 * copies the master key into a new detail row, then builds the record for the shared save path.
 */
#include "TZqYwForm.h"

#include "ControlHelpers.h"
#include "EntitySave.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TControlValue.h"
#include "TDBAction.h"
#include "TDialect.h"
#include "TEntityStore.h"
#include "TSQLControl.h"
#include "TZqForm.h"

#include <memory>

TZqYwForm::TZqYwForm(QWidget* parent) : QDialog(parent), m_sqlControl(new TSQLControl(this))
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, TZqForm::FormColor());
    setPalette(colors);
    QFont face = font();
    face.setFamily(QStringLiteral("宋体"));
    setFont(face);
    TDialect* dialect = GConnection() ? GConnection()->GetDialect() : nullptr;
    m_sqlControl->SetDataStyle(dialect && dialect->TargetDatabase() == 6 ? dbtSQLServer : dbtAccess);
}

TZqYwForm::~TZqYwForm() = default;

void TZqYwForm::ShowForm(const TZqYwFormClass& formClass, TZqYw_DataEntity* dataEntity,
                         const QString& caption, TFormRunAction action, DataSet* masterDataSet)
{
    if (!formClass)
        return;
    std::unique_ptr<TZqYwForm> form(formClass());
    form->setWindowTitle(caption);
    form->m_dataEntity = dataEntity;
    form->m_formAction = action;
    // A given master data set is bound as it is. Without one, BindMaster queries the master row
    // itself.
    form->m_masterDataSet = masterDataSet;
    if (form->DoShow())
        Msg::Exec(form.get());
}

bool TZqYwForm::DoShow()
{
    TZqYw_DataEntity* entity = m_dataEntity;
    if (!entity)
        return false;
    try {
        SetComboboxItems(this);
        DataSet* columns = entity->GetQuery(
            QStringLiteral("select * from %1 where %2=0").arg(entity->TableName, entity->KeyField));
        BindColumns(m_sqlControl, columns, entity->TableName);
        if (!entity->MasterTableName.isEmpty())
            BindMaster();
        if (m_formAction == raEdit) {
            DataSet* list = entity->ZqQuery();
            // An edit needs a current row to load. A closed or empty list keeps the dialog from
            // opening, and no message is shown.
            if (!list || !list->Active() || list->IsEmpty())
                return false;
            m_sqlControl->SetActionType(AtUpdate);
            m_sqlControl->SetTgDataSet(list);
            m_sqlControl->InitUpdateData();
        }
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e));
        return false;
    }
    return true;
}

void TZqYwForm::BindMaster()
{
    TZqYw_DataEntity* entity = m_dataEntity;
    m_masterControl = new TSQLControl(this);
    // The master controls always use Access statement style, whatever the connection's dialect.
    m_masterControl->SetDataStyle(dbtAccess);
    DataSet* target = m_masterDataSet;
    if (!target) {
        const QString sql =
            QStringLiteral("select * from %1 where %2=?").arg(entity->MasterTableName, entity->MasterField);
        DataSet* list = entity->ZqQuery();
        const bool editing = m_formAction == raEdit && list && list->Active() && !list->IsEmpty();
        // For an edit, the master key comes from the list's current row. Otherwise 0 is bound,
        // which finds no master row unless one has key 0.
        target = entity->GetQuery(sql, {editing ? list->Value(entity->MasterField) : QVariant(0)});
    }
    BindColumns(m_masterControl, target, entity->MasterTableName);
    // Master values are loaded only when a master row was found.
    if (target->Active() && !target->IsEmpty())
        m_masterControl->InitUpdateData();
}

void TZqYwForm::DoBeforGetSQL()
{
    if (OnBeforGetSQL)
        OnBeforGetSQL(m_sqlControl);
}

bool TZqYwForm::Submit()
{
    TZqYw_DataEntity* entity = m_dataEntity;
    if (!entity || !m_sqlControl->CheckValue())
        return false;
    // The hook may ask: it runs before the save begins.
    return SaveGathered([&] {
        // Only an add with a master control copies the key. A closed or empty master gives an
        // empty key.
        if (m_formAction == raAdd && m_masterControl && m_masterControl->TgDataSet()) {
            // The new detail row belongs to the master row shown.
            DataSet* master = m_masterControl->TgDataSet();
            const QString key = master->Active() && !master->IsEmpty()
                                    ? master->Value(entity->MasterField).toString()
                                    : QString();
            if (TColnField* column = m_sqlControl->FieldByName(entity->MasterField)) {
                column->SetValue(key);
                if (column->WinControl())
                    TControlValue::Show(column->WinControl(), key, dtNumber, TControlValue::ControlRules);
            }
        }
        // The hook runs after the master key is set, so it sees, and may change, the final control
        // values.
        DoBeforGetSQL();
        // Any action other than raEdit counts as an add, and the record gets a null key.
        const bool adding = m_formAction != raEdit;
        return GatheredRecord(TEntityKind::BusinessRecord, entity->Caption(), m_sqlControl->RecordValues(),
                              adding, adding ? QVariant() : entity->ZqQuery()->Value(entity->KeyField));
    });
}
