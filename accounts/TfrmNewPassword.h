#pragma once

#include "TZqForm.h"
#include "accounts_export.h"

class QLineEdit;
class TZqCzy;

// Asked after a login with the password the installation gave: the operator types a password
// of his own twice, not the installed one, and it is stored before the main window opens.
class ACCOUNTS_EXPORT TfrmNewPassword : public TZqForm
{
    Q_OBJECT
public:
    TfrmNewPassword(TZqCzy* czy, QWidget* parent = nullptr);

    // The password stored, after the dialog was accepted.
    QString NewPassword() const { return m_stored; }

private slots:
    void OnOk();

private:
    QString Refusal(const QString& password, const QString& again) const;

    TZqCzy* m_czy;
    QLineEdit* m_new;
    QLineEdit* m_again;
    QString m_stored;
};
