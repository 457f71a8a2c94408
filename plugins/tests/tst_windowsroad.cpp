#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TZqDBGrid.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

// A clerk's roads through the program as it starts: the module opened by its navigation item,
// what its grid shows, its buttons on an empty list, the search bar and the drop-downs of the
// dialogs it opens.
class tst_windowsroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init();
    void cleanup();
    void dispatchFromTheWorkOrderModule();
    void flagsAndLevelsReadInWords();

private:
    // Clicks the navigation item as the clerk does; the module's window.
    QWidget* Open(const QString& group, const QString& item);
    QString Scalar(const QString& sql) { return m_program->db.Db().Scalar(sql).toString(); }

    std::unique_ptr<TStartedProgram> m_program;
};

void tst_windowsroad::init()
{
    m_program = std::make_unique<TStartedProgram>();
    QVERIFY(m_program->Start());
}

void tst_windowsroad::cleanup()
{
    m_program.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

QWidget* tst_windowsroad::Open(const QString& group, const QString& item)
{
    return m_program->Open(group, item);
}

void tst_windowsroad::dispatchFromTheWorkOrderModule()
{
    auto& seam = m_program->db.Messages();
    QWidget* main = Open(QStringLiteral("用户业务"), QStringLiteral("派工管理"));
    QVERIFY(main);
    UserEvents ui(main);

    // Nothing to dispatch yet: the button says what is missing.
    QVERIFY2(ui.Click(QStringLiteral("派工开单")), ui.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("请先选择施工单。"));
    QVERIFY(seam.dialogsShown.isEmpty());

    // An installation order waiting for its dispatch, shown after the list is read again.
    QVERIFY_SQL(m_program->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,QYID_YHGL) "
                       "values (5,'U005','周八',-2,1)")));
    QVERIFY_SQL(m_program->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_SGGL (SGGL_ID,SG_NO,SGLX,OBJ_ID,STATE,SQR) values "
                       "(7,'SG007','报装施工',5,0,'admin')")));
    // A search that finds nothing, then an empty one: the whole list is back.
    QVERIFY2(ui.Type(QStringLiteral("SearchParam"), QStringLiteral("XYZ")), ui.Why());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(ui.RowShownNow(QStringLiteral("DbgMain"), QStringLiteral("SG007")), -1);
    QVERIFY2(ui.ClickOn(QStringLiteral("SearchParam")), ui.Why());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!seam.LastText().contains(QStringLiteral("检索条件")));
    QTRY_VERIFY(ui.RowShownNow(QStringLiteral("DbgMain"), QStringLiteral("SG007")) >= 0);
    QVERIFY2(ui.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("SG007")), ui.Why());

    // The dispatch offers the teams and workers of the option lists and the operators.
    seam.Clear();
    seam.dialogHandler = UserEvents::Handler([](UserEvents& dialog) {
        QVERIFY2(dialog.PickFromCombo(QStringLiteral("SG_TEAMW"), QStringLiteral("工程一队")), dialog.Why());
        QVERIFY2(dialog.PickFromCombo(QStringLiteral("SGRW"), QStringLiteral("施工员甲")), dialog.Why());
        QVERIFY2(dialog.PickFromCombo(QStringLiteral("PGJBRW"), QStringLiteral("admin")), dialog.Why());
        QVERIFY2(dialog.Click(QStringLiteral("保存")), dialog.Why());
    });
    QVERIFY2(ui.Click(QStringLiteral("派工开单")), ui.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select SG_TEAM || '/' || SGR || '/' || PGJBR || '/' || STATE "
                                   "from DEZU_YW_SGGL where SGGL_ID=7")),
             QStringLiteral("工程一队/施工员甲/admin/1"));

    // The acceptance of a returned order offers the acceptors of the option list.
    QVERIFY_SQL(m_program->db.Db().Run(QStringLiteral("update DEZU_YW_SGGL set STATE=2 where SGGL_ID=7")));
    QVERIFY(Open(QStringLiteral("用户业务"), QStringLiteral("施工待验收资料")));
    QVERIFY2(ui.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("SG007")), ui.Why());
    seam.dialogHandler = UserEvents::Handler([](UserEvents& dialog) {
        QVERIFY2(dialog.PickFromCombo(QStringLiteral("YSRW"), QStringLiteral("工程部验收员")), dialog.Why());
        QVERIFY2(dialog.Type(QStringLiteral("YS_REMARKW"), QStringLiteral("合格")), dialog.Why());
        QVERIFY2(dialog.Click(QStringLiteral("保存")), dialog.Why());
    });
    QVERIFY2(ui.Click(QStringLiteral("完工确认")), ui.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select YSR || '/' || STATE from DEZU_YW_SGGL where SGGL_ID=7")),
             QStringLiteral("工程部验收员/3"));
}

void tst_windowsroad::flagsAndLevelsReadInWords()
{
    // The categories' use flag reads 是 or 否 in the grid.
    QVERIFY_SQL(m_program->db.Db().Run(
        QStringLiteral("insert into DEZU_JB_YHLBGL (YHLBGL_ID,YHLB,IS_USE) values (90,'停用户',0)")));
    QWidget* main = Open(QStringLiteral("基本资料"), QStringLiteral("用户类别管理"));
    QVERIFY(main);
    UserEvents ui(main);
    const int row = ui.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("停用户"));
    QVERIFY2(row >= 0, ui.Why());
    TZqDBGrid* grid = nullptr;
    for (TZqDBGrid* candidate : main->findChildren<TZqDBGrid*>(QStringLiteral("DbgMain"))) {
        if (candidate->isVisible())
            grid = candidate;
    }
    QVERIFY(grid);
    QStringList shown;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const QModelIndex cell = grid->model()->index(row, column);
        if (!grid->isColumnHidden(column))
            shown << grid->CellText(cell);
    }
    QVERIFY2(shown.contains(QStringLiteral("否")), qPrintable(shown.join(u'|')));
}

QTEST_MAIN(tst_windowsroad)
#include "tst_windowsroad.moc"
