// The data module: every store and deletion is visible to another program at once, new notes
// get their defaults, and a refused store leaves the row in editing with nothing committed.

#include "AppFixture.h"

#include "app/data/TDM.h"
#include "core/Clock.h"
#include "db/Statement.h"
#include "headless/data/DatasetStatements.h"

using namespace lorvan;
using namespace lorvan::app;

namespace {

// A second program on the same file.
struct OtherProgram {
    // Opens its own connection to the same file; opened keeps the result so the test can check it
    // instead of failing here.
    explicit OtherProgram(const QString &path)
    {
        db::ConnectionParams p;
        p.database = path;
        opened = connection.open(p);
    }
    // Runs one query in its own short transaction, so each call sees what other connections have
    // committed by then; an error comes back as "<error: ...>" text, which makes the comparison
    // fail and show the message.
    QVariant scalar(const QString &sql)
    {
        db::Transaction t(&connection);
        db::Statement st(&t, sql);
        auto r = st.scalar();
        (void)t.commit();
        return r ? r.value() : QVariant(QStringLiteral("<error: %1>").arg(r.error().message));
    }
    db::Connection connection;
    Result<void> opened;
};

} // namespace

// TestTDM checks TDM's datasets against a fixture database, with OtherProgram as a second
// connection that shows what is already committed.
class TestTDM : public QObject {
    Q_OBJECT

private slots:
    void statementsFollowTheTableLayout();
    void storeAndDeleteCommitAtOnce_data();
    void storeAndDeleteCommitAtOnce();
    void labelSelectionDeletionWaitsForNextCommit();
    void newNoteDefaults();
    void lockConflictKeepsTheRowInEditing();
    void textThatDoesNotFitIsRefused_data();
    void textThatDoesNotFitIsRefused();
};

// First checks the SQL text DatasetStatements builds for GRUP, then compares the card column lists
// with the columns KART really has.
void TestTDM::statementsFollowTheTableLayout()
{
    const auto s = DatasetStatements::build(QStringLiteral("GRUP"), QStringLiteral("GRUP_ID"), columns::grupInsert(),
                                            columns::grupInOrder());
    QCOMPARE(s.select, QStringLiteral("select * from GRUP"));
    // Insert follows the insert list (GRUP_ADI before GRUP_ID), refresh follows the table order,
    // and modify and remove find the row through OLD_GRUP_ID.
    QCOMPARE(s.insert, QStringLiteral("insert into GRUP\n  (GRUP_ADI, GRUP_ID)\nvalues\n  (:GRUP_ADI, :GRUP_ID)"));
    QCOMPARE(s.modify, QStringLiteral("update GRUP\nset\n  GRUP_ADI = :GRUP_ADI,\n  GRUP_ID = :GRUP_ID\nwhere\n"
                                      "  GRUP_ID = :OLD_GRUP_ID"));
    QCOMPARE(s.remove, QStringLiteral("delete from GRUP\nwhere\n  GRUP_ID = :OLD_GRUP_ID"));
    QCOMPARE(s.refresh, QStringLiteral("Select \n  GRUP_ID,\n  GRUP_ADI\nfrom GRUP \nwhere\n  GRUP_ID = :GRUP_ID"));

    // The card lists must name exactly the table's columns (all but SEC for the card editor).
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    // SELECT * returns columns in table order, which kartInOrder(true) must match exactly.
    dm.EtiketQR.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.EtiketQR.open().ok());
    QStringList table;
    for (int i = 0; i < dm.EtiketQR.fieldCount(); ++i)
        table << dm.EtiketQR.fieldName(i);
    QCOMPARE(columns::kartInOrder(true), table);
    // The insert list may use any order, so both lists are sorted and then compared as sets.
    QStringList sorted = table;
    sorted.sort();
    QStringList inserted = columns::kartInsert(true);
    inserted.sort();
    QCOMPARE(inserted, sorted);
    // Without SEC the card editor's insert list must hold 49 columns.
    QVERIFY(!columns::kartInsert(false).contains(QStringLiteral("SEC")));
    QCOMPARE(columns::kartInsert(false).size(), 49);
}

