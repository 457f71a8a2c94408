#pragma once

#include "TSearchCondition.h"

#include <QDate>
#include <QPair>
#include <QString>

class DataSet;
class QDateEdit;

// A statement ready to run: its text and the values of its `?` markers in order.
struct TStatement
{
    QString sql;
    SqlParams params;
};

// The stateless helpers of the statistics module: periods, placeholders, opening statements.
class TReportFun
{
public:
    TReportFun() = delete;

    enum class Period { CurDay, CurWeek, OldWeek, CurMon, OldMon, CurQuarter, CurYear };
    // First and last day of the period around today; weeks run Sunday to Saturday.
    static QPair<QDate, QDate> PeriodDates(Period period, const QDate& today);
    // Sets both pickers to the period around today and shows the end picker.
    static void SetPeriod(Period period, QDateEdit* start, QDateEdit* end,
                          const QDate& today = QDate::currentDate());
    static void GetCurDay(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::CurDay, b, e); }
    static void GetCurWeek(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::CurWeek, b, e); }
    static void GetOldWeek(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::OldWeek, b, e); }
    static void GetCurMon(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::CurMon, b, e); }
    static void GetOldMon(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::OldMon, b, e); }
    static void GetCurQuarter(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::CurQuarter, b, e); }
    static void GetCurYear(QDateEdit* b, QDateEdit* e) { SetPeriod(Period::CurYear, b, e); }

    // S with every whole-word occurrence of Name (not part of a longer name such as
    // YHID_BTKT) replaced by Value; a blank S gives an empty text.
    static QString TgReplaceString(const QString& s, const QString& name, const QString& value);

    // Replaces D_B, D_E and QT_TJ as whole words, left to right, never searching inserted
    // text again. A quoted 'D_B' or 'D_E' becomes a bound value; QT_TJ becomes
    // " and (condition)" with the condition's values bound. A blank statement gives an
    // empty one. An optional join, written as the comment "/*+a <join of alias a>*/", becomes
    // that join when the condition names a column of alias a ("a.<column>"), and is left out
    // otherwise: a report joins a large table only when its extra condition needs it.
    static TStatement GetSQLStatement(const QString& sql, const QDate& start, const QDate& end,
                                      const TSearchCondition& condition);

    // Closes the query, gives it the statement and opens it; raises TDbError on failure.
    static void SelectData(DataSet* query, const TStatement& statement);
};
