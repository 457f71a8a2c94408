/*
 * Tests spreadsheet import. TXlsWorkbook reads an .xls through a separate reader program and
 * refuses files whose reader crashes, hangs, or answers too little or too much, as well as files
 * whose declared sizes or container structure are damaged. TDataImport converts cells by kind and
 * writes one sheet to a table configured in Sys/DataAmin.ini. Before writing anything it checks
 * every cell, every unique value, the rows that other records refer to, and the operator's rights.
 * TfrmDataMng is the window the operator uses, driven here through ImportWindow. Helper functions
 * patch bytes of the fixture workbook to build the damaged and repaired variants the tests read.
 */
#include "TDBAction.h"
#include "TDataImport.h"
#include "TRefusal.h"
#include "TXlsWorkbook.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmDataMng.h"
#include "UserEvents.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// Made with Debian's python3-xlwt by data/make_import_xls.py.
const QString Fixture = QStringLiteral(TEST_DATA_DIR "/import.xls");

// The fixture with the first sheet's dimension record claiming `rows` × `columns` cells
// (the library sets room aside for what the record claims).
QByteArray WithFirstSheetSize(quint32 rows, quint16 columns)
{
    // Returns an empty array when the fixture cannot be read or the record is not found; the test
    // checks for that.
    QFile file(Fixture);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Takes the first match, which belongs to the first sheet. The row count is written 8 bytes
    // past it and the column count 14 bytes past it.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("00020e00"));
    if (at < 0)
        return {};
    qToLittleEndian<quint32>(rows, bytes.data() + at + 8);
    qToLittleEndian<quint16>(columns, bytes.data() + at + 14);
    return bytes;
}

