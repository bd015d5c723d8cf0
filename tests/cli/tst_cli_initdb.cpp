// `lorvan init-db`: makes a working database from the schema and never touches an existing file.

#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace lorvan;

class TestCliInitDb : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any other slot, so every connection and tool run below uses what
    // test::useBuildFirebird sets up.
    void initTestCase() { test::useBuildFirebird(); }
    void createsThenRefuses();
    void errors_data();
    void errors();

private:
    // Every slot starts the built tool through this helper with the build's program folder, so the
    // cases differ only in their arguments.
    static test::ProgramRun run(const QStringList &args)
    {
        return test::ProgramRun::ofTool(QStringLiteral(LORVAN_TOOL), test::buildProgramFolder(), args, 60000);
    }
};

// SHA-256 of the file's whole content. A file that cannot be opened gives an empty array, so a
// database that vanished after the first digest would also fail the comparison.
static QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void TestCliInitDb::createsThenRefuses()
{
    test::TempProgramFolder folder;
    const QString path = folder.databasePath();
    // Exit code 0 is all this run is checked for here; the block below then opens the file it made
    // and looks inside.
    QCOMPARE(run({QStringLiteral("init-db"), path}).code, 0);

    {
        db::Connection connection;
        db::ConnectionParams params;
        params.database = path;
        QVERIFY(connection.open(params).ok());
        db::Transaction t(&connection);
        db::Statement st(&t,
                         QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                                        "('KART', 'GRUP', 'NOTLAR', 'AJANDA', 'SABLON', 'ALANLAR', 'SABLON_OLCU')"));
        auto tables = st.scalar();
        QVERIFY(tables.ok());
        // The IN list holds seven distinct names, so a count of 7 means every one of them exists
        // as a relation.
        QCOMPARE(tables.value().toInt(), 7); // the later additions too
        // The ready address-label template: its exact sheet and one address block that shrinks.
        db::Statement shipped(&t,
                              QStringLiteral("SELECT s.SABLON_ADI, o.ETIKET_ENI, o.ETIKET_BOYU, s.KOLON_SAYISI, "
                                             "a.DURUM, a.SIGDIR, a.ADRES_BLOGU FROM SABLON s JOIN SABLON_OLCU o ON "
                                             "o.SABLON_ID = s.SABLON_ID JOIN ALANLAR a ON a.SABLON_ID = s.SABLON_ID"));
        QVERIFY(shipped.open().ok());
        QVERIFY(shipped.next());
        QCOMPARE(shipped.value(0).toString(), QStringLiteral("Adres Etiketi 21'li (63,5 x 38,1 mm)"));
        // Sizes are kept as whole hundredths of a millimetre: the 63,5 mm in the template name is
        // 6350 here, and 38,1 mm is 3810.
        QCOMPARE(shipped.value(1).toInt(), 6350);
        QCOMPARE(shipped.value(2).toInt(), 3810);
        // The 21 labels in the template name are laid out as three columns.
        QCOMPARE(shipped.value(3).toInt(), 3);
        QCOMPARE(shipped.value(4).toInt(), 1);
        QCOMPARE(shipped.value(5).toInt(), 2);
        QCOMPARE(shipped.value(6).toInt(), 1);
        // Exactly one row means the joins found a single template with a single measure row and a
        // single field.
        QVERIFY(!shipped.next());
        (void)t.commit();
    }

    // Taken before the second run, so the comparison after it shows that the refusal left every
    // byte of the existing database unchanged.
    const QByteArray before = digest(path);
    const test::ProgramRun again = run({QStringLiteral("init-db"), path});
    // A refused run exits with 1, like the missing-folder row in errors_data; the rows there give
    // 2 only for bad usage.
    QCOMPARE(again.code, 1);
    QVERIFY2(again.err.contains(QStringLiteral("zaten var")), qPrintable(again.err));
    QCOMPARE(digest(path), before);
}

void TestCliInitDb::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing folder") << QStringList{QStringLiteral("init-db"), QStringLiteral("/yok/klasor/x.fdb")} << 1
                                    << "klasörü yok";
    // With no file named, this is a usage error and exits with 2, while a well-formed command that
    // fails exits with 1.
    QTest::newRow("no file named") << QStringList{QStringLiteral("init-db")} << 2 << "Kullanım";
    QTest::newRow("unknown command") << QStringList{QStringLiteral("sil")} << 2 << "bilinmeyen komut";
}

void TestCliInitDb::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const test::ProgramRun r = run(args);
    QCOMPARE(r.code, exitCode);
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
}

QTEST_MAIN(TestCliInitDb)
#include "tst_cli_initdb.moc"
