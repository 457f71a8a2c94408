#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("有线电视业务管理系统"));
    label.setWindowTitle(QStringLiteral("opsdesk"));
    label.setMinimumSize(480, 200);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
