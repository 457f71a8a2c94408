#include "TEntityManagerForm.h"

#include "ControlHelpers.h"
#include "DataSet.h"
#include "EntitySave.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"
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
    TZqADOConnection* connection = manager->Connection()->GetConnection();
    const auto prepare = [&] {
        // Checked under the transaction's write lock, before a number is drawn, so that a refused
        // save uses no number and two saves of one value cannot both pass.
        if (!manager->SameField.isEmpty()) {
            const QString value = DuplicateValue();
            bool check = adding;
            if (m_formAction == faEdit)
                check = manager->DataSet()->Value(manager->SameField).toString().trimmed() != value;
            if (check)
                TEntityStore::RefuseDuplicate(connection, manager->TableName, manager->SameField, value);
        }
        if (adding) {
            if (TSQLColumnItem* key = m_generator->ColumnByName(manager->KeyField))
                key->SetValue(manager->KeyValue);
        }
        if (numbering) {
            manager->NumberEdit()->setText(m_numbering->IssueNumber(manager->NumberFlag));
        }
        if (m_formAction == faEdit)
            m_generator->SetConditionExp(manager->KeyField + QStringLiteral("=?"),
                                         {manager->DataSet()->Value(manager->KeyField)});
        DoBeforGetSQL();
        // What the number and the before-statement hook wrote into controls is read again.
        m_generator->ValuesRead = false;
        m_generator->GetValue();
        if (adding) {
            if (TSQLColumnItem* key = m_generator->ColumnByName(manager->KeyField))
                key->SetValue(manager->KeyValue);
        }
    };
    if (SaveRecord(
            connection, prepare, [this] { return m_generator->GetSQL(); },
            [&] { return DoFollowUpWrites() && (!followUp || followUp()); }))
        return true;
    if (numbering)
        ShowPreview();
    return false;
}

void TEntityManagerForm::CloseForm()
{
    if (m_entityManager && m_entityManager->KeyValue.isEmpty())
        m_entityManager->KeyValue = QStringLiteral("0");
    reject();
}
