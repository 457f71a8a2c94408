/*
 * Fixes a new entry's SendJbr_Id to the current employee before the subclass's EntryShow runs, and
 * makes the dialog the app object's parent.
 */
#include "TfrmOaEntry.h"

#include "TSQLGenerator.h"
#include "TZqOaApp.h"

TfrmOaEntry::TfrmOaEntry(TZqOaApp* app, QWidget* parent) : TEntityManagerForm(parent), m_app(app)
{
    m_app->setParent(this);
}

TfrmOaEntry::~TfrmOaEntry() = default;

void TfrmOaEntry::FormShow()
{
    if (FormAction() == faAdd)
        SQLGenerator()->Columns().SetFixedValue(QStringLiteral("SendJbr_Id"), m_app->GetCurEmployeeId());
    EntryShow();
}