// One row per editable dataset: its objectName, its table, a text field and a value, several with
// Turkish letters.
void TestTDM::storeAndDeleteCommitAtOnce_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("card") << "KartTB"
                          << "KART"
                          << "UNVANI" << QVariant(QStringLiteral("Kalite Ltd."));
    QTest::newRow("group") << "GrupTB"
                           << "GRUP"
                           << "GRUP_ADI" << QVariant(QStringLiteral("Müşteriler"));
    QTest::newRow("note") << "NotlarTB"
                          << "NOTLAR"
                          << "KONU" << QVariant(QStringLiteral("Toplantı"));
    QTest::newRow("agenda") << "AjandaTB"
                            << "AJANDA"
                            << "CAPTION" << QVariant(QStringLiteral("Ödeme günü"));
    QTest::newRow("template") << "SablonTB"
                              << "SABLON"
                              << "SABLON_ADI" << QVariant(QStringLiteral("A4 3x6"));
    QTest::newRow("template item") << "AlanTB"
                                   << "ALANLAR"
                                   << "ALAN_ADI" << QVariant(QStringLiteral("ADI_SOYADI"));
}

// For each dataset this inserts, edits and deletes one row, and after each step the second
// connection must already see the change.
void TestTDM::storeAndDeleteCommitAtOnce()
{
    QFETCH(QString, dataset);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);

    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    db::Dataset *ds = nullptr;
    // Looks the dataset up by objectName; if a name repeats, the last match wins.
    for (db::Dataset *d : dm.datasets())
        if (d->objectName() == dataset)
            ds = d;
    QVERIFY(ds);
    ds->setSelectSql(QStringLiteral("SELECT * FROM ") + table);
    QVERIFY(ds->open().ok());

    OtherProgram other(fx.folder.databasePath());
    QVERIFY(other.opened.ok());
    const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + table;

    QVERIFY(ds->append().ok());
    QVERIFY(ds->setField(field, value).ok());
    // On failure the dataset's last error is printed.
    QVERIFY2(ds->post().ok(), qPrintable(ds->lastError().message));
    QCOMPARE(other.scalar(count).toInt(), 1);
    QCOMPARE(ds->state(), db::Dataset::State::Browse);
    QCOMPARE(ds->field(field), value);

    QVERIFY(ds->edit().ok());
    // The added quotes check that a value containing quotes is stored unchanged.
    QVERIFY(ds->setField(field, value.toString() + QStringLiteral(" 'x'")).ok());
    QVERIFY(ds->post().ok());
    QCOMPARE(other.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table).toString(),
             value.toString() + QStringLiteral(" 'x'"));

    QVERIFY(ds->remove().ok());
    QCOMPARE(other.scalar(count).toInt(), 0);
    // None of these steps may show a message box.
    QVERIFY(fx.shown.isEmpty());
}

// A delete through EtiketTB is not committed on its own: the other program still counts two rows
// until a store on KartTB commits it.
void TestTDM::labelSelectionDeletionWaitsForNextCommit()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    dm.KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.KartTB.open().ok());
    // Two cards, so that after the delete one row remains and the count shows whether the delete
    // was committed.
    for (const char *name : {"Ali", "Veli"}) {
        QVERIFY(dm.KartTB.append().ok());
        QVERIFY(dm.KartTB.setField(QStringLiteral("ADI"), QString::fromLatin1(name)).ok());
        QVERIFY(dm.KartTB.post().ok());
    }
    dm.EtiketTB.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.EtiketTB.open().ok());
    QVERIFY(dm.EtiketTB.remove().ok());

    OtherProgram other(fx.folder.databasePath());
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 2);
    // The next store of any dataset commits it.
    QVERIFY(dm.KartTB.edit().ok());
    QVERIFY(dm.KartTB.setField(QStringLiteral("MESLEGI"), QStringLiteral("Mühendis")).ok());
    QVERIFY(dm.KartTB.post().ok());
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 1);
}

// Fixes the clock so a new note's KAYIT_TARIHI can be compared exactly, and checks that a
// cancelled append's id is not reused.
void TestTDM::newNoteDefaults()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    const QDateTime moment(QDate(2026, 12, 13), QTime(14, 35, 12));
    Clock::setFixed(moment);
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    dm.NotlarTB.setSelectSql(QStringLiteral("SELECT * FROM NOTLAR"));
    QVERIFY(dm.NotlarTB.open().ok());

    QVERIFY(dm.NotlarTB.append().ok());
    QCOMPARE(dm.NotlarTB.field(QStringLiteral("DURUM")).toInt(), 0);
    QCOMPARE(dm.NotlarTB.field(QStringLiteral("KAYIT_TARIHI")).toDateTime(), moment);
    // Example: if the abandoned append got id 5, the next append must get 6, so an id is used up
    // by append even when the row is never posted.
    const int abandoned = dm.NotlarTB.field(QStringLiteral("NOTLAR_ID")).toInt();
    dm.NotlarTB.cancel();

    QVERIFY(dm.NotlarTB.append().ok());
    QCOMPARE(dm.NotlarTB.field(QStringLiteral("NOTLAR_ID")).toInt(), abandoned + 1);
    QVERIFY(dm.NotlarTB.setField(QStringLiteral("KONU"), QStringLiteral("Randevu")).ok());
    QVERIFY(dm.NotlarTB.post().ok());
    // Reset straight after posting so the fixed time cannot affect later steps or tests.
    Clock::reset();

    OtherProgram other(fx.folder.databasePath());
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR")).toInt(), 1);
    QCOMPARE(other.scalar(QStringLiteral("SELECT KAYIT_TARIHI FROM NOTLAR")).toDateTime(), moment);
}

