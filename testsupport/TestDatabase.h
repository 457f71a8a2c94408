#pragma once

#include "TestProgramFolder.h"

#include <QString>

class TDBAction;

// A program folder with a fresh embedded database made from the shipped schema, opened
// as CurDBAction. The database is copied from a template built once per test program.
class TestDatabase : public TestProgramFolder
{
public:
    TestDatabase();
    ~TestDatabase();

    TDBAction& Db() { return *m_db; }
    // The database file, absolute.
    QString DatabaseFile() const;
    // The connection string of this folder's database, relative to the program folder.
    static QString ConnectionString();

private:
    TDBAction* m_db = nullptr;
};
