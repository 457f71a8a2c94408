#pragma once

#include "TZqForm.h"
#include "accounts_export.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZqCzy;

// The login dialog: operator name (typed or picked from the operators), password, the box
// that remembers the password on this machine, "确定" and "取消". It ends accepted only
// after a successful login of its operator object.
class ACCOUNTS_EXPORT TfrmLogin : public TZqForm
{
    Q_OBJECT
public:
    TfrmLogin(TZqCzy* czy, bool showSplash, QWidget* parent = nullptr);

    // Fills the dialog before it runs: skin number, software record, operator list and the
    // remembered login. Database errors pass to the caller.
    void Prepare();
    bool Succeeded() const { return m_succeeded; }
    // The skin number of the machine (Config/SYS_ZQ.ini, "SKIN"/"INDEX").
    int SkinIndex() const { return m_skinIndex; }

public slots:
    void OnLogin();
    void OnCancel();

private:
    void LoginNow();

    TZqCzy* m_czy;
    bool m_showSplash;
    bool m_succeeded = false;
    int m_skinIndex = 1;
    QString m_prefilledFor; // the operator the filled-in password opens
    QComboBox* m_name;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    QLabel* m_state;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
