#include "TEh_DbgFmt.h"
#include "TZqDBGrid.h"
#include "TZqGridLayout.h"
#include "TZqPrintService.h"
#include "TestMemory.h"
#include "TestProgramFolder.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Rows handed out a block at a time, as a database list reads them; counts what was read.
class LazyModel : public QAbstractTableModel
{
public:
    LazyModel(QStringList fields, int total, std::function<QVariant(int row, int column)> cell,
              int block = 256)
        : m_fields(std::move(fields)), m_total(total), m_cell(std::move(cell)), m_block(block)
    {}

    int Fetched() const { return m_fetched; }
    // How asked-for rows come: at once, from the event loop (read beside the window), or not
    // at all while more are still said to be there; Counted: every row is counted from the
    // start (a list whose count is known) and the asked-for rows get their values at once.
    enum class Delivery { AtOnce, Later, Never, Counted };
    void SetDelivery(Delivery delivery) { m_delivery = delivery; }
    // As a list that is opened again.
    void Reopen()
    {
        beginResetModel();
        m_fetched = 0;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_delivery == Delivery::Counted ? m_total : m_fetched;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_fields.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return m_cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_fields.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_fetched < m_total;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || m_delivery == Delivery::Never)
            return;
        if (m_delivery == Delivery::Later) {
            if (!m_asked)
                QTimer::singleShot(0, this, [this] {
                    m_asked = false;
                    Deliver();
                });
            m_asked = true;
            return;
        }
        Deliver();
    }

private:
    void Deliver()
    {
        const int count = qMin(m_block, m_total - m_fetched);
        if (count <= 0)
            return;
        if (m_delivery == Delivery::Counted) {
            m_fetched += count;
            emit dataChanged(index(m_fetched - count, 0), index(m_fetched - 1, columnCount() - 1));
            return;
        }
        beginInsertRows({}, m_fetched, m_fetched + count - 1);
        m_fetched += count;
        endInsertRows();
    }

    QStringList m_fields;
    int m_total;
    std::function<QVariant(int, int)> m_cell;
    int m_block;
    int m_fetched = 0;
    Delivery m_delivery = Delivery::AtOnce;
    bool m_asked = false;
};

QList<TGridColumn> sampleColumns()
{
    return {
        {QStringLiteral("JE"), QStringLiteral("金额"), 90, true, TFooterKind::Sum, true},
        {QStringLiteral("YHBH"), QStringLiteral("用户编号"), 120, true, TFooterKind::None},
        {QStringLiteral("BZ"), QStringLiteral("备注"), 0, false, TFooterKind::None},
        {QStringLiteral("MISSING"), QStringLiteral("不存在"), 50, true, TFooterKind::None},
    };
}

std::unique_ptr<LazyModel> sampleModel(int rows = 10)
{
    return std::make_unique<LazyModel>(
        QStringList{QStringLiteral("YHBH"), QStringLiteral("JE"), QStringLiteral("BZ"), QStringLiteral("RQ")},
        rows, [](int row, int column) -> QVariant {
            switch (column) {
            case 0:
                return QStringLiteral("U%1").arg(row, 5, 10, QChar(u'0'));
            case 1:
                return 0.1 * (row + 1);
            case 2:
                return QStringLiteral("备注%1").arg(row);
            default:
                return QDate(2024, 1, 1).addDays(row);
            }
        });
}

