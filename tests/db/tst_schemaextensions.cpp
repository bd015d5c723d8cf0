// The later additions to the schema, applied to databases made before them: once, twice, over a
// partial earlier addition, and with the rows already stored left as they were.

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "db/SchemaExtensions.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::db;

namespace {

// These are the SABLON_OLCU columns in position order, as they must look after an apply. This
// holds both when the table did not exist and when an earlier, partial form of it was present.
const QStringList kSheetColumns{
    QStringLiteral("SABLON_ID"),    QStringLiteral("SOL_BOSLUK"),   QStringLiteral("SAG_BOSLUK"),
    QStringLiteral("UST_BOSLUK"),   QStringLiteral("ALT_BOSLUK"),   QStringLiteral("SAYFA_ENI"),
    QStringLiteral("SAYFA_BOYU"),   QStringLiteral("ETIKET_ENI"),   QStringLiteral("ETIKET_BOYU"),
    QStringLiteral("YATAY_MESAFE"), QStringLiteral("DIKEY_MESAFE"), QStringLiteral("URUN"),
    QStringLiteral("KAYMA_X"),      QStringLiteral("KAYMA_Y")};

// ALANLAR as the first schema made it, the style columns after them, then the barcode columns.
const QStringList kItemColumns{
    QStringLiteral("ALANLAR_ID"),  QStringLiteral("SABLON_ID"),     QStringLiteral("SABLON_ADI"),
    QStringLiteral("DURUM"),       QStringLiteral("SOL"),           QStringLiteral("UST"),
    QStringLiteral("EN"),          QStringLiteral("BOY"),           QStringLiteral("FONT_SIZE"),
    QStringLiteral("ALAN_ADI"),    QStringLiteral("KOYU"),          QStringLiteral("ITALIK"),
    QStringLiteral("FONT_ADI"),    QStringLiteral("RENK"),          QStringLiteral("YATAY_HIZA"),
    QStringLiteral("SIGDIR"),      QStringLiteral("EN_KUCUK_FONT"), QStringLiteral("ADRES_BLOGU"),
    QStringLiteral("BARKOD_TURU"), QStringLiteral("BARKOD_ICERIK")};

} // namespace

// Each test builds its own database file under m_dir from Schema::sql() and stores some rows. It
// then runs SchemaExtensions::apply twice, each time on a fresh connection, and after each run
// checks the column order and that the stored rows are unchanged.
class TestSchemaExtensions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void appliedToTheEarlierSchema_data();
    void appliedToTheEarlierSchema();
    void barcodeColumnsJoinTheItemsOfBefore();

private:
    // The names come from the system table, ordered by field position and trimmed of the blanks
    // that pad them. When the query fails, the single entry "(query failed)" is returned, which
    // makes the comparison fail visibly.
    static QStringList columnsOf(Transaction &transaction, const QString &table);
    static QStringList rows(Transaction &transaction, const QString &sql);
    QTemporaryDir m_dir;
};

void TestSchemaExtensions::initTestCase()
{
    test::useBuildFirebird();
    QVERIFY(m_dir.isValid());
}

QStringList TestSchemaExtensions::columnsOf(Transaction &transaction, const QString &table)
{
    QStringList names;
    Statement select(&transaction, QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                                  "RDB$RELATION_NAME=:T ORDER BY RDB$FIELD_POSITION"));
    select.setParam(QStringLiteral("T"), table);
    if (!select.open())
        return {QStringLiteral("(query failed)")};
    while (select.next())
        names << select.value(0).toString().trimmed();
    return names;
}

