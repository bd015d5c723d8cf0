// Every column type through both roads into and out of the database: a statement's parameters and
// columns, and a dataset's posted rows and packed rows. Each value is written by one road and read by
// both, and must come back with the same type and value whichever road carried it. The schema's own
// columns run in its dialect 1 database; the other types (dialect 3 DATE and TIME, scaled numbers,
// small and big integers, float, fixed text, boolean) in a scratch dialect 3 database.

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::db;

namespace {

// The scratch table for the dialect 3 database has one column for each type the schema lacks. Its
// key is DEGER_ID, so the table name plus "_ID" gives the key, which is the form readByStatement,
// readByDataset and bothRoadsAgree build their SQL from. initTestCase creates the database with
// this table already in it.
const QString kScratchTable = QStringLiteral("CREATE TABLE DEGER ("
                                             "  DEGER_ID INTEGER NOT NULL PRIMARY KEY,"
                                             "  KISA SMALLINT,"
                                             "  TAM INTEGER,"
                                             "  BUYUK BIGINT,"
                                             "  KISA_ONDALIK NUMERIC(4, 2),"
                                             "  ONDALIK NUMERIC(9, 3),"
                                             "  BUYUK_ONDALIK NUMERIC(18, 4),"
                                             "  TEK FLOAT,"
                                             "  CIFT DOUBLE PRECISION,"
                                             "  SABIT CHAR(5),"
                                             "  DEGISKEN VARCHAR(20),"
                                             "  GUN DATE,"
                                             "  SAAT TIME,"
                                             "  AN TIMESTAMP,"
                                             "  METIN BLOB SUB_TYPE 1,"
                                             "  IKILI BLOB SUB_TYPE 0,"
                                             "  EVET BOOLEAN"
                                             ");");

QByteArray binaryBytes()
{
    QByteArray bytes;
    // Byte i is (i * 7) % 256. Since 7 and 256 share no factor, every byte value from 0 to 255
    // turns up, zero included: i = 0 gives 0, and i = 37 gives 259 % 256 = 3. At 70000 bytes, the
    // blob is larger than 65535 bytes.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char((i * 7) % 256));
    return bytes;
}

// Builds text for failure messages. An invalid variant prints as NULL, a byte array by its size
// only, and anything else by its first 40 characters, each followed by its type name, e.g. "70000
// bytes (QByteArray)". The type name matters because check() fails on a type mismatch even where
// two values print alike.
QString describe(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("NULL");
    QString text = v.typeId() == QMetaType::QByteArray ? QString::number(v.toByteArray().size()) + " bytes"
                                                       : v.toString().left(40);
    return QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(v.typeName()));
}

} // namespace

// One data-driven test: every row writes its value once through a statement and once through a
// dataset, then reads each copy back by every road.
class TestCodec : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void bothRoadsAgree_data();
    void bothRoadsAgree();

private:
    // Any database name other than "dialect 3" selects the dialect 1 transaction.
    Transaction *transactionFor(const QString &database);
    QVariant readByStatement(Transaction *tra, const QString &table, const QString &column, int id);
    QVariant readByDataset(Transaction *tra, const QString &table, const QString &column, int id);

    // Holds both database files and is removed together with the test object.
    QTemporaryDir m_dir;
    Connection m_dialect1;
    Connection m_dialect3;
    // Both transactions are children of the test object and are never committed. cleanupTestCase
    // rolls them back, so every row written here is discarded.
    Transaction *m_transaction1 = nullptr;
    Transaction *m_transaction3 = nullptr;
    // Each write takes the next id, from 101 upward, shared by all rows and both databases. Since
    // nothing is committed, fresh ids keep an insert from colliding with rows that earlier data
    // rows left in the same table.
    int m_nextId = 100;
};

void TestCodec::initTestCase()
{
    test::useBuildFirebird();
    // An empty path means the database could not be created.
    const QString path1 = test::createTestDatabase(m_dir.filePath(QStringLiteral("codec1.fdb")));
    QVERIFY(!path1.isEmpty());
    ConnectionParams params;
    params.database = path1;
    QVERIFY(m_dialect1.open(params).ok());
    m_transaction1 = new Transaction(&m_dialect1, this);

    const QString path3 = m_dir.filePath(QStringLiteral("codec3.fdb"));
    // The DDL goes in with the creation, so the scratch table exists once this call succeeds.
    Result<void> created = Connection::createDatabase(path3, kScratchTable, 3);
    QVERIFY2(created.ok(), qPrintable(created.error().message));
    // params still carries the first connection's settings; only the file and the dialect change.
    params.database = path3;
    params.dialect = 3;
    QVERIFY(m_dialect3.open(params).ok());
    m_transaction3 = new Transaction(&m_dialect3, this);

    // Dialect 3 really is in force: TIME is a type of its own there.
    Statement probe(m_transaction3, QStringLiteral("SELECT CAST('13:45:30' AS TIME) FROM RDB$DATABASE"));
    Result<QVariant> time = probe.scalar();
    QVERIFY2(time.ok(), qPrintable(time.error().message));
    QCOMPARE(time.value(), QVariant(QTime(13, 45, 30)));
}