// Another connection holds an uncommitted update on the same row; the store must fail with the
// update-conflict message, stay in Edit with the typed value, and succeed once that transaction
// rolls back.
void TestTDM::lockConflictKeepsTheRowInEditing()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    dm.KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.KartTB.open().ok());
    QVERIFY(dm.KartTB.append().ok());
    QVERIFY(dm.KartTB.setField(QStringLiteral("ADI"), QStringLiteral("Ayşe")).ok());
    QVERIFY(dm.KartTB.post().ok());
    const int id = dm.KartTB.field(QStringLiteral("KART_ID")).toInt();

    // Another program changes the row and has not committed yet.
    OtherProgram other(fx.folder.databasePath());
    // holding stays open until the rollback below, so the other program's change stays uncommitted
    // while KartTB tries to store.
    db::Transaction holding(&other.connection);
    db::Statement hold(&holding, QStringLiteral("UPDATE KART SET MESLEGI = 'Avukat' WHERE KART_ID = :ID"));
    hold.setParam(QStringLiteral("ID"), id);
    QVERIFY(hold.execute().ok());

    QVERIFY(dm.KartTB.edit().ok());
    QVERIFY(dm.KartTB.setField(QStringLiteral("MESLEGI"), QStringLiteral("Öğretmen")).ok());
    auto posted = dm.KartTB.post();
    QVERIFY(!posted.ok());
    QVERIFY2(posted.error().message.contains(QStringLiteral("update conflicts with concurrent update")),
             qPrintable(posted.error().message));
    QCOMPARE(dm.KartTB.state(), db::Dataset::State::Edit);
    QCOMPARE(dm.KartTB.field(QStringLiteral("MESLEGI")).toString(), QStringLiteral("Öğretmen"));
    QVERIFY(holding.rollback().ok());

    // After the rollback the column is still NULL, shown as '-' by COALESCE, so the refused store
    // committed nothing.
    QCOMPARE(other.scalar(QStringLiteral("SELECT COALESCE(MESLEGI, '-') FROM KART")).toString(), QStringLiteral("-"));
    // Once the other program let go, the same typed values store.
    QVERIFY(dm.KartTB.post().ok());
    QCOMPARE(other.scalar(QStringLiteral("SELECT MESLEGI FROM KART")).toString(), QStringLiteral("Öğretmen"));
}

// Three values KART cannot hold: characters outside the code page, 61 characters for ADI, and two
// characters for a one-character flag.
void TestTDM::textThatDoesNotFitIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("outside the code page") << "ADI" << QStringLiteral("Zoë ✓");
    QTest::newRow("longer than the column") << "ADI" << QString(61, QLatin1Char('a'));
    QTest::newRow("one character flag") << "FIRMA_SAHIS" << QStringLiteral("SF");
}

// setField must refuse at once with a message, keep the row in Insert with earlier fields intact,
// and let nothing reach the table.
void TestTDM::textThatDoesNotFitIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    dm.KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.KartTB.open().ok());
    QVERIFY(dm.KartTB.append().ok());
    // Set first so the test can show that a later refused field leaves values already typed alone.
    QVERIFY(dm.KartTB.setField(QStringLiteral("SOYADI"), QStringLiteral("O'Brien")).ok());
    const auto set = dm.KartTB.setField(field, value);
    QVERIFY(!set.ok());
    QVERIFY(!set.error().message.isEmpty());
    QCOMPARE(dm.KartTB.state(), db::Dataset::State::Insert);
    QCOMPARE(dm.KartTB.field(QStringLiteral("SOYADI")).toString(), QStringLiteral("O'Brien"));

    OtherProgram other(fx.folder.databasePath());
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 0);
}

QTEST_MAIN(TestTDM)
#include "tst_tdm.moc"