QStringList headerTitlesInOrder(const TZqDBGrid& grid)
{
    QStringList titles;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << grid.model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

// A grid over the sample rows with its format tool, in a program folder of its own.
struct FormatToolFixture
{
    FormatToolFixture()
    {
        grid.setModel(model.get());
        tool.SetResultDbgrid(&grid);
    }
    TestProgramFolder folder;
    std::unique_ptr<LazyModel> model = sampleModel();
    TZqDBGrid grid;
    TEh_DbgFmt tool;
};

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void layoutFileRoundTrip();
    void gridShowsLoadedLayout();
    void damagedLayoutKeepsColumns_data();
    void damagedLayoutKeepsColumns();
    void footerSumsExactToTheFen_data();
    void footerSumsExactToTheFen();
    void footerSumsFromCaller();
    void footerCountsRows();
    void firstScreenOfALongList();
    void footerLeavesLastRowVisible_data();
    void footerLeavesLastRowVisible();
    void columnMovesAreReported();
    void sortMarkerAndSelection();
    void formatToolEditsAndSavesLayout();
    void formatToolCancelWritesNothing();
    void cellColoursFromTheToolSettings();
    void moneyColumnsShowTwoDecimals_data();
    void moneyColumnsShowTwoDecimals();
    void printsGridToPdf();
    void printColumnsHoldTheirTexts();
    void previewRunsThroughSeam();
    void previewOfALongListTakesOnePage();
    void printWaitsForRowsThatComeLater_data();
    void printWaitsForRowsThatComeLater();
    void printReadsACountedList();
};

void TestGrid::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void TestGrid::layoutFileRoundTrip()
{
    TestProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("Sys/报装申请.fmt"));
    QVERIFY(TZqGridLayout::Save(path, sampleColumns()));
    const auto loaded = TZqGridLayout::Load(path);
    QVERIFY(loaded);
    QCOMPARE(*loaded, sampleColumns());
}

void TestGrid::gridShowsLoadedLayout()
{
    TestProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("Sys/list.fmt"));
    QVERIFY(TZqGridLayout::Save(path, sampleColumns()));
    auto model = sampleModel();
    TZqDBGrid grid;
    grid.setModel(model.get());
    auto tester = std::make_unique<QAbstractItemModelTester>(
        grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(grid.LoadColumnsFromFile(path));
    QVERIFY(grid.HasPersistentColumns());
    // Listed fields in file order; hidden and unlisted fields not shown.
    QCOMPARE(headerTitlesInOrder(grid), (QStringList{QStringLiteral("金额"), QStringLiteral("用户编号")}));
    QCOMPARE(grid.columnWidth(1), 90);
    QCOMPARE(grid.columnWidth(0), 120);
    QVERIFY(grid.isColumnHidden(2)); // BZ
    QVERIFY(grid.isColumnHidden(3)); // RQ, not listed
    QCOMPARE(grid.ModelColumn(3), -1);

    // Opening the list again keeps the layout. (The tester reads rows while a reset is
    // still being announced, which it then reports against itself.)
    tester.reset();
    model->Reopen();
    QCOMPARE(headerTitlesInOrder(grid), (QStringList{QStringLiteral("金额"), QStringLiteral("用户编号")}));
    QCOMPARE(grid.columnWidth(1), 90);

    // What the grid saves reads back as the same layout, the missing field included.
    const QString copy = folder.FilePath(QStringLiteral("Sys/copy.fmt"));
    QVERIFY(grid.SaveColumnsToFile(copy));
    QCOMPARE(*TZqGridLayout::Load(copy), sampleColumns());

    grid.ClearColumns();
    QVERIFY(!grid.HasPersistentColumns());
    QCOMPARE(headerTitlesInOrder(grid), (QStringList{QStringLiteral("YHBH"), QStringLiteral("JE"),
                                                     QStringLiteral("BZ"), QStringLiteral("RQ")}));
}

void TestGrid::damagedLayoutKeepsColumns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not json") << QByteArray("\x01\x02garbage");
    QTest::newRow("cut off") << TZqGridLayout::ToBytes(sampleColumns()).left(60);
    QTest::newRow("other format") << QByteArray(R"({"format":"x","version":1,"columns":[]})");
    QTest::newRow("newer version") << QByteArray(
        R"({"format":"opsdesk-grid-layout","version":2,"columns":[]})");
    QTest::newRow("no version") << QByteArray(R"({"format":"opsdesk-grid-layout","columns":[]})");
    QTest::newRow("column without field")
        << QByteArray(R"({"format":"opsdesk-grid-layout","version":1,"columns":[{"title":"t"}]})");
    QTest::newRow("width not a number") << QByteArray(
        R"({"format":"opsdesk-grid-layout","version":1,"columns":[{"field":"JE","width":"x"}]})");
    QTest::newRow("unknown footer") << QByteArray(
        R"({"format":"opsdesk-grid-layout","version":1,"columns":[{"field":"JE","footer":"avg"}]})");
    QTest::newRow("empty file") << QByteArray();
}

