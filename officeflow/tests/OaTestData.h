#pragma once

#include "TZqCzy.h"
#include "TestDatabase.h"
#include "UserEvents.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// A program folder with a new database, the administrator logged in as employee 赵六, and an
// organisation chart:
//   总公司 (1) ─ 办公室 (2): 张三 (101)
//             └ 工程部 (3): 李四 (102) ─ 维修班 (4): 王五 (103)
//   总公司 itself: 赵六 (104);  分公司 (5): 钱七 (105)
class OaTestData : public TestDatabase
{
public:
    OaTestData();
    ~OaTestData();

    // A process with its steps in order: each step a flag ("与"/"或") and its handlers' ids.
    struct Step
    {
        QString name;
        QString flag;
        QList<int> handlers;
    };
    int AddProcess(const QString& name, const QList<Step>& steps);
    // A task on the process, as the task dialog writes it (without its to-do list).
    int AddTask(int processId, const QString& title, const QString& applicant = QString());
    // The to-do flags of the task per step, in step order: "2,-1|1,1|0".
    QString TodoFlags(int taskId);
    QString Count(const QString& sql, const QVariantList& params = {});

    // Modal dialogs are answered by the steps queued for their caption, in turn.
    void OnDialog(const QString& caption, const std::function<void(UserEvents&)>& steps);

    std::unique_ptr<TZqCzy> czy = std::make_unique<TZqCzy>();
    bool loggedIn = false;

private:
    QHash<QString, QList<std::function<void(UserEvents&)>>> m_steps;
};