// Empty when the fixture cannot be read.
QByteArray FixtureBytes()
{
    QFile file(Fixture);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture with the goods' fourth row holding a number of stock (an RK record of the same
// length in place of the text "很多"): a workbook whose goods import whole.
QByteArray GoodGoodsWorkbook()
{
    QByteArray bytes = FixtureBytes();
    // Empty when the pattern is not found, so a test using the result fails at its first check.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("fd000a0003000400"));
    if (at < 0)
        return {};
    // The record is rewritten in place at the same length, so every later offset in the file stays
    // valid. The value written reads back as the stock 5, as crashingWorkbookIsRefusedInTheWindow
    // checks.
    qToLittleEndian<quint16>(0x027E, bytes.data() + at);
    qToLittleEndian<quint32>((5 << 2) | 0x02, bytes.data() + at + 10);
    return bytes;
}

// The fixture with its container damaged as named (its sectors are 512 bytes, the header first).
QByteArray DamagedContainer(const QString& damage)
{
    // An unknown damage name returns the fixture unchanged, which damagedContainerIsRefused then
    // rejects.
    QByteArray bytes = FixtureBytes();
    const auto put = [&bytes](qsizetype at, quint32 value) {
        qToLittleEndian<quint32>(value, bytes.data() + at);
    };
    // Appends sectors of free entries, the last of which names `next` as the following one.
    const auto appendSectors = [&bytes](int count, quint32 next) {
        // Each appended sector is all 0xff except its last four bytes, which hold `next`.
        for (int i = 0; i < count; ++i) {
            QByteArray sector(512, '\xff');
            qToLittleEndian<quint32>(next, sector.data() + 508);
            bytes += sector;
        }
    };
    // The number of sectors after the header, which is also the index of the first appended
    // sector. For example, a 4096-byte fixture gives 7: sectors 0 to 6 exist, so the first one
    // appended is 7.
    const quint32 sectors = quint32(bytes.size() / 512 - 1);
    if (damage == QLatin1String("sector list names itself")) {
        // The appended sector's last entry names its own index.
        appendSectors(1, sectors);
        put(0x44, sectors);
        put(0x48, 0xffffffff);
    } else if (damage == QLatin1String("sector list loops within its count")) {
        // Enough sectors that the list is followed past the header's 109 and round its loop.
        appendSectors(300, sectors);
        // All 300 appended sectors name the first of them, so following the list from any of them
        // comes back round.
        put(0x2c, 290);
        put(0x44, sectors);
        put(0x48, 3);
    } else if (damage == QLatin1String("more table sectors than the file has")) {
        put(0x2c, 0xffffffff);
    } else if (damage == QLatin1String("folder chain loops")) {
        // The table entry for the directory's first sector lies at (fatSector + 1) × 512 + 4 ×
        // directory, because the header takes the first 512 bytes. That entry is set to name its
        // own sector.
        const quint32 fatSector = qFromLittleEndian<quint32>(bytes.constData() + 0x4c);
        const quint32 directory = qFromLittleEndian<quint32>(bytes.constData() + 0x30);
        put((fatSector + 1) * 512 + 4 * directory, directory);
    } else if (damage == QLatin1String("dimension record claims 0xFFFF bytes")) {
        const qsizetype dimension = bytes.indexOf(QByteArray::fromHex("00020e00"));
        // The 16-bit length that follows the record's type is set to 0xFFFF.
        qToLittleEndian<quint16>(0xFFFF, bytes.data() + dimension + 2);
    } else if (damage == QLatin1String("stream longer than the file")) {
        // The UTF-16 name of the Workbook stream locates its directory entry. The size written
        // 0x78 bytes past it is far larger than the file.
        const qsizetype entry = bytes.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
        put(entry + 0x78, 0x7fffffff);
    }
    return bytes;
}

int Count(TDBAction& db, const QString& table)
{
    // The table name is concatenated into the SQL, so only the test's own constant names are
    // passed.
    return db.Scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

QStringList GoodsRow(TDBAction& db, int key)
{
    // Returns the seven columns as text, with null shown as "<null>" so it differs from an empty
    // string. The list is empty when the key has no row.
    auto query = db.Query(QStringLiteral("select gNo, gNAME, Kc_Num, gPrice, In_Date, Bx_Date, gRemark "
                                         "from DEZU_QC_GOODS where GOODS_ID=?"),
                          {key});
    QStringList values;
    if (query->next()) {
        for (int c = 0; c < 7; ++c)
            values << (query->value(c).isNull() ? QStringLiteral("<null>") : query->value(c).toString());
    }
    return values;
}

struct ImportWindow
{
    TfrmDataMng window;
    UserEvents ui{&window};

    // Shown at construction, so tests can wait for it to be exposed before clicking.
    ImportWindow() { window.show(); }
    // Picks the type and a workbook (the fixture unless named) as the operator does, and waits
    // until the window has read it.
    bool Open(RecordingMessageSeam& messages, const QString& type, const QString& file = Fixture)
    {
        // The file answer must be queued before "..." is clicked, because that click asks the
        // message seam for a file.
        messages.fileAnswers << file;
        if (!ui.PickFromCombo(QStringLiteral("cbType"), type) || !ui.Click(QStringLiteral("...")))
            return false;
        const auto* reading = window.findChild<QLabel*>(QStringLiteral("lbReading"));
        // lbReading stays visible while the workbook is read. qWaitFor returns false if it is
        // still visible after its default timeout.
        return QTest::qWaitFor([reading] { return !reading->isVisible(); });
    }
    // Counts data rows only: a fixture sheet of four rows, headings included, shows 3.
    int RowsShown() const { return window.findChild<QTableWidget*>(QStringLiteral("dbgExcel"))->rowCount(); }
};

} // namespace

class TestDataImport : public QObject
{
    Q_OBJECT
private slots:
    // Every test starts with the built reader program; readerFailuresRefuseTheFile puts it back
    // after replacing it.
    void initTestCase() { TXlsWorkbook::SetReaderProgram(QStringLiteral(XLS_READER)); }
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void readsTheWorkbook();
    void libraryCrashesRefuseTheFile_data();
    void libraryCrashesRefuseTheFile();
    void runawayWorkbookIsStopped();
    void readerFailuresRefuseTheFile_data();
    void readerFailuresRefuseTheFile();
    void onlyRegularFilesAreRead();
    void crashingWorkbookIsRefusedInTheWindow();
    void cellValues_data();
    void cellValues();
    void importsTheSheetShown();
    void refusedSheetsWriteNothing();
    void declaredSizeIsBounded_data();
    void damagedContainerIsRefused_data();
    void damagedContainerIsRefused();
    void declaredSizeIsBounded();
    void everyCellAndUniqueValueIsCheckedFirst_data();
    void everyCellAndUniqueValueIsCheckedFirst();
    void referredRowsAreNotEmptied_data();
    void referredRowsAreNotEmptied();
    void onlyAnAdministratorImports();
};

void TestDataImport::readsTheWorkbook()
{
    // Rows include the heading row, dates come back as QDate, numbers as double, empty cells as
    // empty strings, and an unknown sheet gives no rows.
    const TXlsWorkbook book(Fixture);
    QVERIFY(book.IsOpen());
    QCOMPARE(book.SheetNames(), (QStringList{"器材资料", "供应商资料", "用户类别"}));
    const QList<QVariantList> rows = book.Rows(QStringLiteral("器材资料"));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("器材名称"));
    QCOMPARE(rows.at(1).at(8).toDate(), QDate(2024, 3, 5));
    QCOMPARE(rows.at(1).at(5).toDouble(), 350.5);
    QVERIFY(rows.at(2).at(4).toString().isEmpty());
    QVERIFY(book.Rows(QStringLiteral("没有")).isEmpty());

    TestProgramFolder folder;
    QVERIFY(!TXlsWorkbook(folder.WriteFile(QStringLiteral("not.xls"), "plain text")).IsOpen());
}

