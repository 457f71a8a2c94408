#pragma once

#include "TEntityStore.h"
#include "appentities_export.h"

#include <QString>

class DataSet;
class TZqADOConnection;

// One section of an entity-parameter file (sys/EntityParams.ini, Config/EntityParams.ini),
// named by a dialog's caption: the table, key column, delete question, numbering flag and
// duplicate column of the dialog.
struct APPENTITIES_EXPORT TEntityParams : TEntityConfig
{
    // Reads the caption's section; false after a message when it is missing or names no usable
    // table, key or duplicate column (the values read are kept all the same).
    bool Read(TEntityKind kind, const QString& caption);

    // Runs an entity call on a driver: reads its section, then adds (by `add`), edits or deletes
    // (select does nothing). The callers' result is the driver's key as a number, 1 when there is
    // none. Both action enums number add, edit, delete and select from 0.
    template <typename Driver, typename Action, typename Add>
    static int RunCall(Driver& driver, Action action, Add&& add)
    {
        if (driver.GetIniParams()) {
            switch (int(action)) {
            case 0:
                add();
                break;
            case 1:
                driver.Edit();
                break;
            case 2:
                driver.Delete();
                break;
            default:
                break;
            }
        }
        bool ok = false;
        const int key = driver.KeyValue.toInt(&ok);
        return ok ? key : 1;
    }

    // Reads the section into an entity driver's fields of the same names.
    template <typename Driver> static bool ReadInto(Driver& driver, TEntityKind kind, const QString& caption)
    {
        TEntityParams params;
        const bool ok = params.Read(kind, caption);
        driver.TableName = params.TableName;
        driver.KeyField = params.KeyField;
        driver.DeleteMessage = params.DeleteMessage;
        driver.NumberFlag = params.NumberFlag;
        driver.SameField = params.SameField;
        return ok;
    }
};

// The delete of the entity drivers: after the delete question, the list's current row goes from
// the table. False, with nothing done, for an empty list or when the operator declines; errors
// pass to the caller.
APPENTITIES_EXPORT bool DeleteListedRow(TZqADOConnection* connection, DataSet* list, const QString& question,
                                        const QString& table, const QString& keyField);
