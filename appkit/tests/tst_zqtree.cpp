#include "DataSet.h"
#include "TDBAction.h"
#include "TTreeNodes.h"
#include "TZqTree.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmTreeItem.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

void addRow(TDBAction& db, qint64 id, qint64 parent, const QString& name, const QString& flag = QString())
{
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into Jb_Tree (MeId,ParentId,NoteName,sBz,TreeFlag) values (?,?,?,?,?)"),
               {id, parent, name, QString(), flag}));
}

QTreeWidgetItem* findNode(QTreeWidget& tree, qint64 id)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (TZqTree::NodeId(*it) == id)
            return *it;
    return nullptr;
}

} // namespace

class tst_zqtree : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void loadsOnlyRootsOfItsTypeWithAllTheirDescendants()
    {
        TestDatabase folder;
        addRow(folder.Db(), 1, 0, QStringLiteral("城区"), QStringLiteral("AREA"));
        addRow(folder.Db(), 2, 0, QStringLiteral("其他"), QStringLiteral("DEPT"));
        addRow(folder.Db(), 3, 1, QStringLiteral("东街"), QStringLiteral("DEPT"));
        addRow(folder.Db(), 4, 2, QStringLiteral("财务"));
        QTreeWidget view;
        TZqTree tree;
        tree.SetZqTvTmp(&view);
        tree.SetZqTreeType(QStringLiteral("AREA"));
        tree.GetTreeData();
        QCOMPARE(view.topLevelItemCount(), 1);
        QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("城区"));
        QCOMPARE(view.topLevelItem(0)->childCount(), 1);
        QCOMPARE(TZqTree::NodeId(view.topLevelItem(0)->child(0)), 3);

        tree.SetZqTreeType(QString());
        tree.GetTreeData();
        QCOMPARE(view.topLevelItemCount(), 2);
    }

    void keysOfSelectionParentAndSubtree()
    {
        TestDatabase folder;
        addRow(folder.Db(), 5, 0, QStringLiteral("五"));
        addRow(folder.Db(), 7, 5, QStringLiteral("七"));
        addRow(folder.Db(), 9, 5, QStringLiteral("九"));
        addRow(folder.Db(), 12, 7, QStringLiteral("十二"));
        QTreeWidget view;
        TZqTree tree;
        tree.SetZqTvTmp(&view);
        tree.GetTreeData();
        QCOMPARE(tree.GetTvId(), QStringLiteral("0"));
        QCOMPARE(tree.GetTvId_P(), QStringLiteral("0"));
        QCOMPARE(tree.GetTvId_S(), QStringLiteral("0"));

        view.setCurrentItem(findNode(view, 5));
        QCOMPARE(tree.GetTvId(), QStringLiteral("5"));
        QCOMPARE(tree.GetTvId_P(), QStringLiteral("0"));
        QCOMPARE(tree.GetTvId_S(), QStringLiteral("5,7,12,9"));
        view.setCurrentItem(findNode(view, 12));
        QCOMPARE(tree.GetTvId_P(), QStringLiteral("7"));
        QCOMPARE(tree.GetTvId_S(), QStringLiteral("12"));
        QCOMPARE(tree.GetItemName(QStringLiteral("9")), QStringLiteral("九"));
        QCOMPARE(tree.GetItemName(QStringLiteral("99")), QString());
        QCOMPARE(tree.GetItemName(QStringLiteral("9 or 1=1")), QString());
    }

    // A root keyed 0 is its own parent: every root would be its child again and again.
    void rowThatIsItsOwnParentCannotHangTheLoad()
    {
        TestDatabase folder;
        addRow(folder.Db(), 0, 0, QStringLiteral("自身"));
        addRow(folder.Db(), 3, 0, QStringLiteral("三"));
        addRow(folder.Db(), 4, 3, QStringLiteral("四"));
        addRow(folder.Db(), 8, 9, QStringLiteral("八"));
        addRow(folder.Db(), 9, 8, QStringLiteral("九"));
        QTreeWidget view;
        TZqTree tree;
        tree.SetZqTvTmp(&view);
        tree.GetTreeData();
        int nodes = 0;
        for (QTreeWidgetItemIterator it(&view); *it; ++it)
            ++nodes;
        QCOMPARE(nodes, 3); // 0, 3 and 4 once each; the detached cycle 8-9 is not shown
        QVERIFY(findNode(view, 4));
        QVERIFY(!findNode(view, 8));
    }

    void deleteRefusesANodeWithChildren()
    {
        TestDatabase folder;
        addRow(folder.Db(), 5, 0, QStringLiteral("五"));
        addRow(folder.Db(), 7, 5, QStringLiteral("七"));
        addRow(folder.Db(), 9, 0, QStringLiteral("九"));
        QTreeWidget view;
        TZqTree tree;
        tree.SetZqTvTmp(&view);
        tree.GetTreeData();
        auto& seam = folder.Messages();

        view.setCurrentItem(findNode(view, 5));
        QVERIFY(!tree.DelTvItem(QStringLiteral("5")));
        QCOMPARE(seam.shown.size(), 1);
        QCOMPARE(seam.LastText(), QStringLiteral("请先删除该选项下的子选项！"));

        // The key handed over has children although the selected node has none.
        view.setCurrentItem(findNode(view, 9));
        QVERIFY(!tree.DelTvItem(QStringLiteral("5")));
        QCOMPARE(seam.shown.size(), 2);
        QCOMPARE(folder.Db().Scalar(QStringLiteral("select count(*) from Jb_Tree")).toInt(), 3);

        seam.answers = {QMessageBox::No};
        QVERIFY(!tree.DelTvItem(QStringLiteral("9")));
        seam.answers = {QMessageBox::Yes};
        QVERIFY(tree.DelTvItem(QStringLiteral("9")));
        QCOMPARE(seam.LastText(),
                 QStringLiteral("该操作可能导致原已关联内容对应不上。您是否确定删除该选项资料？"));
        QCOMPARE(folder.Db().Scalar(QStringLiteral("select count(*) from Jb_Tree where MeId=9")).toInt(), 0);
    }

    // The operation checks the children again inside its transaction: a child added elsewhere
    // after the question refuses the delete and leaves the node.
    void deleteChecksChildrenAgain()
    {
        TestDatabase folder;
        addRow(folder.Db(), 5, 0, QStringLiteral("五"));
        addRow(folder.Db(), 7, 5, QStringLiteral("七"));
        QCOMPARE(RefusalOf([] { TTreeNodes::Delete(QStringLiteral("Jb_Tree"), 5); }),
                 QStringLiteral("请先删除该选项下的子选项！"));
        QCOMPARE(folder.Db().Scalar(QStringLiteral("select count(*) from Jb_Tree")).toInt(), 2);
        QVERIFY(!folder.Db().InTransaction());
        const qint64 key = TTreeNodes::Add(QStringLiteral("Jb_Tree"), QStringLiteral("T"), 0, 5,
                                           QStringLiteral(" 八 "), QString());
        QCOMPARE(folder.Db()
                     .Scalar(QStringLiteral(
                                 "select ParentId||'|'||NoteName||'|'||TreeFlag from Jb_Tree where MeId=?"),
                             {key})
                     .toString(),
                 QStringLiteral("5|八|T"));
        QVERIFY(folder.Messages().shown.isEmpty());
    }

    void nodeDialogAddsAndEdits()
    {
        TestDatabase folder;
        addRow(folder.Db(), 5, 0, QStringLiteral("五"), QStringLiteral("AREA"));
        TZqTree tree;
        tree.SetZqTreeType(QStringLiteral("AREA"));
        auto& seam = folder.Messages();
        // A blank name is refused and the dialog stays for a real one.
        QString refusal;
        seam.dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
            QVERIFY2(ui.Type(QStringLiteral("NoteNameW"), QStringLiteral("   ")), ui.Why());
            QVERIFY2(ui.Type(QStringLiteral("sBzW"), QStringLiteral(" 说明 ")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
            refusal = seam.LastText();
            QVERIFY2(ui.Type(QStringLiteral("NoteNameW"), QStringLiteral(" 六 ")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
        });
        QVERIFY(tree.ExcetTvItem(QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("ADD")));
        QCOMPARE(refusal, QStringLiteral("对不起，【节点名称】不能为空！"));
        CurDBAction->GetSerData(QStringLiteral("select * from Jb_Tree where MeId=6"));
        DataSet* row = CurDBAction->SerData();
        QCOMPARE(row->Value(QStringLiteral("ParentId")).toInt(), 5);
        QCOMPARE(row->Value(QStringLiteral("NoteName")).toString(), QStringLiteral("六"));
        QCOMPARE(row->Value(QStringLiteral("sBz")).toString(), QStringLiteral("说明"));
        QCOMPARE(row->Value(QStringLiteral("TreeFlag")).toString(), QStringLiteral("AREA"));

        QString shownName;
        seam.dialogHandler = [&](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("NoteNameW"));
            shownName = name->text();
            name->setText(QStringLiteral("新名"));
            d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return d->result();
        };
        QVERIFY(tree.ExcetTvItem(QString(), QStringLiteral("5"), QStringLiteral("EDIT")));
        QCOMPARE(shownName, QStringLiteral("五"));
        QCOMPARE(tree.GetItemName(QStringLiteral("5")), QStringLiteral("新名"));

        seam.dialogHandler = [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            return d->result();
        };
        QVERIFY(!tree.ExcetTvItem(QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("ADD")));
        QCOMPARE(folder.Db().Scalar(QStringLiteral("select count(*) from Jb_Tree")).toInt(), 2);
    }

    // A failing insert (the key exists) is shown and the dialog stays open.
    void failingSaveKeepsTheDialogOpen()
    {
        TestDatabase folder;
        addRow(folder.Db(), 5, 0, QStringLiteral("五"));
        TZqTree tree;
        bool stayedOpen = false;
        folder.Messages().dialogHandler = [&](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("NoteNameW"))->setText(QStringLiteral("重复"));
            d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            stayedOpen = d->result() == 0 && !folder.Messages().shown.isEmpty();
            return 0;
        };
        QVERIFY(!tree.ExcetTvItem(QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("ADD")));
        QVERIFY(stayedOpen);
    }
};

QTEST_MAIN(tst_zqtree)
#include "tst_zqtree.moc"
