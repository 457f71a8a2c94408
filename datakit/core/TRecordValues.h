#pragma once

#include "IZqDbConnection.h"

#include <QList>
#include <QString>
#include <QVariant>

// One listed column of a statement: its name and the value bound for it.
struct TColumnParam
{
    QString name;
    QVariant value;
};

// What a column binder gathered from a dialog: the table, the columns with their typed values,
// and for an update or a delete the condition with its own placeholders and values.
struct TRecordValues
{
    enum Kind { Insert, Update, Delete };

    Kind kind = Insert;
    QString table;
    QList<TColumnParam> columns;
    bool useCondition = true; // an update without it changes every row
    QString condition;        // without the word where
    SqlParams conditionParams;
    // A delete's condition may begin with the word where itself.
    bool conditionMayBeginWithWhere = false;
};