void TestGrid::damagedLayoutKeepsColumns()
{
    QFETCH(QByteArray, bytes);
    TestProgramFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("Sys/bad.fmt"), bytes);
    QVERIFY(!TZqGridLayout::Load(path));
    auto model = sampleModel();
    TZqDBGrid grid;
    grid.setModel(model.get());
    const QList<TGridColumn> defaults = grid.Columns();
    QCOMPARE(defaults.size(), 4);
    QVERIFY(!grid.LoadColumnsFromFile(path));
    QVERIFY(!grid.HasPersistentColumns());
    QCOMPARE(grid.Columns(), defaults);
    QVERIFY(!grid.LoadColumnsFromFile(folder.FilePath(QStringLiteral("Sys/missing.fmt"))));
    QCOMPARE(grid.Columns(), defaults);
}

void TestGrid::footerSumsExactToTheFen_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<qint64>("fen");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.1 + 0.2") << QVariantList{0.1, 0.2} << 1 << qint64(30) << "0.30";
    QTest::newRow("many cents") << QVariantList{0.01} << 100000 << qint64(100000) << "1000.00";
    QTest::newRow("many tenths") << QVariantList{0.1, 0.7} << 50000 << qint64(4000000) << "40000.00";
    QTest::newRow("decimal texts") << QVariantList{QStringLiteral("12.30"), QStringLiteral("-0.05")} << 3
                                   << qint64(3675) << "36.75";
    QTest::newRow("whole numbers") << QVariantList{3, 4} << 2 << qint64(1400) << "14";
    QTest::newRow("nulls skipped") << QVariantList{QVariant(), 1.25} << 2 << qint64(250) << "2.50";
    QTest::newRow("no rows") << QVariantList{} << 0 << qint64(0) << "0";
}

void TestGrid::footerSumsExactToTheFen()
{
    QFETCH(QVariantList, values);
    QFETCH(int, repeat);
    QFETCH(qint64, fen);
    QFETCH(QString, text);
    const int rows = int(values.size()) * repeat;
    LazyModel model(
        {QStringLiteral("JE")}, rows, [&](int row, int) { return values.at(row % values.size()); }, 4096);
    TZqDBGrid grid;
    grid.setModel(&model);
    grid.SetColumns({{QStringLiteral("JE"), QStringLiteral("金额"), 0, true, TFooterKind::Sum}});
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    const auto sum = grid.FooterSum(0);
    QVERIFY(sum);
    QCOMPARE(sum->Fen(), fen);
    QCOMPARE(grid.FooterText(0), text);
    QCOMPARE(model.Fetched(), rows); // a sum over the model reads every row

    grid.SetSumListActive(false);
    QCOMPARE(grid.FooterText(0), QString());
}

// A row-count footer shows the rows of the grid and keeps its kind in a layout file.
void TestGrid::footerCountsRows()
{
    auto model = sampleModel(3);
    TZqDBGrid grid;
    grid.setModel(model.get());
    const QList<TGridColumn> columns{
        {QStringLiteral("YHBH"), QStringLiteral("序"), 40, true, TFooterKind::Count},
        {QStringLiteral("JE"), QStringLiteral("金额"), 90, true, TFooterKind::Sum}};
    grid.SetColumns(columns);
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    QCOMPARE(grid.FooterText(0), QStringLiteral("3"));
    QCOMPARE(grid.FooterText(1), QStringLiteral("0.60"));
    QCOMPARE(TZqGridLayout::FromBytes(TZqGridLayout::ToBytes(columns)), std::optional(columns));
}