void TestDataImport::libraryCrashesRefuseTheFile_data()
{
    QTest::addColumn<QString>("file");
    const QDir crafted(QStringLiteral(XLS_CRAFTED_DIR));
    // Every file in the crafted folder becomes a row; an empty folder fails the test rather than
    // passing with no rows.
    const QStringList names = crafted.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << crafted.filePath(name);
}

// Workbooks on which the reading library reads past its buffers (found by fuzzing it and by
// mutating the fixture's records): the reader process ends and the file is refused with a
// message; this process goes on.
void TestDataImport::libraryCrashesRefuseTheFile()
{
    QFETCH(QString, file);
    const TXlsWorkbook book(file);
    QVERIFY(!book.IsOpen());
    QVERIFY2(book.Problem().contains(QStringLiteral("不予读取")), qPrintable(book.Problem()));
    QVERIFY(book.SheetNames().isEmpty());
}

// Date cells of the largest serial number keep the library counting days for seconds each: the
// reader is stopped once the wait is over.
void TestDataImport::runawayWorkbookIsStopped()
{
    // Reading happens in the constructor, so the 300 ms wait is set only around it and then
    // restored. The message reports the wait in seconds, as 0.3.
    const int wait = TXlsWorkbook::ReadWait();
    TXlsWorkbook::SetReadWait(300);
    const TXlsWorkbook book(QStringLiteral(XLS_CRAFTED_DIR "/slow/dates-without-end.xls"));
    TXlsWorkbook::SetReadWait(wait);
    QVERIFY(!book.IsOpen());
    QVERIFY2(book.Problem().contains(QStringLiteral("超过了0.3秒")), qPrintable(book.Problem()));
}

void TestDataImport::readerFailuresRefuseTheFile_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("wait");
    QTest::addColumn<QString>("problem");
    // Only the hanging reader gets the short wait. The others get 20 s, so they fail for their own
    // reason and not by timing out.
    QTest::newRow("hangs") << QByteArray("exec sleep 30") << 300 << QStringLiteral("超过了0.3秒");
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << 20000 << QStringLiteral("读取程序异常终止");
    QTest::newRow("fails") << QByteArray("exit 1") << 20000 << QStringLiteral("读取程序异常终止");
    QTest::newRow("answers nothing") << QByteArray("exit 0") << 20000 << QStringLiteral("回答不完整");
    // The magic number, "read", then a count of sheets no answer of this size holds.
    QTest::newRow("claims four billion sheets")
        << QByteArray(R"(printf 'XLSR\0\0\0\0\377\377\377\377')") << 20000 << QStringLiteral("回答不完整");
    QTest::newRow("one sheet cut short")
        << QByteArray(R"(printf 'XLSR\0\0\0\0\0\0\0\1\0\0\0\1A')") << 20000 << QStringLiteral("回答不完整");
    // One sheet of one row of three million empty cells: more than any workbook may hold.
    QTest::newRow("more cells than a workbook holds")
        << QByteArray(
               R"(printf 'XLSR\0\0\0\0\0\0\0\1\0\0\0\1A\0\0\0\1\0\055\306\300'; head -c 3000000 /dev/zero)")
        << 20000 << QStringLiteral("超过了2000000个单元格");
    // An endless stream of zeros must be cut off at the 64 MB cap on the answer.
    QTest::newRow("answers without end")
        << QByteArray("exec cat /dev/zero") << 20000 << QStringLiteral("超过64 MB");
}

