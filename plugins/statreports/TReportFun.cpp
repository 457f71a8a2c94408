/*
 * Computes report date ranges and rewrites a report's SQL before it is opened. PeriodDates gives
 * the range for a period, and SetPeriod puts it into two date pickers. TgReplaceString and
 * GetSQLStatement both use nextWord to find names only as whole words. GetSQLStatement first
 * resolves the optional joins against the extra condition, then replaces the date and condition
 * markers and collects the bound values in order. SelectData runs the result on a query.
 */
#include "TReportFun.h"

#include "DataSet.h"
#include "DateFormats.h"

#include <QDateEdit>
#include <QRegularExpression>

#include <array>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Position of the next whole-word occurrence of one of names at or after from; which one in *which.
qsizetype nextWord(const QString& s, qsizetype from, const QStringList& names, int* which)
{
    // The earliest whole-word hit over all names wins, and each name's search stops at its first
    // whole-word hit. For example, in "D_BX D_B" the hit at 0 is rejected because X follows it,
    // and the hit at 5 is taken. When nothing is found, -1 is returned and *which is left
    // unchanged.
    qsizetype best = -1;
    for (int i = 0; i < names.size(); ++i) {
        for (qsizetype at = s.indexOf(names[i], from); at >= 0; at = s.indexOf(names[i], at + 1)) {
            const qsizetype after = at + names[i].size();
            if ((at == 0 || !isNameChar(s[at - 1])) && (after >= s.size() || !isNameChar(s[after]))) {
                if (best < 0 || at < best) {
                    best = at;
                    *which = i;
                }
                break;
            }
        }
    }
    return best;
}

// The statement with each optional join "/*+a ...*/" written out when the condition names a column
// of alias a, and taken out otherwise.
QString withOptionalJoins(const QString& sql, const QString& condition)
{
    static const QRegularExpression optional(QStringLiteral("/\\*\\+(\\w+)\\s(.*?)\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : optional.globalMatch(sql)) {
        out += sql.mid(last, m.capturedStart() - last);
        // The alias counts as named only when a dot follows it and no word character or dot
        // precedes it, ignoring case. With alias b, "b.ID = ?" matches, but "ab.ID" and "x.b.ID"
        // do not.
        const QRegularExpression named(QStringLiteral("(^|[^\\w.])") +
                                           QRegularExpression::escape(m.captured(1)) + QStringLiteral("\\."),
                                       QRegularExpression::CaseInsensitiveOption);
        // When the alias is not named, the whole comment is dropped and nothing takes its place.
        if (named.match(condition).hasMatch())
            out += m.captured(2);
        last = m.capturedEnd();
    }
    return out + sql.mid(last);
}

QDate lastDayOfMonth(const QDate& first)
{
    return QDate(first.year(), first.month(), first.daysInMonth());
}

} // namespace

QPair<QDate, QDate> TReportFun::PeriodDates(Period period, const QDate& today)
{
    // dayOfWeek: Monday 1 .. Sunday 7; the week starts on Sunday.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    switch (period) {
    case Period::CurDay:
        return {today, today};
    case Period::CurWeek:
        return {sunday, sunday.addDays(6)};
    case Period::OldWeek:
        return {sunday.addDays(-7), sunday.addDays(-1)};
    case Period::CurMon: {
        const QDate first(today.year(), today.month(), 1);
        return {first, lastDayOfMonth(first)};
    }
    case Period::OldMon: {
        // Stepping back from the first of the month cannot overflow the day. In January it lands
        // on 1 December of the year before.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        return {first, lastDayOfMonth(first)};
    }
    case Period::CurQuarter: {
        // Months 1 to 3 give 1, months 4 to 6 give 4, and so on. For May, (5 - 1) / 3 * 3 + 1 = 4,
        // and the quarter ends on the last day of June.
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        return {first, lastDayOfMonth(first.addMonths(2))};
    }
    case Period::CurYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    // Reached only when period holds a value outside its enumerators.
    return {today, today};
}

void TReportFun::SetPeriod(Period period, QDateEdit* start, QDateEdit* end, const QDate& today)
{
    const auto dates = PeriodDates(period, today);
    start->setDate(dates.first);
    end->setDate(dates.second);
    end->setVisible(true);
}

QString TReportFun::TgReplaceString(const QString& s, const QString& name, const QString& value)
{
    // The blank check comes before the name check, so a blank s gives empty text even when name is
    // empty.
    if (s.trimmed().isEmpty())
        return {};
    if (name.isEmpty())
        return s;
    QString out;
    qsizetype last = 0;
    int which = 0;
    // The search resumes in s just after each replaced name and never looks inside value, so a
    // value that contains the name is not replaced again.
    for (qsizetype at = nextWord(s, 0, {name}, &which); at >= 0; at = nextWord(s, last, {name}, &which)) {
        out += s.mid(last, at - last) + value;
        last = at + name.size();
    }
    return out + s.mid(last);
}

TStatement TReportFun::GetSQLStatement(const QString& written, const QDate& start, const QDate& end,
                                       const TSearchCondition& condition)
{
    TStatement result;
    if (written.trimmed().isEmpty())
        return result;
    const QString sql = withOptionalJoins(written, condition.text);
    static const QStringList names{QStringLiteral("D_B"), QStringLiteral("D_E"), QStringLiteral("QT_TJ")};
    const std::array<QString, 2> dates{DateFormats::DateText(start), DateFormats::DateText(end)};
    qsizetype last = 0;
    int which = 0;
    for (qsizetype at = nextWord(sql, 0, names, &which); at >= 0; at = nextWord(sql, last, names, &which)) {
        const qsizetype after = at + names[which].size();
        // Index 2 is QT_TJ. The marker is dropped, and when the condition has text it is replaced
        // by " and (condition)" with the condition's values appended in order.
        if (which == 2) {
            result.sql += sql.mid(last, at - last);
            if (!condition.IsEmpty()) {
                result.sql += QStringLiteral(" and (") + condition.text + QLatin1Char(')');
                result.params += condition.values;
            }
            last = after;
            continue;
        }
        // A date marker counts as quoted only when single quotes sit on both sides of it and the
        // opening quote lies after the text already copied. For example, 'D_B' becomes ? with the
        // start date bound and both quotes consumed, while a bare D_B becomes the date text
        // inline.
        const bool quoted = at > last && after < sql.size() && sql[at - 1] == QLatin1Char('\'') &&
                            sql[after] == QLatin1Char('\'');
        if (quoted) {
            result.sql += sql.mid(last, at - 1 - last) + QLatin1Char('?');
            result.params.append(dates[which]);
            last = after + 1;
        } else {
            result.sql += sql.mid(last, at - last) + dates[which];
            last = after;
        }
    }
    result.sql += sql.mid(last);
    return result;
}

void TReportFun::SelectData(DataSet* query, const TStatement& statement)
{
    // Closing first lets the same query be reopened with new text and parameters.
    query->Close();
    query->SetSQL(statement.sql, statement.params);
    query->Open();
}
