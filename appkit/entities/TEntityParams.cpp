#include "TEntityParams.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TEntityStore.h"
#include "TIniFile.h"
#include "TZqADOConnection.h"

bool TEntityParams::Read(const QString& iniFile, const QString& caption)
{
    const TIniFile ini(iniFile);
    TableName = ini.ReadString(caption, QStringLiteral("表名")).trimmed();
    KeyField = ini.ReadString(caption, QStringLiteral("主键")).trimmed();
    DeleteMessage = ini.ReadString(caption, QStringLiteral("删除提示"));
    NumberFlag = ini.ReadString(caption, QStringLiteral("编号标识")).trimmed();
    SameField = ini.ReadString(caption, QStringLiteral("检查是否相同字段")).trimmed();
    // Without its section the dialog could only build broken statements.
    if (!ini.SectionExists(caption)) {
        Msg::Warn(QStringLiteral("对不起，实体参数文件中没有〖") + caption + QStringLiteral("〗的设置!"),
                  QStringLiteral("提示"));
        return false;
    }
    const bool named = TZqADOConnection::IsPlainIdentifier(TableName) &&
                       TZqADOConnection::IsPlainIdentifier(KeyField) &&
                       (SameField.isEmpty() || TZqADOConnection::IsPlainIdentifier(SameField));
    if (!named) {
        Msg::Warn(QStringLiteral("对不起，实体参数〖") + caption +
                      QStringLiteral("〗的表名、主键或检查字段不正确!"),
                  QStringLiteral("提示"));
        return false;
    }
    return true;
}

bool DeleteListedRow(TZqADOConnection* connection, DataSet* list, const QString& question,
                     const QString& table, const QString& keyField)
{
    // An empty list would delete nothing; no statement is built for it.
    if (!list || !list->Active() || list->IsEmpty())
        return false;
    if (Msg::Ask(question, QStringLiteral("提示")) != QMessageBox::Yes)
        return false;
    TEntityStore::Delete(connection, table, keyField, list->Value(keyField));
    return true;
}
