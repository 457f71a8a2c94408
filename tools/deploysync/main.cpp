// Brings the program folder's copy of deploy/ up to date without losing what the program
// or the operator wrote there: the stored connection, the remembered login, the skin,
// search defaults and grid layouts survive a rebuild.
//
//   deploysync <deploy folder> <program folder>
//
// - schema files and images are replaced when they differ (they are ours);
// - grid-layout files (.fmt) are copied only when missing (the column-format dialog edits them);
//   an existing one only gains the money marks the shipped layout gives its columns;
// - INI files: a missing file is copied; in an existing one every shipped key is written,
//   except in the sections the program itself writes, whose existing keys are kept.

#include "TIniFile.h"
#include "TZqGridLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace {

// Sections the running program writes; their values belong to the installation.
const QSet<QString> kProgramWritten = {
    QStringLiteral("数据库连接"), QStringLiteral("DLOGIN"),   QStringLiteral("SKIN"),
    QStringLiteral("用户设置"),   QStringLiteral("默认查询"), QStringLiteral("权限区分"),
    QStringLiteral("headers"),
};

bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.size() == fb.size() && fa.readAll() == fb.readAll();
}

bool copyReplacing(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target) && sameBytes(source, target))
        return true;
    QFile::remove(target);
    return QFile::copy(source, target);
}

bool mergeIni(const QString& source, const QString& target)
{
    const TIniFile shipped(source);
    TIniFile installed(target);
    if (!installed.IsReadable())
        return false;
    installed.SetAutoSave(false);
    for (const QString& section : shipped.ReadSections()) {
        const bool keepExisting = kProgramWritten.contains(section);
        for (const auto& [key, value] : shipped.ReadSectionValues(section)) {
            if (keepExisting && installed.ValueExists(section, key))
                continue;
            if (installed.ValueExists(section, key) && installed.ReadString(section, key) == value)
                continue;
            installed.WriteString(section, key, value);
        }
    }
    return installed.UpdateFile();
}

// Marks the installed layout's columns that the shipped layout shows as money; the rest of the
// installed layout (order, titles, widths) stays as the operator left it.
bool mergeLayout(const QString& source, const QString& target)
{
    const auto shipped = TZqGridLayout::Load(source);
    auto installed = TZqGridLayout::Load(target);
    if (!shipped || !installed)
        return true; // a layout that does not read is the program's to report, not ours
    bool changed = false;
    for (TGridColumn& column : *installed) {
        for (const TGridColumn& ours : *shipped) {
            if (ours.money && !column.money &&
                ours.fieldName.compare(column.fieldName, Qt::CaseInsensitive) == 0) {
                column.money = true;
                changed = true;
            }
        }
    }
    return !changed || TZqGridLayout::Save(target, *installed);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: deploysync <deploy folder> <program folder>\n");
        return 2;
    }
    const QDir from(QString::fromLocal8Bit(argv[1]));
    const QDir to(QString::fromLocal8Bit(argv[2]));
    int failures = 0;
    QDirIterator it(from.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = from.relativeFilePath(source);
        const QString target = to.filePath(relative);
        QDir().mkpath(QFileInfo(target).path());
        bool ok = true;
        const QString suffix = QFileInfo(source).suffix().toLower();
        if (!QFileInfo::exists(target))
            ok = QFile::copy(source, target);
        else if (suffix == QLatin1String("ini"))
            ok = mergeIni(source, target);
        else if (suffix == QLatin1String("fmt"))
            ok = mergeLayout(source, target);
        else
            ok = copyReplacing(source, target);
        if (!ok) {
            std::fprintf(stderr, "deploysync: cannot update %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