// Whatever the reader does, the file is refused with the reason, within the wait.
void TestDataImport::readerFailuresRefuseTheFile()
{
    QFETCH(QByteArray, script);
    QFETCH(int, wait);
    QFETCH(QString, problem);
    TestProgramFolder folder;
    // A shell script stands in for the reader; it may only be read and run by its owner.
    const QString reader = folder.WriteFile(QStringLiteral("reader.sh"), "#!/bin/sh\n" + script + "\n");
    QVERIFY(QFile::setPermissions(reader, QFile::ReadOwner | QFile::ExeOwner));
    // The reader program and the wait are shared by every workbook, so both are restored right
    // after the constructor for the tests that follow.
    TXlsWorkbook::SetReaderProgram(reader);
    const int usual = TXlsWorkbook::ReadWait();
    TXlsWorkbook::SetReadWait(wait);
    const TXlsWorkbook book(Fixture);
    TXlsWorkbook::SetReadWait(usual);
    TXlsWorkbook::SetReaderProgram(QStringLiteral(XLS_READER));
    QVERIFY(!book.IsOpen());
    QVERIFY2(book.Problem().contains(problem), qPrintable(book.Problem()));
}

// A pipe would keep a reader waiting for its end: only regular files are given to it.
void TestDataImport::onlyRegularFilesAreRead()
{
    TestProgramFolder folder;
    const QString pipe = folder.FilePath(QStringLiteral("pipe.xls"));
    // mkfifo returns 0 when it creates the named pipe.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The pipe and the Sys path are both refused with the same message.
    for (const QString& file : {pipe, folder.FilePath(QStringLiteral("Sys"))}) {
        const TXlsWorkbook book(file);
        QVERIFY(!book.IsOpen());
        QVERIFY2(book.Problem().contains(QStringLiteral("无法读取该Excel文件")), qPrintable(book.Problem()));
    }
}

void TestDataImport::crashingWorkbookIsRefusedInTheWindow()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    SignInOperator();
    ImportWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Open still succeeds because the read finishes; it is the workbook that is refused, the
    // message says so and no rows are shown.
    QVERIFY2(w.Open(t.Messages(), QStringLiteral("器材资料"),
                    QStringLiteral(XLS_CRAFTED_DIR "/format-65535-characters.xls")),
             w.ui.Why());
    QVERIFY2(t.Messages().LastText().contains(QStringLiteral("不予读取")),
             qPrintable(t.Messages().LastText()));
    QCOMPARE(w.RowsShown(), 0);
    // Importing after a refused read repeats the refusal and writes no goods.
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    QVERIFY2(t.Messages().LastText().contains(QStringLiteral("不予读取")),
             qPrintable(t.Messages().LastText()));
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 0);

    // A good workbook after it is read and imported as ever.
    const QString good = t.WriteFile(QStringLiteral("good.xls"), GoodGoodsWorkbook());
    QVERIFY2(w.Open(t.Messages(), QStringLiteral("器材资料"), good), w.ui.Why());
    QCOMPARE(w.RowsShown(), 3);
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("成功导入器材资料数据"));
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 3);
    // 1003.0 is written as text "1003", the stock is the patched 5, and empty date cells become
    // null.
    QCOMPARE(GoodsRow(db, 3), (QStringList{"1003", "同轴电缆", "5", "2.8", "<null>", "<null>", "$备注"}));
}

void TestDataImport::declaredSizeIsBounded_data()
{
    QTest::addColumn<quint32>("rows");
    QTest::addColumn<quint16>("columns");
    QTest::addColumn<bool>("opens");
    // 65536 × 256 is far over the limit. kMaxCells/10 + 1 rows of 10 columns comes to at least one
    // cell over kMaxCells. 20000 × 11, or 220000 cells, must still open.
    QTest::newRow("every cell a sheet can have") << quint32(65536) << quint16(256) << false;
    QTest::newRow("just over the limit") << quint32(TXlsWorkbook::kMaxCells / 10 + 1) << quint16(10) << false;
    QTest::newRow("large but within") << quint32(20000) << quint16(11) << true;
}