void TestGrid::footerSumsFromCaller()
{
    auto model = sampleModel(200000);
    TZqDBGrid grid;
    grid.setModel(model.get());
    grid.SetFooterSumSource(TFooterSumSource::External);
    grid.SetColumns(sampleColumns());
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    grid.SetFooterSums({{QStringLiteral("je"), Money::FromFen(123456789)}});
    QCoreApplication::processEvents();
    QCOMPARE(grid.FooterText(0), QStringLiteral("1234567.89"));
    QCOMPARE(grid.FooterText(1), QString()); // no footer sum on that column
    QVERIFY(model->Fetched() < 200000);
}

void TestGrid::firstScreenOfALongList()
{
    auto model = sampleModel(200000);
    TZqDBGrid grid;
    grid.resize(600, 400);
    grid.setModel(model.get());
    grid.SetFooterRowCount(1);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    QVERIFY(model->Fetched() > 0);
    QVERIFY2(model->Fetched() <= 1024, qPrintable(QString::number(model->Fetched())));
    QVERIFY(grid.findChildren<QWidget*>().size() < 40); // no widget per row
    QCOMPARE(grid.model()->index(0, 3).data().toDate(), QDate(2024, 1, 1));
    QCOMPARE(TZqDBGrid::DisplayText(grid.model()->index(0, 3).data()), QStringLiteral("2024-01-01"));
    QCOMPARE(TZqDBGrid::DisplayText(QVariant(123456.78)), QStringLiteral("123456.78"));
    QCOMPARE(TZqDBGrid::DisplayText(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
}

void TestGrid::footerLeavesLastRowVisible_data()
{
    QTest::addColumn<bool>("footerAfterShow");
    QTest::newRow("footer set before the grid is shown") << false;
    QTest::newRow("footer set while the grid is shown") << true;
}

void TestGrid::footerLeavesLastRowVisible()
{
    QFETCH(bool, footerAfterShow);
    auto model = sampleModel(60);
    TZqDBGrid grid;
    grid.resize(500, 300);
    grid.setModel(model.get());
    grid.SetColumns(sampleColumns());
    if (!footerAfterShow)
        grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (footerAfterShow) {
        grid.SetFooterRowCount(1);
        QCoreApplication::processEvents();
    }
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    const QRect last = grid.visualRect(grid.model()->index(59, 1));
    QVERIFY(last.isValid());
    QVERIFY2(last.bottom() < grid.viewport()->height(), "the last row is hidden behind the footer");
    QCOMPARE(grid.FooterText(0), QStringLiteral("183.00")); // 0.1 * (1 + ... + 60)
    if (qEnvironmentVariableIsSet("GRID_SNAPSHOT"))
        grid.grab().save(qEnvironmentVariable("GRID_SNAPSHOT"));
}

void TestGrid::columnMovesAreReported()
{
    auto model = sampleModel();
    TZqDBGrid grid;
    grid.setModel(model.get());
    grid.SetColumns(sampleColumns());
    QSignalSpy moved(&grid, &TZqDBGrid::ColumnMoved);
    grid.MoveColumn(0, 1);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0), (QVariantList{0, 1}));
    QCOMPARE(grid.Column(0).fieldName, QStringLiteral("YHBH"));
    QCOMPARE(headerTitlesInOrder(grid), (QStringList{QStringLiteral("用户编号"), QStringLiteral("金额")}));

    // Dragging a title in the header moves the column in the list as well.
    QHeaderView* header = grid.horizontalHeader();
    header->moveSection(header->visualIndex(1), header->visualIndex(0)); // JE back in front
    QCOMPARE(moved.size(), 2);
    QCOMPARE(grid.Column(0).fieldName, QStringLiteral("JE"));
    QCOMPARE(grid.Column(3).fieldName, QStringLiteral("MISSING")); // a missing field keeps its place

    // A width dragged in the header is kept in the list.
    header->resizeSection(0, 77);
    QCOMPARE(grid.Column(1).width, 77);
}