void TestCodec::cleanupTestCase()
{
    if (m_transaction1)
        (void)m_transaction1->rollback();
    if (m_transaction3)
        (void)m_transaction3->rollback();
    m_dialect1.close();
    m_dialect3.close();
}

Transaction *TestCodec::transactionFor(const QString &database)
{
    return database == QLatin1String("dialect 3") ? m_transaction3 : m_transaction1;
}

QVariant TestCodec::readByStatement(Transaction *tra, const QString &table, const QString &column, int id)
{
    // arg(table, column) fills %1 with the table and %2 with the column, so KART and ADI give
    // "SELECT ADI FROM KART WHERE KART_ID = :ID".
    Statement select(tra, QStringLiteral("SELECT %2 FROM %1 WHERE %1_ID = :ID").arg(table, column));
    select.setParam("ID", id);
    Result<void> opened = select.open();
    // qFail only records the failure and does not leave this helper. The marker string then goes
    // on to check(), which reports the mismatch under the road's name.
    if (!opened || !select.next()) {
        QTest::qFail("the row is not there for the statement", __FILE__, __LINE__);
        return QStringLiteral("<missing>");
    }
    // The value is copied out before close() ends the cursor.
    const QVariant v = select.value(0);
    select.close();
    return v;
}

QVariant TestCodec::readByDataset(Transaction *tra, const QString &table, const QString &column, int id)
{
    Dataset ds(tra);
    // The key comes first in the select list, so the column under test is column 1.
    ds.setSelectSql(QStringLiteral("SELECT %1_ID, %2 FROM %1 WHERE %1_ID = :ID").arg(table, column));
    ds.setParam("ID", id);
    // Exactly one row must match; a second would mean two writes shared an id.
    if (!ds.open().ok() || ds.rowCount() != 1) {
        QTest::qFail("the row is not there for the dataset", __FILE__, __LINE__);
        return QStringLiteral("<missing>");
    }
    // Row 0, column 1 is the value as the dataset's packed row holds it.
    return ds.value(0, 1);
}