void TestDataImport::declaredSizeIsBounded()
{
    QFETCH(quint32, rows);
    QFETCH(quint16, columns);
    QFETCH(bool, opens);
    TestProgramFolder folder;
    const QByteArray bytes = WithFirstSheetSize(rows, columns);
    QVERIFY(!bytes.isEmpty());
    const TXlsWorkbook book(folder.WriteFile(QStringLiteral("claims.xls"), bytes));
    QCOMPARE(book.IsOpen(), opens);
    if (opens) {
        // Rows returns as many rows as the record claims, with the fixture's own rows at the
        // start.
        QCOMPARE(book.Rows(QStringLiteral("器材资料")).size(), qsizetype(rows));
        QCOMPARE(book.Rows(QStringLiteral("器材资料")).at(1).at(1).toString(), QStringLiteral("放大器"));
    } else {
        QVERIFY2(book.Problem().contains(QStringLiteral("单元格过多")), qPrintable(book.Problem()));
    }
}

void TestDataImport::damagedContainerIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    for (const char* damage : {"sector list names itself", "sector list loops within its count",
                               "more table sectors than the file has", "folder chain loops",
                               "stream longer than the file", "dimension record claims 0xFFFF bytes"})
        QTest::newRow(damage) << QString::fromLatin1(damage);
}

// Each is refused as damaged from its counts, the sectors it visits and the lengths of its records,
// before anything grows with what it declares.
void TestDataImport::damagedContainerIsRefused()
{
    QFETCH(QString, damage);
    TestProgramFolder folder;
    const QByteArray bytes = DamagedContainer(damage);
    // Guards that the damage changed the file, either by growing it or by altering bytes.
    QVERIFY(bytes.size() > FixtureBytes().size() || bytes != FixtureBytes());
    const TXlsWorkbook book(folder.WriteFile(QStringLiteral("damaged.xls"), bytes));
    QVERIFY(!book.IsOpen());
    QVERIFY2(book.Problem().contains(QStringLiteral("结构已损坏")), qPrintable(book.Problem()));
}

void TestDataImport::cellValues_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("bound");
    const QVariant null;
    // The serial 45356 converts to 2024-03-05. Blank text for a date becomes null, a null number
    // becomes 0, and a whole number taken as text loses its ".0".
    QTest::newRow("date cell") << QVariant(QDate(2024, 3, 5)) << int(TDataImport::Date)
                               << QVariant("2024-03-05");
    QTest::newRow("date text") << QVariant("2025-1-9") << int(TDataImport::Date) << QVariant("2025-01-09");
    QTest::newRow("date serial") << QVariant(45356.0) << int(TDataImport::Date) << QVariant("2024-03-05");
    QTest::newRow("empty date") << QVariant(" ") << int(TDataImport::Date) << null;
    QTest::newRow("number") << QVariant(12) << int(TDataImport::Number) << QVariant(12.0);
    QTest::newRow("number text") << QVariant(" 2.5") << int(TDataImport::Number) << QVariant(2.5);
    QTest::newRow("empty number") << null << int(TDataImport::Number) << QVariant(0.0);
    QTest::newRow("whole number as text") << QVariant(1003.0) << int(TDataImport::Text) << QVariant("1003");
    QTest::newRow("text") << QVariant("含'引号") << int(TDataImport::Text) << QVariant("含'引号");
}

void TestDataImport::cellValues()
{
    QFETCH(QVariant, cell);
    QFETCH(int, kind);
    QFETCH(QVariant, bound);
    // Only nullness and string form are compared, so 12 and 12.0 both match as "12".
    const QVariant value = TDataImport::Converted(cell, TDataImport::Kind(kind), 2, QStringLiteral("列"));
    QCOMPARE(value.isNull(), bound.isNull());
    if (!bound.isNull())
        QCOMPARE(value.toString(), bound.toString());
}

namespace {

// The goods of the fixture workbook as its rows read, the headings first.
QList<QVariantList> GoodsSheet(const QVariant& thirdStock)
{
    // The heading row comes first, then three goods. thirdStock fills 库存数量 of the fourth row, so
    // tests choose whether it is valid; QVariant() gives null, which converts to 0.
    return {{"器材编号", "器材名称", "器材类别", "规格型号", "库存数量", "单价", "用途", "存放位置",
             "购置日期", "保修日期", "附加说明"},
            {"QC001", "放大器", "设备", "AMP-860", 12.0, 350.5, "干线", "一号库", QDate(2024, 3, 5),
             QDate(2026, 3, 5), "含'引号"},
            {"QC002", "分支器", "器件", "FZ-4", "", "", "分配", "二号库", "", "2025-1-9", ""},
            {1003.0, "同轴电缆", "线材", "SYWV-75-5", thirdStock, 2.8, "入户", "", "", "", "$备注"}};
}

} // namespace

