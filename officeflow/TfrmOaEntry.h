#pragma once

#include "TEntityManagerForm.h"
#include "officeflow_export.h"

class QLineEdit;
class TZqOaApp;

// The base of the information-entry dialogs: the hidden key shows the entity manager's key and
// a new entry's sender is the current employee.
class OFFICEFLOW_EXPORT TfrmOaEntry : public TEntityManagerForm
{
    Q_OBJECT
public:
    // `app` answers who the current employee is; the dialog owns it.
    TfrmOaEntry(const QString& keyField, TZqOaApp* app, QWidget* parent = nullptr);
    ~TfrmOaEntry() override;

protected:
    TZqOaApp* App() const { return m_app; }
    void FormShow() override;
    // The entry's own preparation after the key and sender are shown.
    virtual void EntryShow() {}

private:
    TZqOaApp* m_app;
    QLineEdit* m_key;
    QLineEdit* m_sender;
};