void TestCodec::bothRoadsAgree_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value"); // as written
    QTest::addColumn<QVariant>("expected"); // as read back by every road

    // Most rows expect the value back exactly as written. The rows added by hand below cover the
    // cases where a column changes what it stores.
    auto same = [](const char *name, const char *database, const char *table, const char *column, QVariant v) {
        QTest::newRow(name) << database << table << column << v << v;
    };
    // Mixes upper- and lower-case Turkish letters, both dotted and dotless i, a euro sign and a
    // single quote, all passed as parameters rather than inside SQL text.
    const QString turkish = QStringLiteral("Şükrü Öğüt ıİ çÇ ğĞ üÜ € '");
    QString longText;
    // Repeats the line until there are at least 70000 characters, so the text blob also runs past
    // 65535.
    while (longText.size() < 70000)
        longText += QStringLiteral("Çağrı İşık'ın ödünç aldığı şemsiye; ĞÜŞİÖÇ ğüşıöç\n");
    const QByteArray binary = binaryBytes();

    // The schema, dialect 1: what the program stores.
    same("integer", "dialect 1", "ALANLAR", "FONT_SIZE", qint32(-2147483647));
    same("double", "dialect 1", "ALANLAR", "SOL", 12.345678);
    same("negative double", "dialect 1", "ALANLAR", "UST", -0.5);
    same("varchar, turkish", "dialect 1", "KART", "ADI", turkish);
    // An empty string must come back valid and empty, not as NULL, because check() compares
    // validity first.
    same("varchar, empty", "dialect 1", "KART", "SOYADI", QString(""));
    // Forty copies of U+0130: a non-ASCII letter repeated to the length that the row name says the
    // column has.
    same("varchar at its length", "dialect 1", "KART", "IS_IL", QString(40, QChar(0x0130)));
    same("char(1)", "dialect 1", "KART", "SEC", QStringLiteral("E"));
    // A dialect 1 DATE carries the time of day, and the 123 milliseconds must survive both roads.
    same("date with time of day", "dialect 1", "KART", "DOGUM_TARIHI",
         QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 123)));
    // Midnight must still come back as a QDateTime, not a QDate, because check() compares type
    // ids.
    same("date at midnight", "dialect 1", "KART", "KAYIT_TARIHI", QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // Also covers the last millisecond of the day, 23:59:59.999.
    same("date before the epoch of the engine", "dialect 1", "NOTLAR", "KAYIT_TARIHI",
         QDateTime(QDate(1700, 1, 1), QTime(23, 59, 59, 999)));
    same("text blob", "dialect 1", "KART", "NOTLAR", longText);
    same("empty text blob", "dialect 1", "KART", "ISTIHBARAT", QString(""));
    same("binary blob", "dialect 1", "KART", "KART_RESMI", binary);
    // For a NULL, check() stops after comparing validity, so the column's type plays no part.
    same("null integer", "dialect 1", "NOTLAR", "DURUM", QVariant());
    same("null double", "dialect 1", "ALANLAR", "EN", QVariant());
    same("null text", "dialect 1", "KART", "UNVANI", QVariant());
    same("null date", "dialect 1", "KART", "DOGUM_TARIHI", QVariant());
    same("null text blob", "dialect 1", "KART", "NOTLAR", QVariant());
    same("null binary blob", "dialect 1", "KART", "KART_RESMI", QVariant());
    // A date alone written to a dialect 1 DATE is that day at midnight, whichever road wrote it.
    QTest::newRow("date alone into a dialect 1 date")
        << "dialect 1"
        << "KART"
        << "KAYIT_TARIHI" << QVariant(QDate(2025, 1, 31)) << QVariant(QDateTime(QDate(2025, 1, 31), QTime(0, 0)));

    // The rest of the types, dialect 3.
    same("smallint", "dialect 3", "DEGER", "KISA", qint32(-32768));
    // The largest 32-bit integer.
    same("integer, dialect 3", "dialect 3", "DEGER", "TAM", qint32(2147483647));
    // This is 2^53 + 1, the first integer a double cannot hold. A pass through a double would
    // return ...992, and the type must stay qint64.
    same("bigint beyond a double", "dialect 3", "DEGER", "BUYUK", qint64(9007199254740993LL));
    // Stored scaled by 100 as -1234 in a smallint, it must come back typed as a double, not as an
    // integer.
    same("numeric(4,2) in a smallint", "dialect 3", "DEGER", "KISA_ONDALIK", -12.34);
    same("numeric(9,3) in an integer", "dialect 3", "DEGER", "ONDALIK", 1234.567);
    // Scaled by 10000 this is 987654321234, which is beyond 32 bits, so only the bigint storage
    // holds it.
    same("numeric(18,4) in a bigint", "dialect 3", "DEGER", "BUYUK_ONDALIK", 98765432.1234);
    // 1.5 is exact in single precision, so the FLOAT column can hand back the same double.
    same("float", "dialect 3", "DEGER", "TEK", 1.5);
    // This is far below the smallest single-precision magnitude, so the value needs DOUBLE
    // PRECISION the whole way.
    same("double, dialect 3", "dialect 3", "DEGER", "CIFT", -1e-300);
    // Two letters in a CHAR(5): the blanks that pad the column must not come back.
    same("char(5), turkish", "dialect 3", "DEGER", "SABIT", QStringLiteral("ŞĞ"));
    // The trailing blank is kept, because a VARCHAR returns what was written, unlike the CHAR row
    // further down.
    same("varchar, dialect 3", "dialect 3", "DEGER", "DEGISKEN", QStringLiteral("İstanbul "));
    same("date", "dialect 3", "DEGER", "GUN", QDate(2024, 2, 29));
    // The greatest date a four-digit year allows.
    same("date, far", "dialect 3", "DEGER", "GUN", QDate(9999, 12, 31));
    same("time", "dialect 3", "DEGER", "SAAT", QTime(13, 45, 30, 123));
    // Midnight is a valid QTime and must not come back as NULL.
    same("time at midnight", "dialect 3", "DEGER", "SAAT", QTime(0, 0));
    same("timestamp", "dialect 3", "DEGER", "AN", QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40, 5)));
    same("text blob, dialect 3", "dialect 3", "DEGER", "METIN", turkish);
    // The length argument keeps the embedded zero byte, which would otherwise end the literal.
    same("binary blob, dialect 3", "dialect 3", "DEGER", "IKILI", QByteArray("\0\1\2\377", 4));
    same("boolean", "dialect 3", "DEGER", "EVET", true);
    // false must stay a valid false and not turn into NULL.
    same("boolean false", "dialect 3", "DEGER", "EVET", false);
    same("null time", "dialect 3", "DEGER", "SAAT", QVariant());
    same("null date", "dialect 3", "DEGER", "GUN", QVariant());
    same("null numeric", "dialect 3", "DEGER", "BUYUK_ONDALIK", QVariant());
    same("null boolean", "dialect 3", "DEGER", "EVET", QVariant());
    // A fixed-width column hands its text back without the blanks that fill it, whichever road wrote it.
    QTest::newRow("char(5) with trailing blanks")
        << "dialect 3"
        << "DEGER"
        << "SABIT" << QVariant(QStringLiteral("ab  ")) << QVariant(QStringLiteral("ab"));
    // A date and time into a dialect 3 DATE keeps the day only.
    QTest::newRow("date and time into a dialect 3 date")
        << "dialect 3"
        << "DEGER"
        << "GUN" << QVariant(QDateTime(QDate(2020, 6, 1), QTime(15, 30))) << QVariant(QDate(2020, 6, 1));
}