void TestDataImport::importsTheSheetShown()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    SignInOperator();
    // Goods key 70 exists before the import, so the tests can see rows added beside it and later
    // block clearing through a stock-in that names it.
    QVERIFY_SQL(db.Run(QStringLiteral("insert into DEZU_QC_GOODS (GOODS_ID, gNAME) values (70, '旧器材')")));
    ImportWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY2(w.Open(t.Messages(), QStringLiteral("器材资料")), w.ui.Why());
    QCOMPARE(w.RowsShown(), 3);
    // Clearing the table is off until the operator checks it.
    QVERIFY(!w.window.findChild<QCheckBox*>(QStringLiteral("cbClear"))->isChecked());

    // 库存数量 of the sheet's fourth row reads "很多": nothing goes in, and the message says where.
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    // The fixture's fourth row holds the text 很多 as stock. Row numbers in the message count the
    // heading as row 1.
    QVERIFY2(t.Messages().LastText().contains(QStringLiteral("第4行“库存数量”")),
             qPrintable(t.Messages().LastText()));
    QVERIFY(t.Messages().LastText().contains(QStringLiteral("没有导入任何数据")));
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 1);

    // Emptying the goods first while a stock-in names one of them: refused before any cell, and
    // the goods stay.
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_QC_IN_MAIN (IN_MAIN_ID, IN_NO, STATE) values (5, 'RK005', 1)")));
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into DEZU_QC_IN_DETAIL (IN_DETAIL_ID, INMAIN_ID, GOODS_ID, In_Num) "
                              "values (1, 5, 70, 3)")));
    // Checking cbClear makes the import ask for confirmation, answered Yes here. The reference
    // from stock-in RK005 then refuses the import before any cell is read.
    QVERIFY2(w.ui.ClickCheckBox(QStringLiteral("cbClear")), w.ui.Why());
    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    QVERIFY2(t.Messages().LastText().startsWith(QStringLiteral(
                 "表DEZU_QC_GOODS的资料正被入库单“RK005”引用（DEZU_QC_IN_DETAIL），不能清除原有的数据")),
             qPrintable(t.Messages().LastText()));
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 1);
    // Removes the reference so the import below can empty the table.
    QVERIFY_SQL(db.Run(QStringLiteral("delete from DEZU_QC_IN_DETAIL")));

    // The same rows with a number there: emptying the table first is the operator's choice.
    const TDataImport import =
        TDataImport::Load(t.FilePath(QStringLiteral("Sys/DataAmin.ini")), QStringLiteral("器材资料"));
    QCOMPARE(import.Run(db, GoodsSheet(QVariant()), true), 3);
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 3);
    QCOMPARE(GoodsRow(db, 1),
             (QStringList{"QC001", "放大器", "12", "350.5", "2024-03-05", "2026-03-05", "含'引号"}));
    // Empty stock and price become 0, an empty purchase date becomes null, and the text date
    // 2025-1-9 is normalised.
    QCOMPARE(GoodsRow(db, 2), (QStringList{"QC002", "分支器", "0", "0", "<null>", "2025-01-09", ""}));
    QCOMPARE(GoodsRow(db, 3), (QStringList{"1003", "同轴电缆", "0", "2.8", "<null>", "<null>", "$备注"}));
    // The next goods drawn by the program follow the imported keys.
    QCOMPARE(db.GetTbId(QStringLiteral("DEZU_QC_GOODS"), QStringLiteral("GOODS_ID")), QStringLiteral("4"));
}

