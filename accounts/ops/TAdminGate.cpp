#include "TAdminGate.h"

#include "TDBAction.h"
#include "TDbError.h"
#include "TRefusal.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGate, "opsdesk.accounts.gate")

namespace {

qint64 g_operator = 0;
QString g_softFlag;

} // namespace

void TAdminGate::SetOperator(qint64 snCzy, const QString& softFlag)
{
    g_operator = snCzy;
    g_softFlag = softFlag;
}

qint64 TAdminGate::OperatorSn()
{
    return g_operator;
}

QString TAdminGate::SoftFlag()
{
    return g_softFlag;
}

bool TAdminGate::Holds()
{
    if (g_operator == 0 || !CurDBAction)
        return false;
    try {
        const QVariant role = CurDBAction->Scalar(
            QStringLiteral("select CZYCLASS from ZQ_SYS_CZY where SN_CZY=? and ZQXTFLAG=?"),
            {g_operator, g_softFlag});
        return role.isValid() && !role.isNull() && role.toInt() == 0;
    } catch (const TDbError& e) {
        qCWarning(lcGate) << "administration right not read:" << e.Message() << e.DriverText();
        return false;
    }
}

void TAdminGate::Require()
{
    if (!Holds())
        throw TRefusal(NoRightText());
}

QString TAdminGate::NoRightText()
{
    return QStringLiteral("对不起，您没有权限进行该操作！");
}
