#pragma once

#include "accounts_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class DataSet;
class TCzyWindows;

// Exports of the outside libraries called by name. The first argument is the program's main
// window (null when there is none); the result is the export's own.
using TFormDllFunc = int (*)(QWidget* mainWindow, QWidget* form);
using TPrnDllFunc = int (*)(QWidget* mainWindow, QWidget* form, DataSet* data, const QString* title);

// One right granted to the operator: its code (upper case), operation value (1 = allowed)
// and level.
struct TQxItem
{
    QString Qx_Flag;
    qint16 QxCz = 0;
    qint16 QxJb = 0;
};

// The logged-in operator.
struct TRdCZY
{
    int Sn_Czy = 0;
    QString CzyName;     // at most 50 characters
    QString CzyPassword; // the verifier stored for the operator at login; never shown
    QString ImeName;     // at most 30 characters
    int ImeFlag = 0;
    int CzyClass = -1; // role number; 0 is the administrator; -1 before any login
    QString ZtName;    // account-set name, kept for the framework
    QList<TQxItem> Qx;
};

// The installation's software record with the operator.
struct TRdZQXT
{
    QString SoftName;    // at most 50 characters
    QString SoftFlag;    // at most 20; scopes operators, roles and rights
    QString NowUserFlag; // at most 20; "ZQ" when the table holds none
    TRdCZY Czy;
};

// The current operator: runs the login, holds the operator with his rights, answers the
// rights queries and writes the operator log. Its one instance is CurCzy, made by the
// program before the login. A failed login leaves the operator and rights as they were.
class ACCOUNTS_EXPORT TZqCzy : public QObject
{
    Q_OBJECT
public:
    // Operator log size above which the operator is offered the log viewer.
    static constexpr int kLogLimit = 30000;
    // The level reported for the administrator, who holds every right.
    static constexpr qint16 kTopLevel = 4;

    explicit TZqCzy(QObject* owner = nullptr);
    ~TZqCzy() override;

    const TRdZQXT& RdZqxt() const { return m_rd; }
    const TRdCZY& RdCzy() const { return m_rd.Czy; }
    // The program folder, ending in '/'.
    QString AppPath() const { return m_appPath; }

    QString SoftName() const { return m_rd.SoftName; }
    QString SoftFlag() const { return m_rd.SoftFlag; }
    QString NowUserFlag() const { return m_rd.NowUserFlag; }
    int Sn_Czy() const { return m_rd.Czy.Sn_Czy; }
    QString CzyName() const { return m_rd.Czy.CzyName; }
    int CzyClass() const { return m_rd.Czy.CzyClass; }
    QString ImeName() const { return m_rd.Czy.ImeName; }
    int ImeFlag() const { return m_rd.Czy.ImeFlag; }
    QString ZtName() const { return m_rd.Czy.ZtName; }
    void SetZtName(const QString& name) { m_rd.Czy.ZtName = name.left(50); }
    bool LoggedIn() const { return m_loggedIn; }
    bool IsAdministrator() const { return m_loggedIn && m_rd.Czy.CzyClass == 0; }

    // Runs the login dialog; true only after a successful login. With showSplash the
    // splash window stays up after it until FreeFlashForm.
    bool Login(bool showSplash);
    // Checks the name and the password as typed against the operators of the system flag
    // and, on success, makes that operator current with his rights. Every refusal shows
    // its message and changes nothing.
    bool Login(const QString& name, const QString& password);

    // True when the password as typed opens the named operator of the system flag; shows
    // nothing and changes nothing (the login box prefills only such a password).
    bool PasswordOpens(const QString& name, const QString& password);
    // True when the password is the one the installation gave its administrator.
    static bool IsInstalledPassword(const QString& password);
    // Asks the logged-in operator for a new password in place of the installed one and
    // stores it; the new password, or empty when the operator gave none.
    virtual QString RequireNewPassword(QWidget* parent);
    // Puts back the operator who was current before a login that was not completed.
    void RestoreOperator(const TRdCZY& czy, bool loggedIn);
    // Replaces the logged-in operator's password by a hash of `password`; false when the
    // stored password changed meanwhile or the write failed.
    bool SetOwnPassword(const QString& password);

    // Reads the software record (first row of Zq_Sys_SoftAbout) and gives the installed
    // administrator his password when it is not set yet. Database errors pass to the caller.
    void InitZqxt(const QString& unused = QString());
    void InitZqxt_Server() { InitZqxt(); }

    void ShowFlashForm();
    void FreeFlashForm();
    QWidget* FlashForm() const { return m_flash; }

    // Operation right and level of a right code in any letter case; -1 when the operator
    // does not hold it. The administrator holds every right (1 and kTopLevel).
    qint16 GetQxCz(const QString& code) const;
    qint16 GetQxJb(const QString& code) const;
    // True when the operator may use the right; otherwise tells him so and gives false.
    bool CheckRight(const QString& code);

    // Writes one operator-log row for the current operator.
    void InsertLogData(const QString& text);
    // When the operator log holds more than kLogLimit rows, offers to open the log viewer.
    void CheckLogRedord();
    // Opens the operator-log viewer.
    virtual void GetLogData();

    // The operator, role and rights-catalogue editors; each opens only for an operator
    // holding the administration right.
    void CzyManager();
    void RoleManager();
    void QxManager();
    // The logged-in operator changes his own password.
    void ChangePassWord();

    // The operator's skin number (0 when none is stored); database errors pass to the caller.
    int GetMySkinId();
    void SetMySkinId(const QString& number);
    // Keeps the operator's input method in Config/App.ini. Linux has no input method to
    // switch here; the setting is kept for the operator's next machine.
    void DwomLoadMyIme();

    // Outside libraries, each loaded for the one call (from the program folder, else the
    // system's library path) and unloaded after it; -1 when the library or export is missing.
    // The printout of `sheetout` (export EXECSHEETOUT, a TPrnDllFunc); 0 for an empty data set.
    int RunPrnDll(QWidget* form, DataSet* data, const QString& title);
    // `facetlab`, export EXECFACETLAB (a TFormDllFunc).
    int RunFacetlabDll(QWidget* form);
    // Any library and export of the TFormDllFunc kind.
    int RunDll(QWidget* form, const QString& library, const QString& exportName);

    void ShowAbout() {}

    // The password filled into the login box when none is remembered (a deployment setting).
    static QString DefaultLoginPassword();
    // The access code that opens the rights catalogue and the navigation-item editor (a
    // deployment setting).
    static QString AccessCode();
    // The installed administrator's password column before the program has set it.
    static QString UnsetPasswordMark();

private:
    void SetInstalledPasswords();
    const TQxItem* FindRight(const QString& code) const;

    TRdZQXT m_rd;
    QString m_appPath;
    bool m_loggedIn = false;
    TCzyWindows& m_windows;
    QPointer<QWidget> m_flash;
};

// The program's current operator; null until the program makes it.
ACCOUNTS_EXPORT extern TZqCzy* CurCzy;

// Name of the logged-in operator, empty before the program has one (clerk fields, the lock).
ACCOUNTS_EXPORT QString CurrentOperatorName();

// Soft flag of the current operator's system, empty before the program has an operator.
ACCOUNTS_EXPORT QString CurrentSoftFlag();

// Names of the operators of the current system, by name; offered where a field names an operator.
ACCOUNTS_EXPORT QStringList OperatorNames();