void TestDataImport::everyCellAndUniqueValueIsCheckedFirst_data()
{
    QTest::addColumn<QList<QVariantList>>("sheet");
    QTest::addColumn<QString>("named");
    // Each case changes one cell of a fresh copy. Index 2 is sheet row 3, the number the message
    // gives.
    QList<QVariantList> sheet = GoodsSheet(QVariant());
    sheet[2][4] = QStringLiteral("abc");
    QTest::newRow("bad number") << sheet << QStringLiteral("第3行“库存数量”不是有效的数字");
    sheet = GoodsSheet(QVariant());
    sheet[3][8] = QStringLiteral("下个月");
    QTest::newRow("bad date") << sheet << QStringLiteral("第4行“购置日期”");
    sheet = GoodsSheet(QVariant());
    sheet[3][0] = QStringLiteral(" qc001 ");
    // " qc001 " matches QC001 of row 2, so values are trimmed and compared without case before
    // duplicates are looked for.
    QTest::newRow("twice in the file") << sheet << QStringLiteral("第4行“器材编号”的值“qc001”与第2行重复");
    sheet = GoodsSheet(QVariant());
    sheet[2][0] = QStringLiteral("QC900");
    // QC900 collides with the existing qc900 of key 70, again without regard to case.
    QTest::newRow("already in the table")
        << sheet << QStringLiteral("第3行“器材编号”的值“QC900”在原有资料中已经存在");
}

void TestDataImport::everyCellAndUniqueValueIsCheckedFirst()
{
    QFETCH(QList<QVariantList>, sheet);
    QFETCH(QString, named);
    TestDatabase t;
    TDBAction& db = t.Db();
    SignInOperator();
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_QC_GOODS (GOODS_ID, gNo, gNAME) values (70, 'qc900', '旧器材')")));
    const TDataImport import =
        TDataImport::Load(t.FilePath(QStringLiteral("Sys/DataAmin.ini")), QStringLiteral("器材资料"));
    try {
        import.Run(db, sheet, false);
        QFAIL("the sheet was imported");
    } catch (const TRefusal& e) {
        QVERIFY2(e.Message().contains(named), qPrintable(e.Message()));
    }
    // The refused sheet leaves only the existing key 70.
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 1);
}

void TestDataImport::referredRowsAreNotEmptied_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("referrer");
    QTest::addColumn<QString>("refusal");
    // Stock-in 5 and stock-out 6 are inserted in every case, so each refusal can name its document
    // by number.
    QTest::newRow("goods on an audited stock-in")
        << "器材资料"
        << "insert into DEZU_QC_IN_DETAIL (IN_DETAIL_ID, INMAIN_ID, GOODS_ID, In_Num) values (1, 5, 70, 3)"
        << "表DEZU_QC_GOODS的资料正被入库单“RK005”引用（DEZU_QC_IN_DETAIL）";
    QTest::newRow("goods on a stock-out")
        << "器材资料"
        << "insert into DEZU_QC_OUT_DETAIL (OUT_DETAIL_ID, OUTMAIN_ID, GOODS_ID, OUT_NUM) values (1, 6, 70, "
           "1)"
        << "表DEZU_QC_GOODS的资料正被出库单“CK006”引用（DEZU_QC_OUT_DETAIL）";
    // Supplier 4 becomes referenced once goods 70 points at it.
    QTest::newRow("supplier of goods") << "供应商资料"
                                       << "update DEZU_QC_GOODS set GysId=4 where GOODS_ID=70"
                                       << "表DEZU_QC_GYS的资料正被器材“QC070”引用（DEZU_QC_GOODS）";
}

// Emptying a table first is refused while other records refer to its rows; nothing is written.
void TestDataImport::referredRowsAreNotEmptied()
{
    QFETCH(QString, type);
    QFETCH(QString, referrer);
    QFETCH(QString, refusal);
    TestDatabase t;
    TDBAction& db = t.Db();
    SignInOperator();
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_QC_GOODS (GOODS_ID, gNo, gNAME) values (70, 'QC070', '旧器材')")));
    QVERIFY_SQL(db.Run(QStringLiteral("insert into DEZU_QC_GYS (GYS_ID, GYSName) values (4, '老供应商')")));
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_QC_IN_MAIN (IN_MAIN_ID, IN_NO, STATE) values (5, 'RK005', 1)")));
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_QC_OUT_MAIN (OUT_MAIN_ID, OUT_NO, STATE) values (6, 'CK006', 1)")));
    QVERIFY_SQL(db.Run(referrer));
    const TDataImport import = TDataImport::Load(t.FilePath(QStringLiteral("Sys/DataAmin.ini")), type);
    const QList<QVariantList> suppliers{{"供应商名称", "联系电话", "传真", "联系地址", "联系人"},
                                        {"广电器材公司", "", "", "", ""}};
    const QList<QVariantList>& sheet =
        type == QStringLiteral("器材资料") ? GoodsSheet(QVariant()) : suppliers;
    try {
        import.Run(db, sheet, true);
        QFAIL("the table was emptied");
    } catch (const TRefusal& e) {
        QVERIFY2(e.Message().contains(refusal), qPrintable(e.Message()));
    }
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 1);
    // The refused emptying wrote nothing to either table.
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GYS")), 1);
    // Unless emptying is asked for, the rows are added beside the ones referred to.
    QCOMPARE(import.Run(db, sheet, false), int(sheet.size()) - 1);
}

