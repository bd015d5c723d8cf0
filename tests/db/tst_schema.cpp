// The schema as the program relies on it: column order, generators, the full-name trigger,
// Turkish upper-casing in searches, defaults, and what deleting a template leaves.

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::db;

// The slots run in declaration order against one database that initTestCase creates, and they
// share a single transaction that is committed only in cleanupTestCase. Every row one slot writes
// is therefore visible to the slots after it. This is why turkishUpperCaseSearch first deletes all
// KART rows, and why the keys here come from the generators or from fixed values.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kartColumnsInTableOrder();
    void generatorFillsKeyAndAbandonedRowLeavesGap();
    void fullNameFilledByDatabase_data();
    void fullNameFilledByDatabase();
    void turkishUpperCaseSearch();
    void deletingTemplateKeepsItsFields();
    void selDefaultsToH();

private:
    QVariant scalar(const QString &sql);
    QTemporaryDir m_dir;
    Connection m_connection;
    // Created in initTestCase with the test object as parent. Every Statement and Dataset below
    // runs inside it.
    Transaction *m_transaction = nullptr;
};

void TestSchema::initTestCase()
{
    test::useBuildFirebird();
    QVERIFY(m_dir.isValid());
    const QString path = test::createTestDatabase(m_dir.filePath(QStringLiteral("schema.fdb")));
    QVERIFY(!path.isEmpty());
    ConnectionParams params;
    params.database = path;
    Result<void> opened = m_connection.open(params);
    QVERIFY2(opened.ok(), qPrintable(opened.error().message));
    m_transaction = new Transaction(&m_connection, this);
}

void TestSchema::cleanupTestCase()
{
    if (m_transaction)
        (void)m_transaction->commit();
    m_connection.close();
}

// When the query fails, the error is logged and an invalid QVariant is returned. The failure then
// shows up as a mismatch in the caller's QCOMPARE rather than ending the slot at this point.
QVariant TestSchema::scalar(const QString &sql)
{
    Statement s(m_transaction, sql);
    Result<QVariant> v = s.scalar();
    if (!v) {
        qWarning("%s", qPrintable(v.error().message));
        return {};
    }
    return v.value();
}

// SELECT * returns the columns in table position order, so the comparison fixes the order of the
// KART columns as well as their names.
void TestSchema::kartColumnsInTableOrder()
{
    const QStringList expected = {
        "KART_ID",    "ADI",           "SOYADI",        "ADI_SOYADI",  "UNVANI",       "KARIYER",       "MESLEGI",
        "GRUP",       "OZEL_KOD_1",    "OZEL_KOD_2",    "OZEL_KOD_3",  "IS_ADRES_1",   "IS_ADRES_2",    "IS_IL",
        "IS_ILCE",    "IS_TEL_1",      "IS_TEL_2",      "IS_DAHILI_1", "IS_DAHILI_2",  "IS_POSTA_KODU", "FAKS",
        "WEB",        "MAIL",          "VERGI_DAIRESI", "VERGI_NO",    "BANKA_1",      "BANKA_2",       "HESAP_NO_1",
        "HESAP_NO_2", "EV_ADRES_1",    "EV_ADRES_2",    "EV_IL",       "EV_ILCE",      "EV_TEL",        "CEP_TEL_1",
        "CEP_TEL_2",  "EV_POSTA_KODU", "SICIL_NO",      "NICK_NAME",   "DOGUM_YERI",   "DOGUM_TARIHI",  "BAGKUR",
        "SSK",        "NOTLAR",        "ISTIHBARAT",    "KART_RESMI",  "KAYIT_TARIHI", "FIRMA_SAHIS",   "TCKIMLIK",
        "SEC"};
    Dataset kart(m_transaction);
    kart.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(kart.open().ok());
    QStringList names;
    for (int c = 0; c < kart.fieldCount(); ++c)
        names.append(kart.fieldName(c));
    QCOMPARE(names, expected);
    // Besides the order, the kinds that matter are checked: the birth date reads as DateTime,
    // NOTLAR as a text blob and KART_RESMI as a binary blob. ADI_SOYADI has length 150 and SEC has
    // length 1.
    QCOMPARE(kart.fieldType(kart.fieldIndex("DOGUM_TARIHI")), FieldType::DateTime);
    QCOMPARE(kart.fieldType(kart.fieldIndex("NOTLAR")), FieldType::TextBlob);
    QCOMPARE(kart.fieldType(kart.fieldIndex("KART_RESMI")), FieldType::BinaryBlob);
    QCOMPARE(kart.fieldLength(kart.fieldIndex("ADI_SOYADI")), 150);
    QCOMPARE(kart.fieldLength(kart.fieldIndex("SEC")), 1);
}

