/*
 * Collects one message per configuration file that could not be read or was found damaged, keyed
 * by absolute path. They are held in a process-wide instance created on first use and never
 * deleted. Report logs the problem, stores the sentence built by Describe, then emits Reported.
 * NotedFor and All read the stored lists, which stay parallel by index.
 */
#include "TConfigProblems.h"

#include "TUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcConfig, "opsdesk.config")

namespace {

// Files of the program folder by the name a clerk sees there.
QString shownName(const QString& file)
{
    // A file under the program folder is named by its relative path, any other by its absolute
    // one.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QString root = QDir(TUtils::AppPath()).absolutePath() + u'/';
    return absolute.startsWith(root) ? absolute.mid(root.size()) : absolute;
}

} // namespace

TConfigProblems* TConfigProblems::Instance()
{
    static TConfigProblems* instance = new TConfigProblems;
    return instance;
}

void TConfigProblems::Report(const QString& file, bool damaged, const QString& detail)
{
    TConfigProblems* self = Instance();
    const QString key = QFileInfo(file).absoluteFilePath();
    // Later reports for the same file, whatever their wording, are dropped.
    if (self->m_files.contains(key))
        return;
    qCWarning(lcConfig) << (damaged ? "damaged:" : "unreadable:") << key << detail;
    const QString text = Describe(file, damaged, detail);
    // Stored before the signal, so a slot calling All or NotedFor already sees the new sentence.
    self->m_files << key;
    self->m_texts << text;
    emit self->Reported(text);
}

QString TConfigProblems::Describe(const QString& file, bool damaged, const QString& detail)
{
    if (!damaged)
        return QStringLiteral("配置文件 %1 无法读取，按默认设置使用").arg(shownName(file));
    if (detail.isEmpty())
        return QStringLiteral("配置文件 %1 已损坏，按默认设置使用").arg(shownName(file));
    return QStringLiteral("配置文件 %1 已损坏（%2），损坏处的设置按默认使用").arg(shownName(file), detail);
}

QString TConfigProblems::NotedFor(const QString& file)
{
    const TConfigProblems* self = Instance();
    const qsizetype at = self->m_files.indexOf(QFileInfo(file).absoluteFilePath());
    return at < 0 ? QString() : self->m_texts.at(at);
}

QStringList TConfigProblems::All()
{
    return Instance()->m_texts;
}

void TConfigProblems::Clear()
{
    Instance()->m_files.clear();
    Instance()->m_texts.clear();
}