void TestDataImport::onlyAnAdministratorImports()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    // A second operator who is not the one SignInOperator uses by default; Run refuses for them
    // and writes nothing.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                              "values (50, 'ZQ', '收费员', 'x', 2)")));
    SignInOperator(QStringLiteral("收费员"));
    const TDataImport import =
        TDataImport::Load(t.FilePath(QStringLiteral("Sys/DataAmin.ini")), QStringLiteral("器材资料"));
    QVERIFY_THROWS_EXCEPTION(TRefusal, import.Run(db, GoodsSheet(QVariant()), false));
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GOODS")), 0);
}

void TestDataImport::refusedSheetsWriteNothing()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    // One existing supplier, so a count of 1 shows the refused sheet added none.
    QVERIFY_SQL(db.Run(QStringLiteral("insert into DEZU_QC_GYS (GYS_ID, GYSName) values (1, '老供应商')")));
    const int categories = Count(db, QStringLiteral("DEZU_JB_YHLBGL"));
    QVERIFY(categories > 0);
    SignInOperator();
    ImportWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    // A sheet without a configured column.
    QVERIFY2(w.Open(t.Messages(), QStringLiteral("供应商资料")), w.ui.Why());
    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    // The fixture's supplier sheet lacks the 联系电话 column, and the message names it.
    QVERIFY2(t.Messages().LastText().contains(QStringLiteral("联系电话")),
             qPrintable(t.Messages().LastText()));
    QCOMPARE(Count(db, QStringLiteral("DEZU_QC_GYS")), 1);

    // Emptying the categories that subscribers carry is refused, naming one of them.
    QVERIFY_SQL(db.Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, YHLB) "
                                      "select 900, 'YH900', '王五', min(YHLB) from DEZU_JB_YHLBGL")));
    QVERIFY2(w.ui.PickFromCombo(QStringLiteral("cbType"), QStringLiteral("用户类别")), w.ui.Why());
    // Choosing another type reads that sheet of the same workbook: two data rows.
    QCOMPARE(w.RowsShown(), 2);
    QVERIFY2(w.ui.ClickCheckBox(QStringLiteral("cbClear")), w.ui.Why());
    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    QVERIFY2(t.Messages().LastText().contains(QStringLiteral(
                 "表DEZU_JB_YHLBGL的资料正被用户“YH900”引用（DEZU_YW_YHGL），不能清除原有的数据")),
             qPrintable(t.Messages().LastText()));
    QCOMPARE(Count(db, QStringLiteral("DEZU_JB_YHLBGL")), categories);

    // Without emptying, the sheet's category given twice is refused before anything is written.
    QVERIFY2(w.ui.ClickCheckBox(QStringLiteral("cbClear")), w.ui.Why());
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    QVERIFY2(t.Messages().LastText().contains(QStringLiteral("与第2行重复")),
             qPrintable(t.Messages().LastText()));
    QCOMPARE(Count(db, QStringLiteral("DEZU_JB_YHLBGL")), categories);
    // Emptying is turned back on so the import asks again and the No answer can be tested.
    QVERIFY2(w.ui.ClickCheckBox(QStringLiteral("cbClear")), w.ui.Why());

    // Saying no to emptying the table imports nothing.
    const int shown = int(t.Messages().shown.size());
    t.Messages().answers << QMessageBox::No;
    QVERIFY2(w.ui.Click(QStringLiteral("导入[&I]")), w.ui.Why());
    // Only the question itself was added to the messages shown, and the table is unchanged.
    QCOMPARE(int(t.Messages().shown.size()), shown + 1);
    QCOMPARE(Count(db, QStringLiteral("DEZU_JB_YHLBGL")), categories);
}

QTEST_MAIN(TestDataImport)
#include "tst_dataimport.moc"
