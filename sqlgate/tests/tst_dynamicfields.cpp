/*
 * Tests how TDSDesigner names generated fields and how TDynamicFildDesign builds persistent fields
 * on an open DataSet. A name is the data set's object name plus the field name with blanks, dots
 * and Chinese characters removed; when nothing usable is left, the class name without its T, or
 * Field, stands in. CreateFields puts added fields first, owned by the data set, then one field
 * per column, owned by the data set's owner. A second call replaces the earlier fields.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDynamicFildDesign.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"

#include <QTest>

#include <memory>

namespace {

// Keeps list order, so comparing the result checks both names and order.
QStringList Names(const QList<TPersistentField*>& fields)
{
    QStringList out;
    for (const TPersistentField* field : fields)
        out << field->objectName();
    return out;
}

} // namespace

class tst_dynamicfields : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup()
    {
        m_db.reset();
        QVERIFY_NO_WINDOW_LEFT();
    }

    void generatedNames_data();
    void generatedNames();
    void extraFieldsThenOnePerDefinition();
    void collidingAndChineseNames();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void tst_dynamicfields::generatedNames_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // Numbers 0 and 1 add no suffix and 2 appends 2, so YH_NO with 2 gives qryYH_NO2.
    QTest::newRow("plain") << "YH_NO"
                           << "TStringField" << 1 << "qryYH_NO";
    QTest::newRow("numbered") << "YH_NO"
                              << "TStringField" << 2 << "qryYH_NO2";
    QTest::newRow("blanks and dots") << "a b.c"
                                     << "TStringField" << 0 << "qryabc";
    // With nothing left after cleaning, the class name without its T replaces the field name, or
    // Field when no class is given.
    QTest::newRow("chinese only") << "用户名称"
                                  << "TDSDesigner" << 1 << "qryDSDesigner";
    QTest::newRow("chinese, no class") << "用户名称"
                                       << "" << 1 << "qryField";
    // A leading digit keeps the digit behind the class name, so 1号 with TIntegerField and 3 gives
    // qryIntegerField13.
    QTest::newRow("leading digit") << "1号"
                                   << "TIntegerField" << 3 << "qryIntegerField13";
    // Only the Chinese characters are dropped; the underscore stays.
    QTest::newRow("mixed") << "用户_ID"
                           << "TIntegerField" << 1 << "qry_ID";
}

void tst_dynamicfields::generatedNames()
{
    QFETCH(QString, field);
    QFETCH(QString, className);
    QFETCH(int, number);
    QFETCH(QString, expected);
    DataSet dataset;
    // The object name qry is the prefix of every expected name.
    dataset.setObjectName(QStringLiteral("qry"));
    QCOMPARE(TDSDesigner::GenerateName(&dataset, field, className, number), expected);
}

// Listed fields come first, named after the data set; then one field per definition, typed by
// the table's declared columns, a decimal column marked as currency.
void tst_dynamicfields::extraFieldsThenOnePerDefinition()
{
    QObject form;
    auto* fees = new DataSet(CurDBAction, &form);
    fees->setObjectName(QStringLiteral("qryFee"));
    fees->SetTableName(QStringLiteral("DEZU_YW_SFRECORD"));
    fees->SetSQL(QStringLiteral("select SFRECORD_ID, SFJE, SF_DATE from DEZU_YW_SFRECORD"));
    fees->Open();

    TDynamicFildDesign design;
    // Added fields take a name, class, kind and size; the lookup field's size 40 and its name as
    // display label are checked below.
    design.AddField(QStringLiteral("Total"), QStringLiteral("TCurrencyField"), TFieldKind::fkCalculated, 0);
    design.AddField(QStringLiteral("AreaName"), QStringLiteral("TStringField"), TFieldKind::fkLookup, 40);
    design.CreateFields(fees);
    QList<TPersistentField*> fields = TPersistentField::FieldsOf(fees);
    QCOMPARE(Names(fields), QStringList({"qryFeeTotal", "qryFeeAreaName", "qryFeeSFRECORD_ID", "qryFeeSFJE",
                                         "qryFeeSF_DATE"}));
    QCOMPARE(fields[1]->FieldKind(), TFieldKind::fkLookup);
    QCOMPARE(fields[1]->Size(), 40);
    QCOMPARE(fields[1]->DisplayLabel(), QStringLiteral("AreaName"));
    QCOMPARE(fields[0]->parent(), fees);
    QCOMPARE(fields[2]->parent(), &form); // the definitions' fields belong to the data set's owner
    QCOMPARE(fields[2]->FieldKind(), TFieldKind::fkData);
    // Column types come from the table: SFJE gives a TBCDField marked as currency, SFRECORD_ID a
    // data field without currency, SF_DATE a TDateField.
    QCOMPARE(fields[3]->FieldClass(), QStringLiteral("TBCDField"));
    QVERIFY(fields[3]->Currency());
    QVERIFY(!fields[2]->Currency());
    QCOMPARE(fields[4]->FieldClass(), QStringLiteral("TDateField"));

    // Made again, the fields replace the old ones; without listed fields one per definition.
    TDynamicFildDesign plain;
    // With no added fields, the five earlier fields give way to the three column fields.
    plain.CreateFields(fees);
    QCOMPARE(Names(TPersistentField::FieldsOf(fees)),
             QStringList({"qryFeeSFRECORD_ID", "qryFeeSFJE", "qryFeeSF_DATE"}));
    // Counting the owner's children shows the old column fields were removed, not just left out of
    // the list.
    QCOMPARE(form.findChildren<TPersistentField*>().size(), 3);

    // A data field reads the current row.
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral(
        "insert into DEZU_YW_SFRECORD (SFRECORD_ID, SFJE, SF_DATE) values (9, 12.5, '2026-03-01')")));
    // Reopen reads the inserted row; index 1 is now SFJE, giving 12.5.
    fees->Reopen();
    fees->First();
    QCOMPARE(TPersistentField::FieldsOf(fees).at(1)->Value().toDouble(), 12.5);
}

// Names that clean to the same text get the number 2; Chinese-only names the designer's prefix.
void tst_dynamicfields::collidingAndChineseNames()
{
    QObject form;
    auto* query = new DataSet(CurDBAction, &form);
    query->setObjectName(QStringLiteral("q"));
    query->SetSQL(QStringLiteral("select 1 as \"A B\", 2 as AB, 'x' as 用户名称, 3 as 金额"));
    query->Open();
    TDynamicFildDesign().CreateFields(query);
    const QList<TPersistentField*> fields = TPersistentField::FieldsOf(query);
    QCOMPARE(Names(fields), QStringList({"qAB", "qAB2", "qDSDesigner", "qDSDesigner2"}));
    // The object name is cleaned, but FieldName keeps the column's own text, blank included.
    QCOMPARE(fields[0]->FieldName(), QStringLiteral("A B"));
    QCOMPARE(fields[0]->FieldClass(), QStringLiteral("TIntegerField"));
    // With no declared types, the class follows the selected value: an integer gives TIntegerField
    // and text gives TStringField.
    QCOMPARE(fields[2]->FieldClass(), QStringLiteral("TStringField"));
    QCOMPARE(fields[2]->Value().toString(), QStringLiteral("x"));
}

QTEST_MAIN(tst_dynamicfields)
#include "tst_dynamicfields.moc"
