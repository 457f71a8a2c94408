#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

// The main function of a helper program that stands for another workstation in a test: it opens
// the database file named by its first argument as CurDBAction (schema left as it is), runs
// `work` with the arguments and standard output, and exits 0, or 1 after a database error or a
// message shown (written to standard error), or 2 without `argCount` arguments.
int RunTestWorkstation(int argc, char* argv[], int argCount,
                       const std::function<void(const QStringList& args, QTextStream& out)>& work);
