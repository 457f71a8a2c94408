#pragma once

#include "sqlgatedialogs_export.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QPushButton;
class TZqADOConnection;

// The database dialog: the embedded database file (chosen or created) or a SQL Server
// (server, login, password, database). OK tests a connection and, when it opens, stores
// the enciphered string in Config/App.ini.
class SQLGATEDIALOGS_EXPORT TfrmUdl : public QDialog
{
    Q_OBJECT
public:
    // `reason` says why the stored connection did not open (shown above the choices).
    explicit TfrmUdl(QWidget* parent = nullptr, const QString& reason = QString());
    ~TfrmUdl() override;

    // True once a tested connection has been stored.
    bool Result() const { return m_result; }

    // The server name as stored: "(local)" becomes this computer's name.
    static QString StoredServerName(const QString& typed);
    // Fills the server list, or tells that none can be had here; false in that case.
    bool LoadServerList();

private slots:
    void OkClicked();
    void CancelClicked();
    void ChooseFile();
    void CreateFile();
    void ServerMenu();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool TestConnection(const QString& text);
    void UpdateMode();
    QString EmbeddedPathForStorage() const;

    QRadioButton* m_embedded;
    QRadioButton* m_server;
    QLineEdit* m_file;
    QPushButton* m_chooseFile;
    QPushButton* m_createFile;
    QComboBox* cbServerName;
    QLineEdit* m_login;
    QLineEdit* m_password;
    QLineEdit* m_database;
    TZqADOConnection* ADOConn;
    bool m_result = false;
    QString m_testProblem;
};

// Shows the database dialog; true only when this showing ended with a tested and stored
// connection.
SQLGATEDIALOGS_EXPORT bool ShowUdl(const QString& reason = QString());
