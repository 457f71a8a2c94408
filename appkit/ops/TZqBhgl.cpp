#include "TZqBhgl.h"

#include "DataSet.h"
#include "DateFormats.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

namespace {

TZqBhgl::Clock& clockRef()
{
    static TZqBhgl::Clock clock;
    return clock;
}

TDBAction& db()
{
    if (!CurDBAction)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    return *CurDBAction;
}

const QString kSelectRule = QStringLiteral("select * from Zq_Db_BhData where Bh_flag=?");

// Year piece of the date text in the width of the stored year.
QString yearPiece(const QString& storedYear, const QString& dateText)
{
    if (storedYear.size() == 4)
        return dateText.mid(0, 4);
    if (storedYear.size() == 2)
        return dateText.mid(2, 2);
    return QString();
}

} // namespace

void TZqBhgl::SetClock(Clock clock)
{
    clockRef() = std::move(clock);
}

QDate TZqBhgl::Today()
{
    return clockRef() ? clockRef()() : QDate::currentDate();
}

QStringList TZqBhgl::TypeCaptions()
{
    return {QStringLiteral("流水号(不足位数不补零) "),
            QStringLiteral("流水号(不足位数前面补零)"),
            QStringLiteral("年份+流水号(复位)"),
            QStringLiteral("年份+流水号(不复位)"),
            QStringLiteral("年份+月份+流水号(不复位)"),
            QStringLiteral("年份+月份+流水号(按年份复位)"),
            QStringLiteral("年份+月份+流水号(按月份复位)"),
            QStringLiteral("年份+月份+日期+流水号(按日期复位)")};
}

TZqBhgl::TZqBhgl(QObject* owner) : QObject(owner), m_dateText(DateFormats::DateText(Today())) {}

TZqBhgl::~TZqBhgl() = default;

void TZqBhgl::SetDate(const QDate& date)
{
    m_dateText = DateFormats::DateText(date);
}

QString TZqBhgl::GetZeroNumber(int len, qint64 num)
{
    return QString::number(num).rightJustified(len, u'0');
}

QString TZqBhgl::GetCurYear() const
{
    return yearPiece(m_rule.strYear, m_dateText);
}

QString TZqBhgl::ComposeBody(int lx, const QString& year, const QString& month, const QString& day, int width,
                             qint64 serial)
{
    const QString padded = GetZeroNumber(width, serial);
    switch (lx) {
    case 0:
        return QString::number(serial);
    case 1:
        return padded;
    case 2:
    case 3:
        return year + padded;
    case 4:
    case 5:
    case 6:
        return year + month + padded;
    case 7:
        return year + month + day + padded;
    default:
        return padded;
    }
}

TBhPlan TZqBhgl::Plan(const TBhRule& rule, const QString& dateText)
{
    TBhPlan plan;
    const bool twoDigitYear = rule.strYear.size() == 2;
    plan.Year = yearPiece(rule.strYear, dateText);
    plan.Month = dateText.mid(5, 2);
    plan.Day = dateText.mid(8, 2);
    plan.YearChanged = plan.Year != rule.strYear;
    const QString yearMonth = twoDigitYear ? dateText.mid(2, 5) : dateText.mid(0, 7);
    const QString yearMonthDay = twoDigitYear ? dateText.mid(2, 8) : dateText.mid(0, 10);
    plan.MonthChanged = yearMonth != rule.strYear + u'-' + rule.strMonth;
    plan.DayChanged = yearMonthDay != rule.strYear + u'-' + rule.strMonth + u'-' + rule.strDate;
    switch (rule.Lx) {
    case 2:
    case 5:
        plan.Reset = plan.YearChanged;
        break;
    case 6:
        plan.Reset = plan.MonthChanged;
        break;
    case 7:
        plan.Reset = plan.DayChanged;
        break;
    default:
        break;
    }
    plan.Serial = plan.Reset ? 1 : rule.Ls_num + 1;
    plan.Code =
        rule.Qx + ComposeBody(rule.Lx, plan.Year, plan.Month, plan.Day, rule.BHLength, plan.Serial) + rule.Hx;
    return plan;
}