void TestGrid::sortMarkerAndSelection()
{
    auto model = sampleModel();
    TZqDBGrid grid;
    grid.setModel(model.get());
    grid.SetSortMarker(1, TZqDBGrid::SortMarker::Up);
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(grid.ColumnSortMarker(1), TZqDBGrid::SortMarker::Up);
    QCOMPARE(grid.ColumnSortMarker(0), TZqDBGrid::SortMarker::None);
    grid.SetSortMarker(1, TZqDBGrid::SortMarker::Down);
    QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QSignalSpy clicked(&grid, &TZqDBGrid::TitleClicked);
    emit grid.horizontalHeader()->sectionClicked(2);
    QCOMPARE(clicked.value(0).value(0).toInt(), 2);

    while (grid.model()->canFetchMore({}))
        grid.model()->fetchMore({});
    grid.SetMultiSelect(true);
    grid.selectRow(5);
    grid.selectionModel()->select(grid.model()->index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(grid.model()->index(7, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(grid.SelectedRows(), (QList<int>{2, 5, 7}));
    grid.SetMultiSelect(false);
    grid.selectRow(4);
    QCOMPARE(grid.SelectedRows(), (QList<int>{4}));
    QCOMPARE(grid.CurrentRow(), 4);
}

void TestGrid::formatToolEditsAndSavesLayout()
{
    FormatToolFixture f;
    f.folder.Messages().dialogHandler = [](QDialog* dialog) {
        auto* form = qobject_cast<TfrmDbgFmt*>(dialog);
        QTableWidget* table = form->Table();
        table->item(2, TfrmDbgFmt::ColVisible)->setCheckState(Qt::Unchecked); // BZ
        table->item(1, TfrmDbgFmt::ColTitle)->setText(QStringLiteral("金额"));
        table->item(1, TfrmDbgFmt::ColWidth)->setData(Qt::EditRole, 88);
        table->item(1, TfrmDbgFmt::ColFooter)->setCheckState(Qt::Checked);
        table->item(1, TfrmDbgFmt::ColMoney)->setCheckState(Qt::Checked);
        table->selectRow(1);
        form->findChild<QPushButton*>(QStringLiteral("ButtonUp"))->click(); // JE first
        form->findChild<QPushButton*>(QStringLiteral("ButtonUp"))->click(); // at the top: stays
        form->findChild<QPushButton*>(QStringLiteral("ButtonSave"))->click();
        return dialog->result();
    };
    QVERIFY(f.tool.RunFmtTool(QStringLiteral("收费记录")));
    const QList<TGridColumn> expected{
        {QStringLiteral("JE"), QStringLiteral("金额"), 88, true, TFooterKind::Sum, true},
        {QStringLiteral("YHBH"), QStringLiteral("YHBH"), 0, true, TFooterKind::None},
        {QStringLiteral("BZ"), QStringLiteral("BZ"), 0, false, TFooterKind::None},
        {QStringLiteral("RQ"), QStringLiteral("RQ"), 0, true, TFooterKind::None},
    };
    QCOMPARE(f.grid.Columns(), expected);
    // Editing again keeps the money mark.
    f.folder.Messages().dialogHandler = [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonSave"))->click();
        return dialog->result();
    };
    QVERIFY(f.tool.RunFmtTool(QStringLiteral("收费记录")));
    QCOMPARE(f.grid.Columns(), expected);
    const QString file = f.folder.FilePath(QStringLiteral("Sys/收费记录.fmt"));
    QCOMPARE(TEh_DbgFmt::LayoutFile(QStringLiteral("收费记录")), file);
    QCOMPARE(*TZqGridLayout::Load(file), expected);
    QVERIFY(f.folder.Messages().shown.isEmpty());
}

void TestGrid::cellColoursFromTheToolSettings()
{
    FormatToolFixture f;
    f.folder.WriteFile(
        QStringLiteral("Sys/DbgFmt.ini"),
        QStringLiteral("[收费记录]\nyhbh:U00002=#FF0000\nBZ=lightgray\nJE=not a colour\n").toUtf8());
    f.model->fetchMore({});
    f.tool.SetLayoutName(QStringLiteral("收费记录"));
    f.tool.ApplyCellColours();
    f.grid.MoveColumn(0, 3); // colours follow the field, not the place
    auto background = [&](int row, int column) {
        const QVariant brush = f.grid.model()->index(row, column).data(Qt::BackgroundRole);
        return brush.isValid() ? brush.value<QBrush>().color() : QColor();
    };
    QCOMPARE(background(2, 0), QColor(QStringLiteral("#FF0000")));
    QCOMPARE(background(1, 0), QColor());
    QCOMPARE(background(5, 2), QColor(QStringLiteral("lightgray")));
    QCOMPARE(background(5, 1), QColor());
    f.tool.SetLayoutName(QStringLiteral("其他"));
    QCOMPARE(background(2, 0), QColor());
}

void TestGrid::formatToolCancelWritesNothing()
{
    FormatToolFixture f;
    f.folder.Messages().dialogHandler = [](QDialog* dialog) {
        auto* form = qobject_cast<TfrmDbgFmt*>(dialog);
        form->Table()->clearSelection();
        form->findChild<QPushButton*>(QStringLiteral("ButtonDown"))->click(); // nothing selected
        form->Table()->item(0, TfrmDbgFmt::ColTitle)->setText(QStringLiteral("x"));
        return int(QDialog::Rejected);
    };
    const QList<TGridColumn> before = f.grid.Columns();
    QVERIFY(!f.tool.RunFmtTool(QStringLiteral("收费记录")));
    QCOMPARE(f.grid.Columns(), before);
    QVERIFY(!QFile::exists(f.folder.FilePath(QStringLiteral("Sys/收费记录.fmt"))));
    QCOMPARE(f.folder.Messages().LastText(), QStringLiteral("请选择移动项目！"));
}

void TestGrid::moneyColumnsShowTwoDecimals_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("footer");
    QTest::newRow("whole numbers") << QVariantList{180, 350} << QStringList{"180.00", "350.00"} << "530.00";
    QTest::newRow("fractions") << QVariantList{12.5, 0.1} << QStringList{"12.50", "0.10"} << "12.60";
    QTest::newRow("decimal texts") << QVariantList{QStringLiteral("20.5"), QStringLiteral("-3")}
                                   << QStringList{"20.50", "-3.00"} << "17.50";
    QTest::newRow("null and other text")
        << QVariantList{QVariant(), QStringLiteral("免")} << QStringList{"", "免"} << "0.00";
}

void TestGrid::moneyColumnsShowTwoDecimals()
{
    QFETCH(QVariantList, values);
    QFETCH(QStringList, cells);
    QFETCH(QString, footer);
    LazyModel model({QStringLiteral("JE"), QStringLiteral("SL")}, int(values.size()),
                    [&](int row, int column) { return column == 0 ? values.at(row) : QVariant(row + 1); });
    TZqDBGrid grid;
    grid.setModel(&model);
    grid.SetColumns({{QStringLiteral("JE"), QStringLiteral("金额"), 0, true, TFooterKind::Sum, true},
                     {QStringLiteral("SL"), QStringLiteral("数量"), 0, true, TFooterKind::Sum}});
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    QCOMPARE(grid.FooterText(0), footer); // reads every row
    QStringList shown;
    for (int row = 0; row < values.size(); ++row)
        shown << grid.CellText(model.index(row, 0));
    QCOMPARE(shown, cells);
    // A column that is no money column keeps whole numbers whole.
    QCOMPARE(grid.CellText(model.index(0, 1)), QStringLiteral("1"));
    QCOMPARE(TGridPrintTable::FromGrid(grid, QString()).Row(0).value(0), cells.value(0));
}

void TestGrid::printColumnsHoldTheirTexts()
{
    TGridPrintTable table;
    table.headers = {QStringLiteral("用户编号"), QStringLiteral("金额")};
    table.widths = {20, 20}; // narrower than any text
    table.rightAligned = {false, true};
    table.rows = {{QStringLiteral("000000012345"), QStringLiteral("1234567.89")}};
    table.footer = {QString(), QStringLiteral("1234567.89")};
    QPdfWriter writer(QStringLiteral("/dev/null"));
    writer.setResolution(300);
    QFont body;
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    const QList<int> widths = TZqPrintService::ColumnWidths(table, body, bold, &writer, 4);
    const QFontMetrics metrics(body, &writer);
    QVERIFY(widths.at(0) > metrics.horizontalAdvance(table.rows.at(0).at(0)) + 8);
    QVERIFY(widths.at(1) > metrics.horizontalAdvance(table.rows.at(0).at(1)) + 8);
    // A column wider on screen than its texts keeps its screen width.
    table.widths = {2000, 20};
    QCOMPARE(TZqPrintService::ColumnWidths(table, body, bold, &writer, 4).at(0), 2000 * 300 / 96);
}

void TestGrid::printsGridToPdf()
{
    TestProgramFolder folder;
    auto model = sampleModel(300);
    TZqDBGrid grid;
    grid.setModel(model.get());
    grid.SetColumns(sampleColumns());
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);

    const TGridPrintTable table = TGridPrintTable::FromGrid(grid, QStringLiteral("收费清单"));
    QCOMPARE(table.headers, (QStringList{QStringLiteral("金额"), QStringLiteral("用户编号")}));
    QCOMPARE(table.RowCount(), 300); // every row, not only the ones shown
    QCOMPARE(table.Row(2), (QStringList{QStringLiteral("0.30"), QStringLiteral("U00002")}));
    QVERIFY(table.rows.isEmpty());                             // read from the grid page by page, not held
    QCOMPARE(table.widest.value(1), QStringLiteral("U00000")); // the first of the widest
    QCOMPARE(table.footer, (QStringList{QStringLiteral("4515.00"), QString()}));
    QCOMPARE(table.rightAligned, (QList<bool>{true, false}));

    const QString file = folder.FilePath(QStringLiteral("list.pdf"));
    QVERIFY(TZqPrintService::ExportPdf(grid, QStringLiteral("收费清单"), file));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.size() > 1000);
    QVERIFY(pdf.read(5) == "%PDF-");

    QPdfWriter writer(folder.FilePath(QStringLiteral("pages.pdf")));
    QVERIFY(TZqPrintService::Render(table, &writer) > 1);

    // The printer path, which the preview paints through as well.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.FilePath(QStringLiteral("printed.pdf")));
    QVERIFY(TZqPrintService::Print(grid, QStringLiteral("收费清单"), &printer));
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 1000);
}

