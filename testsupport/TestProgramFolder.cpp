/*
 * Builds and tears down a throw-away program folder for one test. The constructor copies the
 * deploy tree into a temporary directory, points the settings-file variable and the program root
 * at it, installs the folder's recording message seam and clears recorded configuration problems.
 * The destructor undoes the seam, the root and the variable.
 */
#include "TestProgramFolder.h"

#include "TConfigProblems.h"
#include "TIniFile.h"
#include "TUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

void copyTree(const QString& from, const QString& to)
{
    // Hidden files are included and subfolders are walked.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // `to` must end in '/', as Path() returns it.
        const QString target = to + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
        // Copies are made readable and writable by their owner, so tests can change shipped files.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                     QFile::WriteUser);
    }
}

} // namespace

TestProgramFolder::TestProgramFolder()
{
    copyTree(DeploySourceDir(), Path());
    // The old value is kept so the destructor can restore it.
    m_oldSettingsEnv = qgetenv("OPSDESK_SETTINGS_FILE");
    qputenv("OPSDESK_SETTINGS_FILE",
            QFile::encodeName(m_dir.path() + QStringLiteral("/.settings/settings.ini")));
    TUtils::SetProgramRoot(m_dir.path());
    Msg::Install(&m_messages);
    TConfigProblems::Clear();
}

TestProgramFolder::~TestProgramFolder()
{
    // Undone in reverse order of the constructor.
    Msg::Install(nullptr);
    TUtils::SetProgramRoot(QString());
    qputenv("OPSDESK_SETTINGS_FILE", m_oldSettingsEnv);
}

QString TestProgramFolder::Path() const
{
    return m_dir.path() + u'/';
}

QString TestProgramFolder::FilePath(const QString& relative) const
{
    return Path() + relative;
}

void TestProgramFolder::SetDeploySetting(const QString& key, const QString& value)
{
    const QString file = m_dir.path() + QStringLiteral("/.settings/settings.ini");
    QDir().mkpath(QFileInfo(file).path());
    TIniFile(file).WriteString(QStringLiteral("Deployment"), key, value);
}

QString TestProgramFolder::WriteFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = FilePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString TestProgramFolder::DeploySourceDir()
{
    return QStringLiteral(OPSDESK_DEPLOY_DIR "/");
}
