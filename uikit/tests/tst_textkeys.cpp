#include "TDateKeys.h"
#include "TMemoEdit.h"
#include "TestWindows.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A click where the clerk clicks: the window hands it to the part of the box under the pointer.
void ClickAt(QWidget* widget, const QPoint& at)
{
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
    QCoreApplication::processEvents();
}

} // namespace

// The keys of the dialogs' boxes as a clerk types them: a date typed as it is written, and
// Tab that leaves a multi-line box.
class tst_textkeys : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void dateTypedAsWritten_data();
    void dateTypedAsWritten();
    void partClickedInAFocusedBox();
    void tabLeavesTheMemo();
};

void tst_textkeys::dateTypedAsWritten_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("enter"); // click, tab, select all
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const QString date = QStringLiteral("yyyy-MM-dd");
    QTest::newRow("click in the middle") << date << "click"
                                         << "2024-03-05"
                                         << "2024-03-05";
    QTest::newRow("digits only") << date << "click"
                                 << "20240305"
                                 << "2024-03-05";
    QTest::newRow("one-digit month and day") << date << "click"
                                             << "2024-3-5"
                                             << "2024-03-05";
    QTest::newRow("month that may go on") << date << "click"
                                          << "2024-1-5"
                                          << "2024-01-05";
    QTest::newRow("entered by Tab") << date << "tab"
                                    << "2024-11-25"
                                    << "2024-11-25";
    QTest::newRow("all selected first") << date << "select all"
                                        << "2024-03-05"
                                        << "2024-03-05";
    QTest::newRow("date and time") << QStringLiteral("yyyy-MM-dd HH:mm:ss") << "click"
                                   << "2024-03-05 10:20:30"
                                   << "2024-03-05 10:20:30";
}

void tst_textkeys::dateTypedAsWritten()
{
    QFETCH(QString, format);
    QFETCH(QString, enter);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* edit = new QDateTimeEdit(QDateTime(QDate(2026, 12, 15), QTime(8, 0)), &window);
    edit->setDisplayFormat(format);
    edit->setCalendarPopup(true);
    layout->addWidget(before);
    layout->addWidget(edit);
    TDateKeys::Attach(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (enter == QStringLiteral("tab")) {
        ClickAt(before, before->rect().center());
        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
    } else {
        ClickAt(edit, edit->rect().center());
    }
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == edit || edit->isAncestorOf(focus));
    if (enter == QStringLiteral("select all"))
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, typed);
    QCOMPARE(edit->text(), shown);
}

// Once in the box, a click chooses the part clicked, the year no longer.
void tst_textkeys::partClickedInAFocusedBox()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(&window)); // has the focus first
    auto* edit = new QDateTimeEdit(QDateTime(QDate(2026, 12, 15), QTime()), &window);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumWidth(200);
    layout->addWidget(edit);
    TDateKeys::Attach(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const int middle = edit->height() / 2;
    ClickAt(edit, QPoint(edit->width() / 2, middle));
    QCOMPARE(edit->currentSection(), QDateTimeEdit::YearSection);
    const QFontMetrics metrics = edit->fontMetrics();
    ClickAt(edit, QPoint(metrics.horizontalAdvance(QStringLiteral("2026-12-1")), middle));
    QCOMPARE(edit->currentSection(), QDateTimeEdit::DaySection);
    ClickAt(edit, QPoint(metrics.horizontalAdvance(QStringLiteral("2026-1")), middle));
    QCOMPARE(edit->currentSection(), QDateTimeEdit::MonthSection);
}

// Tab and Shift+Tab leave the memo as any box; Ctrl+Tab types a tab, even on a page of tabs.
void tst_textkeys::tabLeavesTheMemo()
{
    QTabWidget tabs;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* before = new QLineEdit(page);
    auto* memo = new TMemoEdit(page);
    auto* after = new QLineEdit(page);
    layout->addWidget(before);
    layout->addWidget(memo);
    layout->addWidget(after);
    tabs.addTab(page, QStringLiteral("一"));
    tabs.addTab(new QWidget, QStringLiteral("二"));
    tabs.show();
    QApplication::setActiveWindow(&tabs);
    QVERIFY(QTest::qWaitForWindowActive(&tabs));
    ClickAt(before, before->rect().center());
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("c"));
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QCOMPARE(memo->toPlainText(), QStringLiteral("ab\tc"));
    QCOMPARE(tabs.currentIndex(), 0);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), memo);
}

QTEST_MAIN(tst_textkeys)
#include "tst_textkeys.moc"
