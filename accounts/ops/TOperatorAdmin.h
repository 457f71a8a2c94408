#pragma once

#include "accountsops_export.h"

#include <QList>
#include <QString>

#include <functional>

// What an operator or role dialog hands over for saving.
struct TOperatorRecord
{
    int Sn_Czy = 0; // 0 when adding
    QString CzyName;
    QString Password; // as typed; both empty in edit mode keep the stored password
    QString Confirm;
    int CzyClass = -1; // role number; -1 when no role was chosen
    QString ImeName;
    bool ImeFlag = false;
    int MySkinId = 3;
    QList<int> Rights; // SN_QX of the ticked rights
};

struct TRoleRecord
{
    int Role_Id = -1; // -1 when adding
    QString OldName;  // the name at opening, in edit mode
    QString RoleName;
    QString Remark;
    QList<int> Rights;
};

// Outcome of a save or delete: on refusal the message to show, its caption and the name of
// the control that gets the focus.
struct TAdminResult
{
    bool ok = true;
    QString message;
    QString caption;
    QString focus;
    qint64 key = 0; // the operator's or role's key after a save

    static TAdminResult Refused(const QString& message, const QString& caption, const QString& focus = {})
    {
        return {false, message, caption, focus, 0};
    }
};

// The writes behind the operator, role and password windows, apart from the widgets.
// Every change of operators or roles requires the administration right (role number 0),
// read again from the database inside the writing transaction, as are the checks against
// stored rows (names, the last administrator). Passwords are stored only as
// hashes of the one verifier. Rights and roles saved here take effect at the operator's
// next login.
class ACCOUNTSOPS_EXPORT TOperatorAdmin
{
public:
    TOperatorAdmin() = delete;

    // True when the logged-in operator holds the administration right now.
    static bool HoldsAdministration();
    // Administrators (role number 0) of the system flag.
    static int AdministratorCount();

    static TAdminResult SaveOperator(const TOperatorRecord& record, bool add);
    static TAdminResult DeleteOperator(int snCzy);
    static TAdminResult SaveRole(const TRoleRecord& record, bool add);
    static TAdminResult DeleteRole(int roleId);

    // The logged-in operator changes his own password; the inputs are trimmed.
    // `approve` is asked once every check has passed; false leaves the password unchanged.
    static TAdminResult ChangePassword(int snCzy, const QString& oldPassword, const QString& newPassword,
                                       const QString& confirm, const std::function<bool()>& approve = {});

    // Rights ticked by a role (ZQS_APP_ROLE_RIGHT) and granted to an operator (ZQ_SYS_CZYQXMX).
    static QList<int> RoleRights(int roleId);
    static QList<int> OperatorRights(int snCzy);

    static QString NoRightText();
};
