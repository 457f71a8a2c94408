#include "TEntityManagerForm.h"

#include "ControlHelpers.h"
#include "DataSet.h"
#include "EntitySave.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDbError.h"
#include "TDialect.h"
#include "TEntityStore.h"
#include "TIniFile.h"
#include "TNumbering.h"
#include "TSQLGenerator.h"
#include "TUtils.h"
#include "TZqADOConnection.h"

#include <memory>

TEntityManagerForm::TEntityManagerForm(QWidget* parent)
    : TZqForm(parent), m_generator(new TSQLGenerator(this))
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(0xA3, 0xA3, 0xD1));
    setPalette(colors);
}

TEntityManagerForm::~TEntityManagerForm() = default;

void TEntityManagerForm::ShowForm(const TEntityManagerFormClass& formClass, TEntityManager* entityManager,
                                  const QString& caption, TFormEntityAction action)
{
    if (!formClass)
        return;
    std::unique_ptr<TEntityManagerForm> form(formClass());
    form->setWindowTitle(caption);
    form->m_entityManager = entityManager;
    form->m_formAction = action;
    if (form->DoShow())
        Msg::Exec(form.get());
}

bool TEntityManagerForm::DoShow()
{
    TEntityManager* manager = m_entityManager;
    if (!manager)
        return false;
    try {
        const TIniFile app(TUtils::ConfigPath() + QStringLiteral("App.ini"));
        const QString ime = app.ReadString(QStringLiteral("用户设置"), QStringLiteral("输入法"));
        if (!ime.isEmpty())
            SetImeName(true, ime, this);
        if (!manager->NumberFlag.isEmpty())
            m_numbering = new TNumbering(this);
        SetComboboxItems(this);
        IZqDbConnection* connection = manager->Connection();
        // An empty result gives the column list.
        auto* columns = connection->SelectDataSet(
            QStringLiteral("select * from %1 where %2=0").arg(manager->TableName, manager->KeyField));
        columns->setParent(this);
        m_generator->SetDataSet(columns);
        m_generator->SetTableName(manager->TableName);
        m_generator->GetDataSetFields();
        m_generator->SetAllControl();
        if (m_formAction == faEdit) {
            m_generator->SetUpdateKind(ukModify);
            m_generator->SetDataSet(manager->DataSet());
            m_generator->ToControl();
            manager->KeyValue = manager->DataSet()->Value(manager->KeyField).toString();
        } else {
            m_generator->SetUpdateKind(ukInsert);
            manager->KeyValue = connection->GetDialect()->GetID(manager->KeyField, manager->TableName);
        }
        FormShow();
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e));
        return false;
    }
    // A number that no rule can issue would only fail at the save.
    if (m_formAction == faAdd && m_numbering && manager->NumberEdit()) {
        if (!m_numbering->RuleExists(manager->NumberFlag)) {
            Msg::Error(QStringLiteral("没有指定标识为“") + manager->NumberFlag +
                       QStringLiteral("”编号，不能添加〖") + windowTitle() + QStringLiteral("〗!"));
            return false;
        }
        ShowPreview();
    }
    return true;
}

void TEntityManagerForm::DoBeforGetSQL()
{
    if (OnBeforGetSQL)
        OnBeforGetSQL(m_generator);
}

void TEntityManagerForm::ShowPreview()
{
    TEntityManager* manager = m_entityManager;
    if (!manager || !manager->NumberEdit() || !m_numbering)
        return;
    try {
        // The number the save is expected to take; the save shows the one it took.
        manager->NumberEdit()->setText(m_numbering->PreviewNumber(manager->NumberFlag));
    } catch (const TDbError&) {
        manager->NumberEdit()->clear();
    }
}

QString TEntityManagerForm::DuplicateValue() const
{
    TEntityManager* manager = m_entityManager;
    if (!manager->SameParamValue.isEmpty())
        return manager->SameParamValue;
    // Without a value from the dialog the check looks at what was typed into the column.
    const TSQLColumnItem* column = m_generator->ColumnByName(manager->SameField);
    return column ? column->Value().trimmed() : QString();
}

bool TEntityManagerForm::Submit(const FollowUp& followUp)
{
    TEntityManager* manager = m_entityManager;
    if (!manager || !m_generator->CheckValue())
        return false;
    const bool adding = m_formAction == faAdd;
    const bool numbering = adding && m_numbering && manager->NumberEdit();
    const auto gather = [&] {
        // The hook may change the controls; it runs before the save begins, and what it wrote
        // is read again.
        DoBeforGetSQL();
        m_generator->ValuesRead = false;
        TEntityRecord record = GatheredRecord(
            TEntityKind::Manager, manager->Caption(), m_generator->RecordValues(), adding,
            adding ? QVariant(manager->KeyValue) : manager->DataSet()->Value(manager->KeyField));
        record.sameValue = DuplicateValue();
        record.issueNumber = numbering;
        record.numberColumn = m_generator->Columns().NameBoundTo(manager->NumberEdit());
        PrepareSave(record);
        if (followUp)
            record.followUps << followUp;
        return record;
    };
    return SaveGathered(gather, numbering ? manager->NumberEdit() : nullptr, [&] {
        if (numbering)
            ShowPreview();
    });
}

void TEntityManagerForm::CloseForm()
{
    if (m_entityManager && m_entityManager->KeyValue.isEmpty())
        m_entityManager->KeyValue = QStringLiteral("0");
    reject();
}
