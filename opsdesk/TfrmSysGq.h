#pragma once

#include <QDialog>

class QLabel;
class TBanner;
class QLineEdit;
class QPushButton;
class QTimer;

// The screen lock: a modal dialog that stays until the logged-in operator types his
// password again. Escape and the window's close button do not unlock it.
class TfrmSysGq : public QDialog
{
    Q_OBJECT
public:
    // Result when the operator chose "退出系统" instead of unlocking.
    static constexpr int ExitRequested = 2;

    enum Check { EmptyPassword, WrongPassword, Unlocked };
    // Compares the password as typed with the stored password of the operator's rows
    // through the one password verifier. Blanks only count as empty.
    static Check CheckPassword(const QString& operatorName, const QString& password);

    explicit TfrmSysGq(QWidget* parent = nullptr);
    ~TfrmSysGq() override;

public slots:
    void OnReenter();
    void OnExit();
    void reject() override;

private:
    TBanner* m_banner;
    QLineEdit* m_password;
    QPushButton* m_reenter;
    QPushButton* m_exit;
};
