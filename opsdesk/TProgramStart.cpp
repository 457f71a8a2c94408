#include "TProgramStart.h"

#include "MessageSeam.h"
#include "TBackupFile.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDeploySettings.h"
#include "TIniFile.h"
#include "TPluginManager.h"
#include "TRememberedLogin.h"
#include "TStoredConnection.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqSoft.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcStart, "opsdesk.start")

TProgramStart::TProgramStart(QObject* owner) : QObject(owner) {}

TProgramStart::~TProgramStart()
{
    delete m_main;
    if (m_czy) {
        m_czy->FreeFlashForm();
        if (CurCzy == m_czy)
            CurCzy = nullptr;
        delete m_czy;
    }
    if (m_db) {
        if (CurDBAction == m_db)
            CurDBAction = nullptr;
        delete m_db;
    }
}

void TProgramStart::ProtectSecrets()
{
    // Stored secrets are enciphered under a key string of this installation, not the
    // empty one every installation shares.
    if (!TDeploySettings::EnsureCipherKey())
        qCWarning(lcStart) << "no cipher key could be stored in" << TDeploySettings::FileName();
    // The shipped copies were not made owner-only; later writes keep what is set here.
    for (const QString& file : {TStoredConnection::IniFile(), TRememberedLogin::FileName()}) {
        if (QFile::exists(file))
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
}

bool TProgramStart::Start()
{
    try {
        // Parts of the system open files through ".\": they rely on the program folder.
        QDir::setCurrent(TUtils::AppPath());
        ProtectSecrets();
        // A file restore cut short by the end of the program is finished or undone first.
        TBackupFile::RecoverInterruptedRestore();
        m_czy = new TZqCzy(this);
        CurCzy = m_czy;
        m_db = new TDBAction(this);
        CurDBAction = m_db;

        if (!CurDBAction->TestConnect()) {
            qCInfo(lcStart) << "no database connection; the program ends";
            return false;
        }

        // The login dialog wears the skin last chosen on this machine.
        m_loginSkin = new TSkinData(this);
        m_loginSkin->LoadFromCollection(
            TIniFile(TUtils::MainIni())
                .ReadString(QStringLiteral("SKIN"), QStringLiteral("INDEX"), QStringLiteral("1"))
                .toInt());
        m_loginSkin->SetActive(true);
        if (!CurCzy->Login(true)) {
            CurCzy->FreeFlashForm();
            qCInfo(lcStart) << "login not completed; the program ends";
            return false;
        }

        m_main = new TfrmMain;
        try {
            m_main->Soft()->InitSoftImformation();
        } catch (const std::exception& e) {
            qCWarning(lcStart) << "software information not read:" << e.what();
        }
        m_main->setWindowTitle(m_main->Soft()->SoftName());
        CurCzy->DwomLoadMyIme();
        CurCzy->FreeFlashForm();
        m_main->ShowAtLastSize();
        return true;
    } catch (const TDbError& e) {
        qCWarning(lcStart) << "start-up failed:" << e.Message() << e.DriverText();
        Msg::Error(e.ShownText(), QStringLiteral("启动"));
    } catch (const std::exception& e) {
        qCWarning(lcStart) << "start-up failed:" << e.what();
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("启动"));
    }
    if (m_czy)
        m_czy->FreeFlashForm();
    delete m_main;
    return false;
}

int TProgramStart::Run()
{
    if (!Start())
        return 0;
    const int code = QApplication::exec();
    // The process ends after this start and takes the plug-in libraries with it.
    if (m_main)
        m_main->PluginManager()->KeepLibrariesMapped();
    return code;
}
