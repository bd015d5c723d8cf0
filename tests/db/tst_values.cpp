// Values through statements: typed round trips, quoting, what the code page refuses, what does not
// fit a column; parameter and script parsing; opening and creating databases that go wrong.

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::db;

// Every case shares one connection and one transaction. Rows inserted by one case are still
// visible to the cases after it, so each inserting case takes its own id from m_nextId.
class TestValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void timesOverRows();
    void quotedLiteral_data();
    void quotedLiteral();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void tooLongForColumn_data();
    void tooLongForColumn();
    void namedParameters_data();
    void namedParameters();
    void scriptSplitting_data();
    void scriptSplitting();
    void openingMissingFileFails();
    void createRefusesExistingFile();
    void createRemovesHalfMadeFile();

private:
    // Runs a single-value query in the shared transaction and returns -1 if the query fails. A
    // failed count therefore cannot pass for a count of 0.
    int count(const QString &sql);
    QTemporaryDir m_dir;
    Connection m_connection;
    Transaction *m_transaction = nullptr;
    // Each case pre-increments this before inserting, so the first row gets 1001 and no two rows
    // written in one run share an id.
    int m_nextId = 1000;
};

void TestValues::initTestCase()
{
    test::useBuildFirebird();
    const QString path = test::createTestDatabase(m_dir.filePath(QStringLiteral("values.fdb")));
    QVERIFY(!path.isEmpty());
    ConnectionParams params;
    params.database = path;
    QVERIFY(m_connection.open(params).ok());
    m_transaction = new Transaction(&m_connection, this);
}

void TestValues::cleanupTestCase()
{
    // Rolling back, rather than committing, discards every row the cases inserted.
    if (m_transaction)
        (void)m_transaction->rollback();
    m_connection.close();
}

int TestValues::count(const QString &sql)
{
    Statement s(m_transaction, sql);
    Result<QVariant> v = s.scalar();
    // The Result tests true only when the query succeeded.
    return v ? v.value().toInt() : -1;
}

void TestValues::roundTrip_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");

    // The 70000 bytes run through every byte value 0 to 255 over and over. That is more than
    // 65535, the most a 16-bit length can count.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i % 256));
    QString longText;
    // The Turkish line, which holds an apostrophe and a newline, is repeated until the text
    // reaches at least 100000 characters.
    while (longText.size() < 100000)
        longText += QStringLiteral("Çağrı İşık'ın ödünç aldığı şemsiye; ĞÜŞİÖÇ ğüşıöç\n");

    QTest::newRow("turkish text") << "KART"
                                  << "ADI" << QVariant(QStringLiteral("Şükrü Öğüt ıİ çÇ ğĞ üÜ"));
    QTest::newRow("quotes in text") << "KART"
                                    << "UNVANI" << QVariant(QStringLiteral("O'Neil \"Kalite\" 'Ltd.'"));
    QTest::newRow("euro and sharp s") << "KART"
                                      << "ADI" << QVariant(QStringLiteral("€ 100 Straße"));
    QTest::newRow("empty text") << "KART"
                                << "ADI" << QVariant(QString(""));
    QTest::newRow("null text") << "KART"
                               << "ADI" << QVariant();
    // Sixty characters fill ADI exactly; tooLongForColumn shows that 61 are refused.
    QTest::newRow("text at column length") << "KART"
                                           << "ADI" << QVariant(QString(60, QChar(0x015F)));
    QTest::newRow("date with time") << "KART"
                                    << "DOGUM_TARIHI"
                                    << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 123)));
    // At midnight the value must still come back as a QDateTime, because roundTrip compares type
    // ids as well as values.
    QTest::newRow("date at midnight") << "KART"
                                      << "KAYIT_TARIHI" << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    QTest::newRow("text blob") << "KART"
                               << "NOTLAR" << QVariant(longText);
    QTest::newRow("empty text blob") << "KART"
                                     << "NOTLAR" << QVariant(QString(""));
    QTest::newRow("null text blob") << "KART"
                                    << "ISTIHBARAT" << QVariant();
    QTest::newRow("binary blob") << "KART"
                                 << "KART_RESMI" << QVariant(binary);
    QTest::newRow("empty binary blob") << "KART"
                                       << "KART_RESMI" << QVariant(QByteArray(""));
    QTest::newRow("null binary blob") << "KART"
                                      << "KART_RESMI" << QVariant();
    QTest::newRow("double") << "ALANLAR"
                            << "SOL" << QVariant(12.345678);
    QTest::newRow("negative double") << "ALANLAR"
                                     << "UST" << QVariant(-0.5);
    // One above the smallest qint32, so nearly the full integer range is carried.
    QTest::newRow("integer") << "ALANLAR"
                             << "FONT_SIZE" << QVariant(qint32(-2147483647));
}

