/*
 * QtTest cases for the reversible TZqEncrypt stored forms and for TPasswordHash. The cipher is
 * checked against a vector file, for the length of its stored forms, for agreement between its two
 * method names, on odd input, and with a key taken from the deployment setting. The hash is
 * checked for salting, for verification and for the legacy stored form it still accepts.
 */
#include "TPasswordHash.h"
#include "TZqEncrypt.h"
#include "TestProgramFolder.h"
#include "TextCodec.h"

#include <QFile>
#include <QTest>

class TestCipher : public QObject
{
    Q_OBJECT
private slots:
    void knownAnswers_data();
    void knownAnswers();
    void storedFormLength_data();
    void storedFormLength();
    void bothNamesAgree();
    void degenerateStoredForms_data();
    void degenerateStoredForms();
    void chineseTextIsCodePage936();
    void keyStringFromDeploymentSetting();
    void garbageDecryptsWithoutCrash();
    void passwordHash();
    void legacyStoredPasswordVerifies();
};

void TestCipher::knownAnswers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stored");
    // Lines starting with # and blank lines are skipped, and the first other line is a header;
    // each data line holds a key, a plain text and a stored form split by tabs.
    QFile file(QStringLiteral(TEST_DATA_DIR "/cipher-vectors.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    bool header = true;
    while (!file.atEnd()) {
        // chopped(1) drops the line's trailing newline.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList cols = line.split(u'\t');
        // Rows are named key/plain so that a failing vector can be told apart from the others.
        QTest::addRow("%s/%s", qPrintable(cols[0]), qPrintable(cols[1])) << cols[0] << cols[1] << cols[2];
    }
}

void TestCipher::knownAnswers()
{
    QFETCH(QString, key);
    QFETCH(QString, plain);
    QFETCH(QString, stored);
    QCOMPARE(TZqEncrypt::EncryptWithKey(plain, key), stored);
    QCOMPARE(TZqEncrypt::DecryptWithKey(stored, key), plain);
}

void TestCipher::storedFormLength_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("padding");
    // The length and padding follow Base64 of the plain bytes: 1 byte gives 4 characters with two
    // =, 3 bytes give none, and 4 bytes give 8 characters with two.
    QTest::newRow("1 byte") << "x" << 4 << 2;
    QTest::newRow("2 bytes") << "xy" << 4 << 1;
    QTest::newRow("3 bytes") << "xyz" << 4 << 0;
    QTest::newRow("4 bytes") << "wxyz" << 8 << 2;
    // A Chinese character counts as 2 bytes, as in code page 936.
    QTest::newRow("one Chinese character is 2 bytes") << "中" << 4 << 1;
}

void TestCipher::storedFormLength()
{
    QFETCH(QString, plain);
    QFETCH(int, length);
    QFETCH(int, padding);
    const QString stored = TZqEncrypt::EncryptWithKey(plain, QString());
    QCOMPARE(stored.size(), length);
    QCOMPARE(stored.count(u'='), padding);
}

void TestCipher::bothNamesAgree()
{
    TestProgramFolder folder;
    const TZqEncrypt cipher;
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("Provider=SQLOLEDB;Pwd=x"),
                                QStringLiteral("密码123")}) {
        // Encrypt and GetEncryptResult, like Decrypt and GetResultEncrypt, are two names for the
        // same operation and must agree on every text, the empty one included.
        const QString stored = cipher.Encrypt(text);
        QCOMPARE(cipher.GetEncryptResult(text), stored);
        QCOMPARE(cipher.Encrypt(text), stored); // equal texts give equal stored forms
        QCOMPARE(cipher.Decrypt(stored), text);
        QCOMPARE(cipher.GetResultEncrypt(stored), text);
    }
}

void TestCipher::degenerateStoredForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString();
    // A stored form shorter than one four-character group decodes to empty text.
    QTest::newRow("three characters") << QStringLiteral("ZfY");
}

void TestCipher::degenerateStoredForms()
{
    QFETCH(QString, stored);
    QCOMPARE(TZqEncrypt::DecryptWithKey(stored, QString()), QString());
}

void TestCipher::chineseTextIsCodePage936()
{
    const QString plain = QStringLiteral("有线电视");
    const QByteArray stored = QByteArray::fromBase64(TZqEncrypt::EncryptWithKey(plain, QString()).toLatin1());
    // Once Base64-decoded, the stored form is exactly as long as the GB18030 bytes of the text:
    // four characters give eight bytes.
    QCOMPARE(stored.size(), TextCodec::ToGb18030(plain).size());
    QCOMPARE(stored.size(), 8);
    QCOMPARE(TZqEncrypt::DecryptWithKey(TZqEncrypt::EncryptWithKey(plain, QString()), QString()), plain);
}

void TestCipher::keyStringFromDeploymentSetting()
{
    TestProgramFolder folder;
    const TZqEncrypt cipher;
    // Without a CipherKey setting, the instance matches the static cipher with an empty key.
    QCOMPARE(cipher.Encrypt(QStringLiteral("sa")),
             TZqEncrypt::EncryptWithKey(QStringLiteral("sa"), QString()));
    // The cipher made before this setting picks up the new key, so the key is read when Encrypt
    // runs.
    folder.SetDeploySetting(QStringLiteral("CipherKey"), QStringLiteral("k"));
    QCOMPARE(cipher.Encrypt(QStringLiteral("sa")), QStringLiteral("c0U="));
    QCOMPARE(cipher.Decrypt(QStringLiteral("c0U=")), QStringLiteral("sa"));
}

void TestCipher::garbageDecryptsWithoutCrash()
{
    // Not a stored form of anything: meaningless text, but no crash and no error.
    const QString plain = TZqEncrypt::DecryptWithKey(QStringLiteral("Data Source=x;!!**"), QString());
    QVERIFY(plain != QStringLiteral("Data Source=x;!!**"));
}

void TestCipher::passwordHash()
{
    const QString stored = TPasswordHash::Hash(QStringLiteral("s3cret"));
    QVERIFY(TPasswordHash::IsHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
    QVERIFY(stored != TPasswordHash::Hash(QStringLiteral("s3cret"))); // salted
    QVERIFY(TPasswordHash::Verify(QStringLiteral("s3cret"), stored).ok);
    QVERIFY(!TPasswordHash::Verify(QStringLiteral("s3cret"), stored).needsRehash);
    QVERIFY(!TPasswordHash::Verify(QStringLiteral("S3cret"), stored).ok);
    QVERIFY(!TPasswordHash::Verify(QString(), stored).ok);
    QVERIFY(!TPasswordHash::Verify(QStringLiteral("s3cret"), QStringLiteral("pbkdf2-sha256$x$y$z")).ok);
    // A row asking for an absurd iteration count is refused at once instead of running it.
    QStringList parts = stored.split(u'$');
    parts[1] = QStringLiteral("4000000000");
    QVERIFY(!TPasswordHash::Verify(QStringLiteral("s3cret"), parts.join(u'$')).ok);
}

void TestCipher::legacyStoredPasswordVerifies()
{
    TestProgramFolder folder;
    // A value that is not in the hash form still verifies when it matches, and needsRehash tells
    // the caller to store a new hash.
    const auto right = TPasswordHash::Verify(QStringLiteral("admin"), QStringLiteral("ZfDExoI="));
    QVERIFY(right.ok);
    QVERIFY(right.needsRehash);
    QVERIFY(!TPasswordHash::Verify(QStringLiteral("admin1"), QStringLiteral("ZfDExoI=")).ok);
}

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
