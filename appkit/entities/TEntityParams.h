#pragma once

#include "appentities_export.h"

#include <QString>

// One section of an entity-parameter file (sys/EntityParams.ini, Config/EntityParams.ini),
// named by a dialog's caption: the table, key column, delete question, numbering flag and
// duplicate column of the dialog.
struct APPENTITIES_EXPORT TEntityParams
{
    QString TableName;
    QString KeyField;
    QString DeleteMessage;
    QString NumberFlag;
    QString SameField;

    // Reads the caption's section; false after a message when it is missing or names no usable
    // table, key or duplicate column (the values read are kept all the same).
    bool Read(const QString& iniFile, const QString& caption);

    // Reads the section into an entity driver's fields of the same names.
    template <typename Driver>
    static bool ReadInto(Driver& driver, const QString& iniFile, const QString& caption)
    {
        TEntityParams params;
        const bool ok = params.Read(iniFile, caption);
        driver.TableName = params.TableName;
        driver.KeyField = params.KeyField;
        driver.DeleteMessage = params.DeleteMessage;
        driver.NumberFlag = params.NumberFlag;
        driver.SameField = params.SameField;
        return ok;
    }
};