void TestValues::roundTrip()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    const int id = ++m_nextId;
    // %1 is used twice. For KART the statement becomes INSERT INTO KART (KART_ID, ADI) ..., with
    // the id column named after the table.
    Statement insert(m_transaction, QStringLiteral("INSERT INTO %1 (%1_ID, %2) VALUES (:ID, :V)").arg(table, column));
    insert.setParam("ID", id);
    insert.setParam("V", value);
    Result<int> done = insert.execute();
    QVERIFY2(done.ok(), qPrintable(done.error().message));
    // execute reports the number of affected rows, which is 1 for this single-row insert.
    QCOMPARE(done.value(), 1);

    // Read back by a parameter of the same name used twice.
    Statement select(m_transaction,
                     QStringLiteral("SELECT %2 FROM %1 WHERE %1_ID = :ID AND :ID > 0").arg(table, column));
    // One setParam fills both places that use :ID.
    select.setParam("ID", id);
    QVERIFY(select.open().ok());
    QVERIFY(select.next());
    const QVariant back = select.value(0);
    // A NULL must come back invalid and a non-NULL value must come back valid. An empty string or
    // blob therefore must not turn into NULL, and NULL must not turn into an empty value.
    QCOMPARE(back.isValid(), value.isValid());
    if (value.isValid()) {
        QCOMPARE(back.typeId(), value.typeId());
        QCOMPARE(back, value);
    }
    // The id is unique, so exactly one row must come back.
    QVERIFY(!select.next());
}

void TestValues::timesOverRows()
{
    // Rows that repeat their times, within a row and from row to row, some of them NULL; the same
    // statement opened again with other times gives those.
    Statement select(m_transaction,
                     QStringLiteral("WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL "
                                    "SELECT N + 1 FROM R WHERE N < 199) "
                                    "SELECT N, T, T, CASE WHEN MOD(N, 5) = 0 THEN NULL ELSE T END FROM "
                                    "(SELECT N, DATEADD(HOUR, MOD(N, 3), DATEADD(DAY, CAST(FLOOR(N / 3) AS INTEGER) "
                                    "+ :SHIFT, CAST('2024-03-01 00:00' AS DATE))) AS T FROM R)"));
    // Opening the same statement again with SHIFT 40 checks that the new parameter, not the cached
    // rows from the first pass, decides the times.
    for (const int shift : {0, 40}) {
        select.setParam(QStringLiteral("SHIFT"), qint32(shift));
        QVERIFY(select.open().ok());
        int rows = 0;
        while (select.next()) {
            const int n = select.value(0).toInt();
            // Mirrors the SQL. For n = 7 and shift 0 it gives 2024-03-03 01:00. For n = 7 and
            // shift 40 it is 42 days after March 1, which is 2024-04-12 01:00.
            const QDateTime expected(QDate(2024, 3, 1).addDays(n / 3 + shift), QTime(n % 3, 0));
            QCOMPARE(select.value(1).toDateTime(), expected);
            QCOMPARE(select.value(2).toDateTime(), expected);
            // Rows 0, 5, 10 and so on give NULL in the fourth column. The other rows repeat the
            // time already seen in columns 1 and 2.
            QCOMPARE(select.value(3).isNull(), n % 5 == 0);
            if (n % 5 != 0)
                QCOMPARE(select.value(3).toDateTime(), expected);
            ++rows;
        }
        // next() returns false both at the end and on a fetch failure, so the fetch error is
        // checked separately.
        QVERIFY2(select.fetchError().message.isEmpty(), qPrintable(select.fetchError().message));
        // N runs from 0 to 199, so each pass must give 200 rows.
        QCOMPARE(rows, 200);
    }
}

