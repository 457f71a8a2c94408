#pragma once

#include "TZqForm.h"
#include "accounts_export.h"

class QLineEdit;

// The logged-in operator changes his own password: the old one is checked through the one
// verifier, the new one typed twice is stored as its hash.
class ACCOUNTS_EXPORT TfrmCzyPwGl : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmCzyPwGl(int snCzy, QWidget* parent = nullptr);

private:
    void OnSave();

    int m_sn;
    QLineEdit* m_name;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};

// Shows the password dialog for the operator with this serial number.
ACCOUNTS_EXPORT void RunChangePassWord(const QString& snCzy);
