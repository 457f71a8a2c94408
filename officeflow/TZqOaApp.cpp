#include "TZqOaApp.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TEntityManager.h"
#include "TIniFile.h"
#include "TOfficeFlowOps.h"
#include "TUtils.h"
#include "TZqADOConnection.h"
#include "TZqCzy.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

TZqOaApp::TZqOaApp(QObject* owner) : QObject(owner) {}

TZqOaApp::~TZqOaApp() = default;

void TZqOaApp::SetQuery(DataSet* query)
{
    m_query = query;
    if (m_query)
        m_query->SetConnection(Connection()->GetConnection());
}

IZqDbConnection* TZqOaApp::Connection() const
{
    return m_connection ? m_connection : GConnection();
}

QString TZqOaApp::GetCurEmployeeId() const
{
    if (!CurCzy)
        return QStringLiteral("0");
    const QString id = Connection()->ExecuteString(
        QStringLiteral("select DepartmentId_Czy from ZQ_SYS_CZY where SN_CZY=?"), {CurCzy->Sn_Czy()});
    return id.trimmed().isEmpty() ? QStringLiteral("0") : id.trimmed();
}

QString TZqOaApp::ReplaceStr(const QString& source, const QString& find, const QString& replace)
{
    if (find.isEmpty())
        return source;
    QString result = source;
    return result.replace(find, replace);
}

void TZqOaApp::UpdateIniParm(const QString& key)
{
    const QString employee = GetCurEmployeeId();
    const auto copy = [&](const QString& file, const QString& from, const QString& to) {
        TIniFile ini(file);
        if (!ini.ValueExists(from, key))
            return;
        ini.WriteString(to, key, ReplaceStr(ini.ReadString(from, key), QStringLiteral("@"), employee));
    };
    copy(TUtils::ConfigPath() + QStringLiteral("Search.ini"), QStringLiteral("数据库定义_可变"),
         QStringLiteral("数据库定义"));
    copy(TUtils::MainIni(), QStringLiteral("OUTLOOKSQL_可变"), QStringLiteral("OUTLOOKSQL"));
}

void TZqOaApp::DeleteRows(const QVariantList& keys, const QString& objType, const QString& tableName,
                          const QString& keyField)
{
    TOfficeFlowOps::DeleteRows(Connection()->GetConnection(), keys, tableName, keyField, {objType});
}

void TZqOaApp::DeleteData_All(DataSet* dataSet, const QString& objType, const QString& tableName,
                              const QString& keyField)
{
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    if (Msg::Ask(QStringLiteral("您是否确定清空当前所有资料？"), QStringLiteral("提示")) != QMessageBox::Yes)
        return;
    QVariantList keys;
    for (int row = 0; row < dataSet->RecordCount(); ++row) {
        dataSet->MoveTo(row);
        keys << dataSet->Value(keyField);
    }
    GuardedSlot([&] { DeleteRows(keys, objType, tableName, keyField); });
    dataSet->Close();
    dataSet->Open();
}

void TZqOaApp::DeleteData_Mul(QTableView* grid, const QString& objType, const QString& tableName,
                              const QString& keyField)
{
    auto* model = grid ? qobject_cast<DataSetModel*>(grid->model()) : nullptr;
    DataSet* dataSet = model ? model->Source() : nullptr;
    if (!dataSet || !dataSet->Active())
        return;
    QModelIndexList selected = grid->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        dataSet->Reopen();
        return;
    }
    if (Msg::Ask(QStringLiteral("您是否确定删除所选择的资料？"), QStringLiteral("提示")) != QMessageBox::Yes)
        return;
    std::sort(selected.begin(), selected.end());
    QVariantList keys;
    for (const QModelIndex& index : std::as_const(selected)) {
        dataSet->MoveTo(index.row());
        keys << dataSet->Value(keyField);
    }
    GuardedSlot([&] { DeleteRows(keys, objType, tableName, keyField); });
    dataSet->Close();
    dataSet->Open();
}

bool TZqOaApp::DeleteCurrent(const QString& caption, DataSet* list, const TOaDependents& dependents)
{
    if (!list || !list->Active() || list->IsEmpty())
        return false;
    TEntityManager manager;
    manager.SetCaption(caption);
    if (!manager.GetIniParams())
        return false;
    if (Msg::Ask(manager.DeleteMessage, QStringLiteral("提示")) != QMessageBox::Yes)
        return false;
    const QVariant key = list->Value(manager.KeyField);
    bool deleted = false;
    GuardedSlot([&] {
        TOfficeFlowOps::DeleteRows(Connection()->GetConnection(), {key}, manager.TableName, manager.KeyField,
                                   dependents);
        deleted = true;
    });
    list->Close();
    list->Open();
    return deleted;
}