bool TZqBhgl::LoadRule(bool required)
{
    DataSet query(&db(), nullptr);
    query.SetSQL(kSelectRule, {m_flag});
    query.Open();
    if (query.IsEmpty()) {
        if (required)
            throw TRefusal(QStringLiteral("没有指定编号表"));
        return false;
    }
    auto text = [&query](const char* name) { return query.FieldByName(QLatin1String(name)).AsString(); };
    auto number = [&query](const char* name) { return query.FieldByName(QLatin1String(name)).AsInteger(); };
    m_rule.BhData_Id = text("BhData_Id");
    m_rule.Flag = text("Bh_flag");
    m_rule.Mc = text("Mc");
    m_rule.Mcsm = text("Mcsm");
    m_rule.Lx = int(number("Lx"));
    m_rule.strYear = text("strYear").trimmed();
    m_rule.strMonth = text("strMonth").trimmed();
    m_rule.strDate = text("strDate").trimmed();
    m_rule.Ls_num = number("Ls_num");
    m_rule.Qx = text("Qx");
    m_rule.Hx = text("Hx");
    m_rule.BHLength = int(number("BHLength"));
    m_rule.Now_num = text("Now_num");
    return true;
}

bool TZqBhgl::GetDefTableData()
{
    return LoadRule(true);
}

bool TZqBhgl::RuleExists(const QString& flag)
{
    return db().Scalar(QStringLiteral("select count(*) from Zq_Db_BhData where Bh_flag=?"), {flag}).toInt() >
           0;
}

bool TZqBhgl::ReseTBHGL()
{
    m_plan = Plan(m_rule, m_dateText);
    if (!m_plan.WritesRule())
        return false;
    if (m_plan.Reset)
        db().ExecuteSQL(
            QStringLiteral("update Zq_Db_BhData set strYear=?,strMonth=?,strDate=?,Ls_num=0,Now_num=0 "
                           "where BhData_Id=?"),
            {m_plan.Year, m_plan.Month, m_plan.Day, m_rule.BhData_Id}, true);
    else
        db().ExecuteSQL(
            QStringLiteral("update Zq_Db_BhData set strYear=?,strMonth=?,strDate=? where BhData_Id=?"),
            {m_plan.Year, m_plan.Month, m_plan.Day, m_rule.BhData_Id}, true);
    return true;
}

QString TZqBhgl::GetBH(const QString& flag)
{
    // Only a preview: the number is issued, under the rule's lock, by UPdateBH.
    m_flag = flag;
    if (!GetDefTableData())
        return QString();
    m_plan = Plan(m_rule, m_dateText);
    m_lastCode = m_plan.Code;
    return m_lastCode;
}

QString TZqBhgl::UPdateBH(const QString& flag)
{
    return IssueBH(flag);
}

QString TZqBhgl::IssueBH(const QString& flag)
{
    m_flag = flag;
    TDbTransaction transaction(&db());
    // Touch the row first: the lock is then held from the read to the write.
    db().Run(QStringLiteral("update Zq_Db_BhData set Ls_num=Ls_num where Bh_flag=?"), {flag});
    LoadRule(true);
    m_plan = Plan(m_rule, m_dateText);
    db().Run(QStringLiteral("update Zq_Db_BhData set strYear=?,strMonth=?,strDate=?,Ls_num=?,Now_num=? "
                            "where BhData_Id=?"),
             {m_plan.Year, m_plan.Month, m_plan.Day, m_plan.Serial, m_plan.Serial, m_rule.BhData_Id});
    transaction.Commit();
    m_rule.Ls_num = m_plan.Serial;
    m_rule.Now_num = QString::number(m_plan.Serial);
    m_lastCode = m_plan.Code;
    return m_lastCode;
}

QString TZqBhgl::PreviewBH(const QString& flag)
{
    m_flag = flag;
    if (!LoadRule(false))
        return QString();
    return Plan(m_rule, m_dateText).Code;
}