// The dataset takes the key from GEN_GRUP_ID when append is called, not when the row is posted,
// and cancel does not give the value back. For example, if the generator stands at 10, the
// cancelled row held 11 and the posted row gets 12, and no row with 11 is ever stored.
void TestSchema::generatorFillsKeyAndAbandonedRowLeavesGap()
{
    Dataset grup(m_transaction);
    grup.setSelectSql(QStringLiteral("SELECT GRUP_ID, GRUP_ADI FROM GRUP ORDER BY GRUP_ID"));
    grup.setInsertSql(QStringLiteral("INSERT INTO GRUP (GRUP_ID, GRUP_ADI) VALUES (:GRUP_ID, :GRUP_ADI)"));
    grup.setGenerator(QStringLiteral("GEN_GRUP_ID"), QStringLiteral("GRUP_ID"));
    QVERIFY(grup.open().ok());
    // GEN_ID with an increment of 0 reads the generator's current value without moving it on.
    const qint64 before = scalar(QStringLiteral("SELECT GEN_ID(GEN_GRUP_ID, 0) FROM RDB$DATABASE")).toLongLong();

    QVERIFY(grup.append().ok());
    const qint64 abandoned = grup.field("GRUP_ID").toLongLong();
    QCOMPARE(abandoned, before + 1);
    grup.cancel();

    QVERIFY(grup.append().ok());
    QCOMPARE(grup.field("GRUP_ID").toLongLong(), before + 2);
    QVERIFY(grup.setField("GRUP_ADI", QStringLiteral("Müşteriler")).ok());
    QVERIFY(grup.post().ok());
    QCOMPARE(scalar(QStringLiteral("SELECT MAX(GRUP_ID) FROM GRUP")).toLongLong(), before + 2);
    // The key of the abandoned row must not exist in GRUP. This shows that cancel stored nothing.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM GRUP WHERE GRUP_ID = %1").arg(abandoned)).toInt(), 0);
}

// Each row gives ADI, SOYADI and UNVANI, and the ADI_SOYADI the database should fill in. The rows
// cover trimming of blanks, one name part missing, blank names falling back to the title, and all
// three NULL giving NULL.
void TestSchema::fullNameFilledByDatabase_data()
{
    QTest::addColumn<QVariant>("adi");
    QTest::addColumn<QVariant>("soyadi");
    QTest::addColumn<QVariant>("unvani");
    QTest::addColumn<QVariant>("expected");
    const QVariant null;
    QTest::newRow("given and surname") << QVariant("Ali") << QVariant("Veli") << QVariant("Kalite Ltd.")
                                       << QVariant("Ali Veli");
    QTest::newRow("blanks trimmed") << QVariant("  Şükrü ") << QVariant(" Çağlayan  ") << null
                                    << QVariant("Şükrü Çağlayan");
    QTest::newRow("given only") << QVariant("Ali") << null << null << QVariant("Ali");
    QTest::newRow("surname only") << null << QVariant("Veli") << null << QVariant("Veli");
    QTest::newRow("title only") << null << null << QVariant("Kalite Ltd.") << QVariant("Kalite Ltd.");
    QTest::newRow("blank names take title")
        << QVariant("  ") << QVariant("") << QVariant("Işık A.Ş.") << QVariant("Işık A.Ş.");
    QTest::newRow("nothing") << null << null << null << null;
}

void TestSchema::fullNameFilledByDatabase()
{
    QFETCH(QVariant, adi);
    QFETCH(QVariant, soyadi);
    QFETCH(QVariant, unvani);
    QFETCH(QVariant, expected);
    // An increment of 1 takes a fresh key for each data row, because rows from earlier data rows
    // are still present in the shared transaction.
    const int id = scalar(QStringLiteral("SELECT GEN_ID(GEN_KART_ID, 1) FROM RDB$DATABASE")).toInt();
    Statement insert(
        m_transaction,
        QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI) VALUES (:ID, :ADI, :SOYADI, :UNVANI)"));
    insert.setParam("ID", id);
    insert.setParam("ADI", adi);
    insert.setParam("SOYADI", soyadi);
    insert.setParam("UNVANI", unvani);
    Result<int> done = insert.execute();
    QVERIFY2(done.ok(), qPrintable(done.error().message));
    // ADI_SOYADI is not in the insert, so the value read here can only be the one the database
    // computed.
    QCOMPARE(scalar(QStringLiteral("SELECT ADI_SOYADI FROM KART WHERE KART_ID = %1").arg(id)), expected);

    // An update runs the same rule.
    Statement update(m_transaction, QStringLiteral("UPDATE KART SET ADI = 'Zeynep' WHERE KART_ID = :ID"));
    update.setParam("ID", id);
    QVERIFY(update.execute().ok());
    // After the update ADI is 'Zeynep', so the title no longer counts. For example, " Çağlayan  "
    // gives "Zeynep Çağlayan". A NULL surname turns into an empty string through toString, which
    // gives just "Zeynep".
    const QString surname = soyadi.toString().trimmed();
    QCOMPARE(scalar(QStringLiteral("SELECT ADI_SOYADI FROM KART WHERE KART_ID = %1").arg(id)).toString(),
             surname.isEmpty() ? QStringLiteral("Zeynep") : QStringLiteral("Zeynep ") + surname);
}

