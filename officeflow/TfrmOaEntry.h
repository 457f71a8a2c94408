#pragma once

#include "TEntityManagerForm.h"
#include "officeflow_export.h"

class TZqOaApp;

// The base of the information-entry dialogs: a new entry's sender is the current employee.
class OFFICEFLOW_EXPORT TfrmOaEntry : public TEntityManagerForm
{
    Q_OBJECT
public:
    // `app` answers who the current employee is; the dialog owns it.
    explicit TfrmOaEntry(TZqOaApp* app, QWidget* parent = nullptr);
    ~TfrmOaEntry() override;

protected:
    TZqOaApp* App() const { return m_app; }
    void FormShow() override;
    // The entry's own preparation after the key and sender are shown.
    virtual void EntryShow() {}

private:
    TZqOaApp* m_app;
};
