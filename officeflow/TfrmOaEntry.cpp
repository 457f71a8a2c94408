#include "TfrmOaEntry.h"

#include "FormWidgets.h"
#include "TZqOaApp.h"

TfrmOaEntry::TfrmOaEntry(const QString& keyField, TZqOaApp* app, QWidget* parent)
    : TEntityManagerForm(parent), m_app(app)
{
    m_app->setParent(this);
    m_key = HiddenEdit(this, keyField + QStringLiteral("W"), QStringLiteral("0"));
    m_sender = HiddenEdit(this, QStringLiteral("SendJbr_IdW"));
}

TfrmOaEntry::~TfrmOaEntry() = default;

void TfrmOaEntry::FormShow()
{
    m_key->setText(EntityManager()->KeyValue);
    if (FormAction() == faAdd)
        m_sender->setText(m_app->GetCurEmployeeId());
    EntryShow();
}