void TestGrid::previewRunsThroughSeam()
{
    TestProgramFolder folder;
    auto model = sampleModel(5);
    TZqDBGrid grid;
    grid.setModel(model.get());
    QCOMPARE(TZqPrintService::Preview(grid, QStringLiteral("用户清单")), int(QDialog::Rejected));
    QCOMPARE(folder.Messages().dialogsShown, QStringList{QStringLiteral("用户清单")});
}

// Resident memory of the process now, in MB.
double residentMb()
{
    return double(TestMemory::ResidentKb()) / 1024.0;
}

// A preview of thousands of pages holds the page it shows, not all of them, and gives its
// memory back when it closes; its page buttons move through the list.
void TestGrid::previewOfALongListTakesOnePage()
{
    TestProgramFolder folder;
    auto model = std::make_unique<LazyModel>(
        QStringList{QStringLiteral("YHBH"), QStringLiteral("YHMC"), QStringLiteral("DZ"),
                    QStringLiteral("JE")},
        120000,
        [](int row, int column) -> QVariant {
            switch (column) {
            case 0:
                return QStringLiteral("U%1").arg(row, 7, 10, QChar(u'0'));
            case 1:
                return QStringLiteral("用户名称%1").arg(row % 977);
            case 2:
                return QStringLiteral("东街%1栋%2号").arg(row % 61).arg(row % 13);
            default:
                return 180.5;
            }
        },
        4096);
    TZqDBGrid grid;
    grid.setModel(model.get());
    const double before = residentMb();
    double open = -1;
    QString pages;
    QString last;
    folder.Messages().dialogHandler = [&](QDialog* dialog) {
        UserEvents::Show(dialog);
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("lbPage"));
        auto* lastPage = dialog->findChild<QPushButton*>(QStringLiteral("btnLast"));
        if (label && lastPage) {
            pages = label->text();
            QTest::mouseClick(lastPage, Qt::LeftButton);
            last = label->text();
        }
        open = residentMb();
        return int(QDialog::Rejected);
    };
    QCOMPARE(TZqPrintService::Preview(grid, QStringLiteral("用户清单")), int(QDialog::Rejected));
    const double after = residentMb();
    QVERIFY_MEMORY(open - before < 40,
                   qPrintable(QStringLiteral("%1 MB before, %2 MB open").arg(before).arg(open)));
    QVERIFY_MEMORY(after - before < 20,
                   qPrintable(QStringLiteral("%1 MB before, %2 MB after").arg(before).arg(after)));
    QVERIFY2(pages.startsWith(QStringLiteral("第 1 页 / 共 ")), qPrintable(pages));
    const QString count = pages.section(u' ', 5, 5);
    QVERIFY2(count.toInt() > 2000, qPrintable(pages));
    QCOMPARE(last, QStringLiteral("第 %1 页 / 共 %1 页").arg(count));
}