void TestValues::quotedLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("Ali'nin");
    QTest::newRow("only quotes") << QStringLiteral("''");
    QTest::newRow("quote at ends") << QStringLiteral("'Kalite' Ltd.'");
    QTest::newRow("turkish") << QStringLiteral("Işıl'ın Çiçekçisi");
}

void TestValues::quotedLiteral()
{
    QFETCH(QString, text);
    // The database reading the literal back as the original text is what shows that the quotes
    // inside it were escaped.
    const QString literal = Statement::quoted(text);
    QVERIFY(literal.startsWith(QLatin1Char('\'')) && literal.endsWith(QLatin1Char('\'')));
    // The CAST gives the literal a fixed text type for the comparison below.
    Statement select(m_transaction, QStringLiteral("SELECT CAST(%1 AS VARCHAR(100)) FROM RDB$DATABASE").arg(literal));
    Result<QVariant> v = select.scalar();
    QVERIFY2(v.ok(), qPrintable(v.error().message));
    QCOMPARE(v.value().toString(), text);
}

void TestValues::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    // Each text holds a character that the connection's code page cannot hold. The refusal must
    // come before anything is sent.
    QTest::newRow("check mark in text") << "ADI" << QStringLiteral("Tamam ✓");
    QTest::newRow("greek in blob") << "NOTLAR" << QStringLiteral("Ω ohm");
    QTest::newRow("emoji") << "UNVANI" << QStringLiteral("Kafe 😀");
}

void TestValues::refusedBeforeSending()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    const int id = ++m_nextId;
    Statement insert(m_transaction, QStringLiteral("INSERT INTO KART (KART_ID, %1) VALUES (:ID, :V)").arg(column));
    insert.setParam("ID", id);
    insert.setParam("V", text);
    Result<int> done = insert.execute();
    QVERIFY(!done.ok());
    QVERIFY2(done.error().message.contains(QStringLiteral("kod sayfasında")), qPrintable(done.error().message));
    QVERIFY(done.error().codes.isEmpty()); // our refusal, not the database's
    // Zero rows confirms nothing was inserted. A result of -1 would instead mean the count query
    // itself failed.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KART_ID = %1").arg(id)), 0);
}

void TestValues::tooLongForColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    // Each text is longer than its column allows, so the database must reject it rather than
    // truncate it.
    QTest::newRow("varchar 60") << "ADI" << QString(61, QLatin1Char('a'));
    QTest::newRow("turkish letters") << "IS_IL" << QString(41, QChar(0x0130));
    QTest::newRow("char 1") << "SEC" << QStringLiteral("HE");
}

void TestValues::tooLongForColumn()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    const int id = ++m_nextId;
    Statement insert(m_transaction, QStringLiteral("INSERT INTO KART (KART_ID, %1) VALUES (:ID, :V)").arg(column));
    insert.setParam("ID", id);
    insert.setParam("V", text);
    Result<int> done = insert.execute();
    QVERIFY(!done.ok());
    QVERIFY2(done.error().message.contains(QStringLiteral("string right truncation")),
             qPrintable(done.error().message));
    // Unlike refusedBeforeSending, this refusal comes from the database and carries its codes.
    QVERIFY(!done.error().codes.isEmpty());
    // The failed insert must leave no row behind.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KART_ID = %1").arg(id)), 0);
}

void TestValues::namedParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<QStringList>("names");
    // :ID and :id both come out as "ID", and the name is listed once for each place it appears.
    QTest::newRow("repeated") << "SELECT * FROM KART WHERE KART_ID = :ID OR :id IS NULL"
                              << "SELECT * FROM KART WHERE KART_ID = ? OR ? IS NULL" << QStringList{"ID", "ID"};
    // Colons inside string literals, including the doubled quote in 'a''b :Y', are left untouched.
    QTest::newRow("inside quotes") << "UPDATE KART SET ADI = ':X' || :ADI WHERE UNVANI = 'a''b :Y'"
                                   << "UPDATE KART SET ADI = ':X' || ? WHERE UNVANI = 'a''b :Y'" << QStringList{"ADI"};
    QTest::newRow("comments") << "SELECT 1 -- :A\nFROM T /* :B */ WHERE X = :C"
                              << "SELECT 1 -- :A\nFROM T /* :B */ WHERE X = ?" << QStringList{"C"};
    QTest::newRow("quoted identifier") << "SELECT \":Q\" FROM T WHERE A=:OLD_KART_ID"
                                       << "SELECT \":Q\" FROM T WHERE A=?" << QStringList{"OLD_KART_ID"};
    // A colon followed by a space or a digit starts no name, so the text stays unchanged and the
    // name list stays empty.
    QTest::newRow("no name after colon") << "SELECT ': ' FROM T WHERE A = :1"
                                         << "SELECT ': ' FROM T WHERE A = :1" << QStringList{};
}

