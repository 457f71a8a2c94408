#pragma once

#include "IZqDbConnection.h"
#include "datakitcore_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QObject;

// The rows a cached control changed in memory, as values: the deleted keys, the changed rows
// with their key as it was read, the new rows.
struct TCachedRows
{
    struct Change
    {
        SqlParams values; // in the order of `columns`
        bool inserted = false;
        QVariant originalKey; // the row's key as read; for a changed row
    };

    QString table;
    QString keyField;
    QStringList columns;
    QVariantList deletedKeys;
    QList<Change> changes;

    bool IsEmpty() const { return deletedKeys.isEmpty() && changes.isEmpty(); }
};

// Writes the rows a cached control changed in memory: the deleted keys, the changed rows over
// their key as it was read, the new rows; all in one transaction of the program's connection
// (a part of the caller's). The table, key and column names are checked as plain names.
class DATAKITCORE_EXPORT TCachedRowsStore
{
public:
    TCachedRowsStore() = delete;

    // Database errors raise TDbError and write nothing. `afterCommit` runs, in the context of
    // `context`, once the outermost transaction has committed (never after a rollback).
    static void Apply(const TCachedRows& rows, QObject* context = nullptr,
                      std::function<void()> afterCommit = {});
};