void TestSchema::turkishUpperCaseSearch()
{
    Statement wipe(m_transaction, QStringLiteral("DELETE FROM KART"));
    QVERIFY(wipe.execute().ok());
    Statement insert(m_transaction, QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI) "
                                                   "VALUES (GEN_ID(GEN_KART_ID, 1), :ADI, :SOYADI, :UNVANI)"));
    // An empty string in this table is bound as NULL rather than as ''.
    const QList<QStringList> cards = {{"Ali", "Veli", ""},
                                      {"", "", "Kalite Ltd."},
                                      {"Mehmet", "Öz", "Işıklı Ticaret"},
                                      {"Aliye", "Kılıç", ""},
                                      {"Salih", "Yıldız", ""}};
    for (const QStringList &c : cards) {
        insert.setParam("ADI", c.at(0).isEmpty() ? QVariant() : QVariant(c.at(0)));
        insert.setParam("SOYADI", c.at(1).isEmpty() ? QVariant() : QVariant(c.at(1)));
        insert.setParam("UNVANI", c.at(2).isEmpty() ? QVariant() : QVariant(c.at(2)));
        QVERIFY(insert.execute().ok());
    }
    // "ALI" with a dotless I must not match "Ali": upper-casing follows Turkish rules.
    Statement search(m_transaction, QStringLiteral("SELECT ADI_SOYADI FROM KART WHERE UPPER(ADI_SOYADI) LIKE '%ALİ%' "
                                                   "OR UPPER(UNVANI) LIKE '%ALİ%' ORDER BY ADI_SOYADI"));
    QVERIFY(search.open().ok());
    QStringList found;
    while (search.next())
        found.append(search.value(0).toString());
    // Upper-casing "Kalite Ltd." and "Salih Yıldız" yields "ALİ" from their dotted i, so they
    // match. "Işıklı Ticaret" upper-cases to "IŞIKLI TİCARET", which contains no "ALİ", so its
    // card "Mehmet Öz" is left out. The results come back sorted by ADI_SOYADI.
    QCOMPARE(found, QStringList({"Ali Veli", "Aliye Kılıç", "Kalite Ltd.", "Salih Yıldız"}));

    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE UPPER(ADI_SOYADI) LIKE '%ALI%'")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE UPPER(UNVANI) LIKE 'IŞIKLI%'")).toInt(), 1);
}

// The delete reports one row, yet both ALANLAR rows of template 77 are still there. Removing a
// template does not cascade to its fields.
void TestSchema::deletingTemplateKeepsItsFields()
{
    Statement sablon(m_transaction, QStringLiteral("INSERT INTO SABLON (SABLON_ID, SABLON_ADI) VALUES (:ID, 'Zarf')"));
    sablon.setParam("ID", 77);
    QVERIFY(sablon.execute().ok());
    Statement alan(m_transaction, QStringLiteral("INSERT INTO ALANLAR (ALANLAR_ID, SABLON_ID, ALAN_ADI, SOL) "
                                                 "VALUES (GEN_ID(GEN_ALANLAR_ID, 1), 77, :ALAN, 1.5)"));
    for (const char *name : {"ADI_SOYADI", "IS_ADRES_1"}) {
        alan.setParam("ALAN", QString::fromLatin1(name));
        QVERIFY(alan.execute().ok());
    }
    Statement del(m_transaction, QStringLiteral("DELETE FROM SABLON WHERE SABLON_ID = 77"));
    Result<int> deleted = del.execute();
    QVERIFY(deleted.ok());
    QCOMPARE(deleted.value(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ALANLAR WHERE SABLON_ID = 77")).toInt(), 2);
}

// SEC is not given in the insert, so the value read back comes from the column's default.
void TestSchema::selDefaultsToH()
{
    Statement insert(m_transaction, QStringLiteral("INSERT INTO KART (KART_ID, ADI) VALUES (990001, 'Sec')"));
    QVERIFY(insert.execute().ok());
    QCOMPARE(scalar(QStringLiteral("SELECT SEC FROM KART WHERE KART_ID = 990001")).toString(), QStringLiteral("H"));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