// Each row becomes its values joined with '|', and a NULL shows as an empty string. For example,
// "5|0|19|ADI_SOYADI|10|||||" ends in five NULL style columns.
QStringList TestSchemaExtensions::rows(Transaction &transaction, const QString &sql)
{
    QStringList result;
    Statement select(&transaction, sql);
    if (!select.open())
        return {QStringLiteral("(query failed)")};
    while (select.next()) {
        QStringList values;
        for (int c = 0; c < select.columnCount(); ++c)
            values << select.value(c).toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

// An empty script means the apply runs on the plain earlier schema. The second row creates
// SABLON_OLCU with only two columns and one row, so the apply has to add the missing columns to an
// existing table instead of creating it.
void TestSchemaExtensions::appliedToTheEarlierSchema_data()
{
    QTest::addColumn<QString>("before"); // run on the earlier schema before the first apply
    QTest::newRow("earlier schema") << QString();
    // An earlier form of the table, with only some of its columns and a row in it.
    QTest::newRow("partial table with a row")
        << QStringLiteral("CREATE TABLE SABLON_OLCU (SABLON_ID INTEGER NOT NULL PRIMARY KEY, SOL_BOSLUK INTEGER);"
                          "COMMIT;"
                          "INSERT INTO SABLON_OLCU (SABLON_ID, SOL_BOSLUK) VALUES (1, 721);");
}

void TestSchemaExtensions::appliedToTheEarlierSchema()
{
    QFETCH(QString, before);
    // The file name comes from the data tag with spaces replaced, for example
    // "partial_table_with_a_row.fdb". This gives each data row a new database.
    const QString path = m_dir.filePath(
        QStringLiteral("%1.fdb").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QVERIFY(Connection::createDatabase(path, Schema::sql()).ok());
    ConnectionParams params;
    params.database = path;
    {
        Connection connection;
        QVERIFY(connection.open(params).ok());
        Transaction transaction(&connection);
        Statement sablon(&transaction, QStringLiteral("INSERT INTO SABLON (SABLON_ID, SABLON_ADI, ETIKET_ENI, "
                                                      "KOLON_SAYISI) VALUES (1, 'Eski', 63, 3)"));
        QVERIFY(sablon.execute().ok());
        Statement kart(&transaction, QStringLiteral("INSERT INTO KART (KART_ID, ADI) VALUES (1, 'Çağrı')"));
        QVERIFY(kart.execute().ok());
        Statement alan(&transaction, QStringLiteral("INSERT INTO ALANLAR (ALANLAR_ID, SABLON_ID, DURUM, SOL, ALAN_ADI, "
                                                    "FONT_SIZE) VALUES (5, 1, 0, 19, 'ADI_SOYADI', 10)"));
        QVERIFY(alan.execute().ok());
        QVERIFY(transaction.commit().ok());
        // The script runs after the earlier rows are committed. It has its own COMMIT between the
        // CREATE TABLE and the INSERT that uses the new table.
        if (!before.isEmpty()) {
            auto run = ScriptRunner(&connection).run(before);
            QVERIFY2(run.ok(), qPrintable(run.error().message));
        }
    }
    // The second round shows that applying again to an already extended database succeeds and
    // leaves the columns and all stored rows as they were.
    for (int round = 1; round <= 2; ++round) {
        Connection connection;
        QVERIFY(connection.open(params).ok());
        auto applied = SchemaExtensions::apply(connection);
        QVERIFY2(applied.ok(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(applied.error().message)));
        Transaction transaction(&connection);
        QCOMPARE(columnsOf(transaction, QStringLiteral("SABLON_OLCU")), kSheetColumns);
        QCOMPARE(columnsOf(transaction, QStringLiteral("ALANLAR")), kItemColumns);
        // The item stored before keeps its values, and no style of its own.
        QCOMPARE(rows(transaction, QStringLiteral("SELECT ALANLAR_ID, DURUM, SOL, ALAN_ADI, FONT_SIZE, FONT_ADI, RENK, "
                                                  "YATAY_HIZA, SIGDIR, EN_KUCUK_FONT FROM ALANLAR")),
                 QStringList{QStringLiteral("5|0|19|ADI_SOYADI|10|||||")});
        QCOMPARE(rows(transaction, QStringLiteral("SELECT SABLON_ID, SABLON_ADI, ETIKET_ENI FROM SABLON")),
                 QStringList{QStringLiteral("1|Eski|63")});
        QCOMPARE(rows(transaction, QStringLiteral("SELECT ADI_SOYADI FROM KART")),
                 QStringList{QStringLiteral("Çağrı")});
        // The row from the partial table keeps SOL_BOSLUK 721, and ETIKET_ENI, which the apply
        // added, stays NULL.
        if (!before.isEmpty())
            QCOMPARE(
                rows(transaction,
                     QStringLiteral("SELECT SABLON_ID, SOL_BOSLUK, ETIKET_ENI FROM SABLON_OLCU WHERE SABLON_ID=1")),
                QStringList{QStringLiteral("1|721|")});
        // Round 1 stores template 2 with 6350 and commits it on its own connection. Round 2 reads
        // that value back after the second apply.
        if (round == 1) {
            // What is stored after the first apply survives the second.
            Statement exact(&transaction, QStringLiteral("UPDATE OR INSERT INTO SABLON_OLCU (SABLON_ID, ETIKET_ENI) "
                                                         "VALUES (2, 6350) MATCHING (SABLON_ID)"));
            QVERIFY(exact.execute().ok());
            QVERIFY(transaction.commit().ok());
        } else {
            QVERIFY(rows(transaction, QStringLiteral("SELECT ETIKET_ENI FROM SABLON_OLCU WHERE SABLON_ID=2"))
                    == QStringList{QStringLiteral("6350")});
        }
    }
}

void TestSchemaExtensions::barcodeColumnsJoinTheItemsOfBefore()
{
    // A database of the earlier schema with a stored item: the barcode columns come at the end of ALANLAR, once,
    // and the stored row stays as it was with the new columns NULL (a text item).
    const QString path = m_dir.filePath(QStringLiteral("alanlar.fdb"));
    QVERIFY(Connection::createDatabase(path, Schema::sql()).ok());
    ConnectionParams params;
    params.database = path;
    {
        Connection connection;
        QVERIFY(connection.open(params).ok());
        Transaction transaction(&connection);
        QVERIFY(!columnsOf(transaction, QStringLiteral("ALANLAR")).contains(QStringLiteral("BARKOD_TURU")));
        Statement item(&transaction, QStringLiteral("INSERT INTO ALANLAR (ALANLAR_ID, SABLON_ID, SABLON_ADI, DURUM, "
                                                    "SOL, UST, EN, BOY, FONT_SIZE, ALAN_ADI, KOYU, ITALIK) VALUES "
                                                    "(1, 1, 'Eski', 0, 10, 12.5, 200, 17, 8, 'ADI_SOYADI', 1, 0)"));
        QVERIFY(item.execute().ok());
        QVERIFY(transaction.commit().ok());
    }
    for (int round = 1; round <= 2; ++round) {
        Connection connection;
        QVERIFY(connection.open(params).ok());
        QVERIFY(SchemaExtensions::apply(connection).ok());
        Transaction transaction(&connection);
        QCOMPARE(columnsOf(transaction, QStringLiteral("ALANLAR")), kItemColumns);
        // COALESCE turns a NULL into -1, so the joined string tells new NULL barcode columns apart
        // from empty values.
        QCOMPARE(
            rows(transaction, QStringLiteral("SELECT ALANLAR_ID, DURUM, SOL, UST, ALAN_ADI, KOYU, "
                                             "COALESCE(BARKOD_TURU, -1), COALESCE(BARKOD_ICERIK, -1) FROM ALANLAR")),
            QStringList{QStringLiteral("1|0|10|12.5|ADI_SOYADI|1|-1|-1")});
    }
}

QTEST_GUILESS_MAIN(TestSchemaExtensions)
#include "tst_schemaextensions.moc"
