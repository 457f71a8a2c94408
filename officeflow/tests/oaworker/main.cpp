// One handler's workstation: acts on each task of a range once told to start, on a
// connection of its own, and prints the tasks whose step it completed.
// Usage: oaworker <database file> <employee id> <first task> <last task>
#include "TZqOaWrokFlow.h"
#include "TestWorkstation.h"

int main(int argc, char* argv[])
{
    return RunTestWorkstation(argc, argv, 5, [](const QStringList& args, QTextStream& out) {
        TZqOaWrokFlow workflow;
        // Both workstations start together: ready, then wait for the word.
        out << "ready" << Qt::endl;
        QTextStream(stdin).readLine();
        const int handler = args.at(2).toInt();
        for (int task = args.at(3).toInt(), last = args.at(4).toInt(); task <= last; ++task) {
            if (workflow.CheckICanDoThisAction(task, handler) &&
                workflow.DoMySelfAction(task, handler, args.at(2)))
                out << task << Qt::endl;
            workflow.GotoNextAction(task);
        }
    });
}