void TestValues::namedParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, translated);
    QFETCH(QStringList, names);
    QStringList got;
    // Each named parameter is replaced by ?, and its name is added to got in order of appearance.
    QCOMPARE(Statement::translateParams(sql, &got), translated);
    QCOMPARE(got, names);
}

void TestValues::scriptSplitting_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("plain") << "CREATE TABLE A (X INTEGER);\n\nINSERT INTO A VALUES (1);"
                           << QStringList{"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"} << QList<int>{1, 3};
    QTest::newRow("set term") << "SET TERM ^ ;\nCREATE TRIGGER T FOR A AS\nBEGIN\n  X = 1;\nEND^\nSET TERM ; ^\nCOMMIT;"
                              << QStringList{"CREATE TRIGGER T FOR A AS\nBEGIN\n  X = 1;\nEND", "COMMIT"}
                              << QList<int>{2, 7};
    QTest::newRow("terminators in comments and quotes")
        << "/* a; b */ INSERT INTO A VALUES ('x;y'); -- c; d\nINSERT INTO \"B;\" VALUES (2);"
        << QStringList{"INSERT INTO A VALUES ('x;y')", "INSERT INTO \"B;\" VALUES (2)"} << QList<int>{1, 2};
    // SET SQL DIALECT and SET NAMES are dropped, while SET GENERATOR is kept as a statement.
    QTest::newRow("ignored settings") << "SET SQL DIALECT 1;\nSET NAMES WIN1254;\nSET GENERATOR G TO 5;"
                                      << QStringList{"SET GENERATOR G TO 5"} << QList<int>{3};
    // A script made only of comments yields no items.
    QTest::newRow("only comments") << "/* nothing */\n-- here;\n" << QStringList{} << QList<int>{};
}

void TestValues::scriptSplitting()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QFETCH(QList<int>, lines);
    QStringList got;
    QList<int> gotLines;
    for (const ScriptRunner::Item &item : ScriptRunner::split(script)) {
        got.append(item.sql);
        gotLines.append(item.line);
    }
    QCOMPARE(got, statements);
    QCOMPARE(gotLines, lines);
}

void TestValues::openingMissingFileFails()
{
    Connection c;
    ConnectionParams params;
    // The folder does not exist, so the file cannot be there.
    params.database = m_dir.filePath(QStringLiteral("nowhere/missing.fdb"));
    Result<void> opened = c.open(params);
    QVERIFY(!opened.ok());
    QVERIFY(!opened.error().message.isEmpty());
    QVERIFY(!opened.error().codes.isEmpty());
    QVERIFY(!c.isOpen());
}

void TestValues::createRefusesExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("existing.fdb"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    // The file exists but is not a database. createDatabase must refuse it and leave its bytes
    // unchanged, which the last check verifies.
    Result<void> created = Connection::createDatabase(path, QStringLiteral("CREATE GENERATOR G;"));
    QVERIFY(!created.ok());
    QVERIFY2(created.error().message.contains(QStringLiteral("zaten var")), qPrintable(created.error().message));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("not a database"));
}

void TestValues::createRemovesHalfMadeFile()
{
    const QString path = m_dir.filePath(QStringLiteral("half.fdb"));
    Result<void> created = Connection::createDatabase(path, QStringLiteral("CREATE GENERATOR G;\n\nCREATE TABLEX Y;"));
    QVERIFY(!created.ok());
    QVERIFY2(created.error().message.contains(QStringLiteral("satır 3")), qPrintable(created.error().message));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
