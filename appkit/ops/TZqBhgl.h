#pragma once

#include "appkitops_export.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// One code-numbering rule of Zq_Db_BhData.
struct APPKITOPS_EXPORT TBhRule
{
    QString BhData_Id;
    QString Flag;
    int Lx = 0;
    QString strYear;
    QString strMonth;
    QString strDate;
    int BHLength = 0;
    QString Mc;
    QString Mcsm;
    QString Qx;
    QString Hx;
    qint64 Ls_num = 0;
    QString Now_num;
};

// What issuing the next code of a rule on a given date means: the period pieces the rule is
// brought to, whether its serial restarts, and the code.
struct APPKITOPS_EXPORT TBhPlan
{
    QString Year;
    QString Month;
    QString Day;
    bool YearChanged = false;
    bool MonthChanged = false;
    bool DayChanged = false;
    bool Reset = false; // the serial restarts at 1
    qint64 Serial = 0;
    QString Code;
    // The stored period must follow the date (or the serial restarts).
    bool WritesRule() const { return Reset || MonthChanged || DayChanged; }
};

// The code-numbering engine: reads a rule, restarts its serial when the rule's period has
// passed, composes the next code from the date taken when the engine was made, and records
// the serial consumed. IssueBH does all of it under the rule's row lock inside the caller's
// transaction, so two saves never get one number and a rolled-back save gives its number back.
class APPKITOPS_EXPORT TZqBhgl : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;

    // The date source of new engines; an empty clock restores the system date.
    static void SetClock(Clock clock);
    static QDate Today();

    // Captions of the rule types 0-7, in type order.
    static QStringList TypeCaptions();

    explicit TZqBhgl(QObject* owner = nullptr);
    ~TZqBhgl() override;

    // yyyy-MM-dd, fixed when the engine was made.
    QString DateText() const { return m_dateText; }
    // Numbers by another date: the one a dialog opened on, when its save makes an engine of its own.
    void SetDate(const QDate& date);
    QString Flag() const { return m_flag; }
    void SetBH_Flag(const QString& value) { m_flag = value; }
    const TBhRule& Rule() const { return m_rule; }
    QString LastCode() const { return m_lastCode; }
    bool ResetFlag() const { return m_plan.Reset; }

    // The code the rule would give next; writes nothing, so two callers may see the same
    // one. Raises TRefusal "没有指定编号表" when the rule does not exist.
    QString GetBH(const QString& flag);
    // Issues the next code of the rule as IssueBH does and returns it: the code really
    // issued, which differs from GetBH's when another caller came first.
    QString UPdateBH(const QString& flag);
    // GetBH and UPdateBH in one step inside the caller's transaction (or one of its own), with
    // the rule's row locked before it is read. Raises TRefusal "没有指定编号表" when the rule
    // does not exist (nothing written); database errors pass to the caller.
    QString IssueBH(const QString& flag);
    // The code IssueBH would give now; writes nothing. Empty without a message when the rule
    // does not exist.
    QString PreviewBH(const QString& flag);

    // Num in decimal, left-padded with "0" to Len characters; never cut.
    static QString GetZeroNumber(int len, qint64 num);
    // The length of the loaded strYear.
    int GetYearNum() const { return int(m_rule.strYear.size()); }
    // The date's year piece in the width of the loaded strYear (empty for other widths).
    QString GetCurYear() const;
    // The period check of the loaded rule: writes the new period (and the restarted serial)
    // in a transaction of its own; true when a statement ran.
    bool ReseTBHGL();
    // Loads the rule of Flag; raises TRefusal "没有指定编号表" when there is none.
    bool GetDefTableData();
    // True when the rule of the flag exists; shows nothing.
    static bool RuleExists(const QString& flag);

    // Opens the rule list; defined with the rule windows (appnumbering), which its callers link.
    void ManagerTool();
    void GetMCBH(bool) {}

    // The plan for the next code of `rule` on the date text (yyyy-MM-dd).
    static TBhPlan Plan(const TBhRule& rule, const QString& dateText);
    // The code body of a type: the serial behind the year, month and day pieces it calls for.
    static QString ComposeBody(int lx, const QString& year, const QString& month, const QString& day,
                               int width, qint64 serial);

private:
    // False when the rule does not exist (a refusal when `required`).
    bool LoadRule(bool required);

    QString m_dateText;
    QString m_flag;
    TBhRule m_rule;
    TBhPlan m_plan;
    QString m_lastCode;
};
