// Opens the office-automation windows on a throw-away program folder with a small organisation
// chart, for looking at them by hand (the program itself has no module that opens them).
// Usage: build/tests/oawindows
#include "DataSet.h"
#include "MessageSeam.h"
#include "OaTestData.h"
#include "TZqOaWrokFlow.h"
#include "TZqOaYwgl.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    OaTestData data;
    Msg::Install(nullptr);
    TZqOaWrokFlow workflow;
    TZqOaYwgl entries;
    DataSet tasks;
    tasks.SetSQL(QStringLiteral("select * from OA_WF_Task order by Wf_Task_Id"));
    workflow.SetQuery(&tasks);
    tasks.Open();
    const auto list = [&entries](const TZqOaYwgl::Kind& kind) {
        auto* rows = new DataSet(&entries);
        rows->SetSQL(QStringLiteral("select * from %1 order by %2").arg(kind.table, kind.key));
        return rows;
    };
    QWidget window;
    window.setWindowTitle(QStringLiteral("办公自动化窗口"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("员工：赵六（总公司）"), &window));
    const auto button = [&](const QString& text, const std::function<void()>& open) {
        auto* b = new QPushButton(text, &window);
        QObject::connect(b, &QPushButton::clicked, &window, open);
        layout->addWidget(b);
    };
    button(QStringLiteral("流程管理"), [&] { workflow.ProcessMamager(); });
    button(QStringLiteral("印章管理"), [&] { workflow.SealMamager(); });
    button(QStringLiteral("模板管理"), [&] { workflow.FileModelMamager(); });
    button(QStringLiteral("公文草拟"), [&] { workflow.DocDrawUp(faAdd); });
    const QList<std::pair<TZqOaYwgl::Kind, void (TZqOaYwgl::*)(TFormEntityAction)>> kinds{
        {TZqOaYwgl::NbSms(), &TZqOaYwgl::NbSmsGl},
        {TZqOaYwgl::Notice(), &TZqOaYwgl::NoticeGl},
        {TZqOaYwgl::News(), &TZqOaYwgl::NewsGl},
        {TZqOaYwgl::Scheme(), &TZqOaYwgl::SchemeGl},
        {TZqOaYwgl::TxBook(), &TZqOaYwgl::TxBookGl}};
    for (const auto& [kind, manage] : kinds) {
        DataSet* rows = list(kind);
        button(kind.caption, [&entries, rows, manage = manage] {
            entries.SetQuery(rows);
            rows->Open();
            (entries.*manage)(faAdd);
        });
    }
    window.show();
    return app.exec();
}
