// Another copy of the program on a database file: opens it as the program does and prints the
// schema steps the file holds then. The windows shown while it waits are printed instead.
// Usage: schemaworker <database file> <program folder> open|upgrade
//   open     the opening leaves the schema as it finds it; then the folder's files are applied
//   upgrade  the opening applies the folder's files itself
#include "TDBAction.h"
#include "TDbPrompts.h"
#include "TSchemaRunner.h"
#include "TUtils.h"
#include "TestWorkstation.h"

#include <QThread>

#include <cstdio>

namespace {

class PrintedWait : public IDbCheckWait
{
public:
    explicit PrintedWait(const QString& text) { SetText(text); }
    bool Pause(int ms, int) override
    {
        QThread::msleep(ms);
        return true;
    }
    void SetText(const QString& text) override
    {
        std::printf("shown: %s\n", text.section(u'\n', 0, 0).toUtf8().constData());
        std::fflush(stdout);
    }
};

class PrintedPrompts : public TDbPrompts
{
public:
    std::unique_ptr<IDbCheckWait> CheckWait(const QString& text) override
    {
        return std::make_unique<PrintedWait>(text);
    }
    std::unique_ptr<IDbCheckWait> UpgradeWait(const QString& text) override
    {
        return std::make_unique<PrintedWait>(text);
    }
    std::unique_ptr<IDbCheckWait> OtherCopyWait(const QString& text) override
    {
        return std::make_unique<PrintedWait>(text);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    PrintedPrompts prompts;
    TDbPrompts::Install(&prompts);
    return RunTestWorkstation(argc, argv, 4, [](const QStringList& args, QTextStream& out) {
        TUtils::SetProgramRoot(args.at(2));
        if (args.at(3) == QStringLiteral("upgrade")) {
            CurDBAction->Close();
            CurDBAction->SetApplySchemaOnOpen(true);
            CurDBAction->Open();
        } else {
            out << "applied " << TSchemaRunner::Apply(*CurDBAction) << '\n';
        }
        QStringList steps;
        for (int version : TSchemaRunner::AppliedVersions(*CurDBAction))
            steps << QString::number(version);
        out << "steps " << steps.join(u',') << '\n';
    });
}