void TestCodec::bothRoadsAgree()
{
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    Transaction *tra = transactionFor(database);

    // check() compares in three steps: validity, type id, then value. The type step is separate
    // because QVariant equality can hold across numeric types, e.g. a qint32 and a double of the
    // same value. Each QVERIFY2 here leaves only the lambda, so the later roads are still checked.
    auto check = [&](const char *road, const QVariant &got) {
        const QString what = QStringLiteral("%1: got %2, expected %3").arg(road, describe(got), describe(expected));
        QVERIFY2(got.isValid() == expected.isValid(), qPrintable(what));
        if (expected.isValid()) {
            QVERIFY2(got.typeId() == expected.typeId(), qPrintable(what));
            QVERIFY2(got == expected, qPrintable(what));
        }
    };

    // Written by a statement, read by both.
    const int byStatement = ++m_nextId;
    // The key column is again the table name plus "_ID", and both values go in as parameters.
    Statement insert(tra, QStringLiteral("INSERT INTO %1 (%1_ID, %2) VALUES (:ID, :V)").arg(table, column));
    insert.setParam("ID", byStatement);
    insert.setParam("V", value);
    Result<int> done = insert.execute();
    QVERIFY2(done.ok(), qPrintable(done.error().message));
    check("statement -> statement", readByStatement(tra, table, column, byStatement));
    check("statement -> dataset", readByDataset(tra, table, column, byStatement));

    // Written by a dataset, read by the dataset's own row, by a fresh dataset and by a statement.
    const int byDataset = ++m_nextId;
    // The select finds no row yet, since byDataset is unused so far; append() then adds the new
    // row to the empty dataset.
    Dataset ds(tra);
    ds.setSelectSql(QStringLiteral("SELECT %1_ID, %2 FROM %1 WHERE %1_ID = :ID").arg(table, column));
    // The insert's parameters carry the field names, table_ID and the column, matching the fields
    // set below.
    ds.setInsertSql(QStringLiteral("INSERT INTO %1 (%1_ID, %2) VALUES (:%1_ID, :%2)").arg(table, column));
    ds.setParam("ID", byDataset);
    QVERIFY(ds.open().ok());
    QVERIFY(ds.append().ok());
    // No generator is set on this dataset, so the key must be given by hand.
    QVERIFY(ds.setField(table + QStringLiteral("_ID"), byDataset).ok());
    Result<void> set = ds.setField(column, value);
    QVERIFY2(set.ok(), qPrintable(set.error().message));
    Result<void> posted = ds.post();
    QVERIFY2(posted.ok(), qPrintable(posted.error().message));
    // Reads the dataset's own copy of the posted row, before anything is re-read from the
    // database.
    check("dataset -> its own row", ds.field(column));
    check("dataset -> dataset", readByDataset(tra, table, column, byDataset));
    check("dataset -> statement", readByStatement(tra, table, column, byDataset));
    // reopen() runs the select again with the same ID, so the row now comes from the database.
    QVERIFY(ds.reopen().ok());
    check("dataset -> the same dataset reopened", ds.field(column));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
