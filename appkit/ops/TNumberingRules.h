#pragma once

#include "appkitops_export.h"

#include <QDate>
#include <QString>
#include <QVariant>

class IZqDbConnection;

// A document numbering rule (ZQS_APP_Numbering or a table of the same shape).
struct TNumberingRule
{
    QVariant Key; // null when adding
    QString Flag;
    QString Name;
    QString Desc;
    QString Prefix;
    QString Postfix;
    bool UseDate = false;
    QString DateFormat; // only with UseDate
    int Cycle = 0;      // 1 year, 2 month, 3 day with a date part; 8 or 0 without
    qint64 LastNumber = 0;
    int NumberLength = 0;
    bool Patchery = false;
    QDate Today; // a new rule counts its period from this day
};

// A code numbering rule of Zq_Db_BhData.
struct TCodeRule
{
    QString Key; // empty when adding
    int Kind = 0;
    QString Year; // as the rule writes it: two or four digits
    QString Month;
    QString Day;
    int Length = 0;
    QString Title;
    QString Remark;
    QString Before;
    QString After;
    QString Flag;
    qint64 Start = 0;
};

// The saves of both numbering engines' rule lists. A rule is found by its flag, so the flag is
// required and unique; the administration right is read inside the writing transaction.
// A refusal is raised as TRefusal and writes nothing.
class APPKITOPS_EXPORT TNumberingRules
{
public:
    TNumberingRules() = delete;

    // The checks of Save, for a window that asks a question before saving.
    static void Check(IZqDbConnection* connection, const QString& table, const QString& keyField,
                      const TNumberingRule& rule);
    // Adds (Key null, with the given new key) or updates the rule.
    static void Save(IZqDbConnection* connection, const QString& table, const QString& keyField,
                     const TNumberingRule& rule, const QVariant& newKey);

    static void CheckCode(const TCodeRule& rule);
    // Adds or updates the code rule; its key.
    static QString SaveCode(const TCodeRule& rule);
};
