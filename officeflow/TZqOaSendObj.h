#pragma once

#include "TZqOaApp.h"

#include <QStringList>

class QComboBox;

// Recipients of messages, notices and news: the recipient dialog, the recipient rows of an
// entry, reading an entry and who has read it.
class OFFICEFLOW_EXPORT TZqOaSendObj : public TZqOaApp
{
    Q_OBJECT
public:
    explicit TZqOaSendObj(QObject* owner = nullptr);
    ~TZqOaSendObj() override;

    // The recipient dialog; on OK the tip text and the employee ids chosen, each once.
    bool GetEmployeeIds(const QString& kind, QString& tips, QStringList& ids);
    // One unread recipient row per employee id.
    void SaveSendObjData(const QString& objType, const QVariant& objId, const QComboBox* ids);
    void SaveSendObjData(const QString& objType, const QVariant& objId, const QStringList& ids);
    // The department of that name (its first match) and its descendants depth first, as
    // "id,id,..."; "0" when no department has the name.
    QString GetTvIdsOfDepName(const QString& depName) const;
    // The employees of the departments in `departmentIds` ("id,id,..."), in table order.
    QList<QPair<QString, QString>> EmployeesOf(const QString& departmentIds) const;
    // Shows the current row of the data set; "我知道了" marks its recipient row read.
    void IReadNow(DataSet* dataSet);
    // Who has and who has not read the entry.
    void ShowReadInformation(const QString& objType, const QVariant& objId);
    void DeleteReadDatas(QTableView* grid);
    void DeleteReadData_All(DataSet* dataSet);
    // Marks the recipient row read now.
    void MarkRead(const QVariant& sendToObjListId);
};
