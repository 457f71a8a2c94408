#pragma once

#include "MessageSeam.h"

#include <QString>
#include <QTemporaryDir>

// A throw-away program folder for one test: a copy of the shipped deploy/ files, the
// program root pointed at it, a recording message seam and an empty deployment-settings
// file of its own. Everything is restored when it goes out of scope.
class TestProgramFolder
{
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    QString Path() const; // ends in '/'
    QString FilePath(const QString& relative) const;
    // Writes a key of the [Deployment] section of this folder's settings file.
    void SetDeploySetting(const QString& key, const QString& value);
    // Writes a file below the folder (creating its folders) and returns its path.
    QString WriteFile(const QString& relative, const QByteArray& bytes) const;

    RecordingMessageSeam& Messages() { return m_messages; }

    static QString DeploySourceDir();

private:
    QTemporaryDir m_dir;
    RecordingMessageSeam m_messages;
    QByteArray m_oldSettingsEnv;
};
