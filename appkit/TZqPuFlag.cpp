#include "TZqPuFlag.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"

namespace {

const QString kTable = QStringLiteral("Zq_Db_PuFlag");

} // namespace

TZqPuFlag::TZqPuFlag(QObject* owner) : QObject(owner) {}

TZqPuFlag::~TZqPuFlag() = default;

void TZqPuFlag::SetConnection(TDBAction* connection)
{
    m_connection = connection;
}

TDBAction* TZqPuFlag::Connection() const
{
    TDBAction* connection = m_connection ? m_connection.data() : CurDBAction;
    if (!connection)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    return connection;
}

QString TZqPuFlag::DefaultValue(const QString& group)
{
    return group.trimmed() == AccountGroup ? QStringLiteral("未设置") : QStringLiteral("1");
}

QString TZqPuFlag::GetFlagValue(const QString& group, const QString& flag)
{
    TDBAction* db = Connection();
    DataSet query(db, this);
    if (db->SelectTable(QStringLiteral("select * from Zq_Db_PuFlag where PuFlag=? and Fz_Flag=?"),
                        {flag, group}, &query) &&
        !query.IsEmpty())
        return query.FieldByName(QStringLiteral("PuValue")).AsString();
    return AddNewParameter(group, flag);
}

QString TZqPuFlag::AddNewParameter(const QString& group, const QString& flag)
{
    TDBAction* db = Connection();
    const QString value = DefaultValue(group);
    try {
        const QString id = db->GetTbId(kTable, QStringLiteral("Sys_PuFlag_Id"));
        db->ExecuteSQL(QStringLiteral("insert into Zq_Db_PuFlag (Sys_PuFlag_Id, PuFlag, PuValue, Fz_Flag) "
                                      "values (?,?,?,?)"),
                       {id, flag, value, group}, true);
    } catch (const TDbError&) {
        // The default stands even when it could not be stored.
    }
    return value;
}

bool TZqPuFlag::UpdateFlagValue(const QString& group, const QString& flag, const QString& value)
{
    return Connection()->ExecuteSQL(
               QStringLiteral("update Zq_Db_PuFlag set PuValue=? where PuFlag=? and Fz_Flag=?"),
               {value, flag, group}, true) >= 0;
}
