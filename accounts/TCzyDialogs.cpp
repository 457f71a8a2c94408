#include "TCzyWindows.h"

#include "MessageSeam.h"
#include "TDbError.h"
#include "TfrmCzyMain.h"
#include "TfrmCzyPwGl.h"
#include "TfrmCzyQxMain.h"
#include "TfrmFlash.h"
#include "TfrmLogin.h"
#include "TfrmNewPassword.h"
#include "TfrmRoleMain.h"
#include "TfrmSoftLog.h"

#include <QDialog>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcCzyDialogs, "opsdesk.accounts")

namespace {

class TCzyDialogs final : public TCzyWindows
{
public:
    bool Login(TZqCzy& czy, bool showSplash) override
    {
        TfrmLogin dialog(&czy, showSplash);
        try {
            dialog.Prepare();
        } catch (const TDbError& e) {
            qCWarning(lcCzyDialogs) << "login dialog:" << e.Message() << e.DriverText();
            Msg::Error(e.ShownText(), QStringLiteral("登录"));
            return false;
        } catch (const std::exception& e) {
            Msg::Error(QString::fromLocal8Bit(e.what()), QStringLiteral("登录"));
            return false;
        }
        const int result = Msg::Exec(&dialog);
        return result == QDialog::Accepted && dialog.Succeeded();
    }

    QString NewPassword(TZqCzy& czy, QWidget* parent) override
    {
        TfrmNewPassword dialog(&czy, parent);
        if (Msg::Exec(&dialog) != QDialog::Accepted)
            return QString();
        return dialog.NewPassword();
    }

    QWidget* ShowSplash() override
    {
        auto* splash = new TfrmFlash();
        splash->show();
        splash->repaint();
        return splash;
    }

    void LogViewer() override { RunGetLogData(); }
    void OperatorManager() override { RunCzyManager(); }
    void RoleManager() override { RunRoleManager(); }
    void RightsCatalogue() override { RunQxManager(); }
    void ChangePassword(const QString& snCzy) override { RunChangePassWord(snCzy); }
};

} // namespace

TCzyWindows& CzyDialogs()
{
    static TCzyDialogs dialogs;
    return dialogs;
}
