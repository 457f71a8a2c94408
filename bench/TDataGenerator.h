#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TZqADOConnection;

// Fills a database that already has the shipped schema with a large, believable register: subscribers
// in every state, category and area, their registration, maintenance and change fees with fee items,
// invoices and daily settlements, construction orders with their notes, and the change records.
// Keys follow the dates, as a system in use draws them, and the key counters are left at the largest
// key of each table, so the program adds rows after them. The same seed and reference date give the
// same database.
class TDataGenerator
{
public:
    struct Options
    {
        int subscribers = 200000;
        int years = 3; // years of maintenance fees before the reference date
        quint64 seed = 1;
        QDate today; // reference date; invalid means the current date
        std::function<void(const QString&)> progress;
    };

    struct Counts
    {
        qint64 subscribers = 0;
        qint64 areas = 0;
        qint64 feeRecords = 0;
        qint64 feeItems = 0;
        qint64 invoices = 0;
        qint64 settlements = 0;
        qint64 orders = 0;
        qint64 orderNotes = 0;
        qint64 changes = 0;
    };

    TDataGenerator(TZqADOConnection& db, const Options& options);
    ~TDataGenerator();

    // Writes everything; raises TDbError when a statement fails.
    Counts Run();

    // The subscriber number of the n-th subscriber (counted from 1), as the bench searches it.
    static QString SubscriberNo(qint64 n);
    // Tables whose key counters Run keeps at their largest key, as "table.key".
    static QStringList CountedKeys();
    // Removes a database file with what the program keeps beside it: journal, shared memory, the
    // check lock and the record of a clean close.
    static void RemoveDatabase(const QString& file);

private:
    struct Impl;
    Impl* d;
};