// Rows read beside the window come later: print and footer sums wait for them with the window
// answering. Rows that stop coming while more are said to be there are waited for until the
// operator gives up in the window that says so; nothing is printed then.
void TestGrid::printWaitsForRowsThatComeLater_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("rows come later") << false;
    QTest::newRow("rows stop coming") << true;
}

void TestGrid::printWaitsForRowsThatComeLater()
{
    QFETCH(bool, stop);
    TestProgramFolder folder;
    auto model = sampleModel(300);
    model->fetchMore({});
    model->SetDelivery(stop ? LazyModel::Delivery::Never : LazyModel::Delivery::Later);
    TZqDBGrid grid;
    grid.setModel(model.get());
    grid.SetColumns(sampleColumns());
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.FooterText(0), QStringLiteral("…"));

    // The operator clicks "取消" in the window that says the print waits, once it is on screen.
    bool waited = false;
    QTimer operatorAnswers;
    connect(&operatorAnswers, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("dlgReadRows") || !window->isVisible() ||
                !window->windowHandle() || !window->windowHandle()->isExposed())
                continue;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("取消") && button->isVisible()) {
                    waited = true;
                    operatorAnswers.stop();
                    button->setFocus();
                    QTest::keyClick(button, Qt::Key_Space);
                    return;
                }
            }
        }
    });
    if (stop)
        operatorAnswers.start(20);
    const QString file = folder.FilePath(QStringLiteral("list.pdf"));
    QCOMPARE(TZqPrintService::ExportPdf(grid, QStringLiteral("收费清单"), file), !stop);
    QCOMPARE(waited, stop);
    QCOMPARE(QFileInfo::exists(file), !stop);
    if (!stop) {
        QCOMPARE(model->Fetched(), 300);
        QTRY_COMPARE(grid.FooterText(0), QStringLiteral("4515.00"));
    }
}

// A list whose count is known holds every row while their values come: print reads it to its end
// (values that come within the read are no reason to wait) and writes the whole list.
void TestGrid::printReadsACountedList()
{
    TestProgramFolder folder;
    auto model = sampleModel(1000);
    model->SetDelivery(LazyModel::Delivery::Counted);
    TZqDBGrid grid;
    grid.setModel(model.get());
    grid.SetColumns(sampleColumns());
    // Should the print wait for nothing, the operator gives up instead of the test hanging.
    bool gaveUp = false;
    QTimer operatorGivesUp;
    operatorGivesUp.setSingleShot(true);
    connect(&operatorGivesUp, &QTimer::timeout, [&gaveUp] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("dlgReadRows") || !window->isVisible())
                continue;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("取消")) {
                    gaveUp = true;
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        }
    });
    operatorGivesUp.start(20000);
    const QString file = folder.FilePath(QStringLiteral("list.pdf"));
    QVERIFY(TZqPrintService::ExportPdf(grid, QStringLiteral("收费清单"), file));
    QVERIFY(!gaveUp);
    QCOMPARE(model->Fetched(), 1000);
    QVERIFY(QFileInfo(file).size() > 0);
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
