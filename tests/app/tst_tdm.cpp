// The data module: every store and deletion is visible to another program at once, new notes
// get their defaults, and a refused store leaves the row in editing with nothing committed.

#include "AppFixture.h"
#include "support/ImmutableFile.h"

#include "app/data/TDM.h"
#include "core/Clock.h"
#include "db/Statement.h"
#include "headless/data/DatasetStatements.h"

using namespace lorvan;
using namespace lorvan::app;

namespace {

// A second program on the same file.
struct OtherProgram {
    explicit OtherProgram(const QString &path)
    {
        db::ConnectionParams p;
        p.database = path;
        opened = connection.open(p);
    }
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

class TestTDM : public QObject {
    Q_OBJECT

private slots:
    void statementsFollowTheTableLayout();
    void storeAndDeleteCommitAtOnce_data();
    void storeAndDeleteCommitAtOnce();
    void labelSelectionDeletionWaitsForNextCommit();
    void newNoteDefaults();
    void lockConflictKeepsTheRowInEditing();
    void failedStoreLeavesNothingBehind_data();
    void failedStoreLeavesNothingBehind();
    void failedSelectionUpdateLeavesNothingBehind();
    void textThatDoesNotFitIsRefused_data();
    void textThatDoesNotFitIsRefused();
};

void TestTDM::statementsFollowTheTableLayout()
{
    const auto s = DatasetStatements::build(QStringLiteral("GRUP"), QStringLiteral("GRUP_ID"), columns::grupInsert(),
                                            columns::grupInOrder());
    QCOMPARE(s.select, QStringLiteral("select * from GRUP"));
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
    dm.EtiketQR.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.EtiketQR.open().ok());
    QStringList table;
    for (int i = 0; i < dm.EtiketQR.fieldCount(); ++i)
        table << dm.EtiketQR.fieldName(i);
    QCOMPARE(columns::kartInOrder(true), table);
    QStringList sorted = table;
    sorted.sort();
    QStringList inserted = columns::kartInsert(true);
    inserted.sort();
    QCOMPARE(inserted, sorted);
    QVERIFY(!columns::kartInsert(false).contains(QStringLiteral("SEC")));
    QCOMPARE(columns::kartInsert(false).size(), 49);
}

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
    QVERIFY2(ds->post().ok(), qPrintable(ds->lastError().message));
    QCOMPARE(other.scalar(count).toInt(), 1);
    QCOMPARE(ds->state(), db::Dataset::State::Browse);
    QCOMPARE(ds->field(field), value);

    QVERIFY(ds->edit().ok());
    QVERIFY(ds->setField(field, value.toString() + QStringLiteral(" 'x'")).ok());
    QVERIFY(ds->post().ok());
    QCOMPARE(other.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table).toString(),
             value.toString() + QStringLiteral(" 'x'"));

    QVERIFY(ds->remove().ok());
    QCOMPARE(other.scalar(count).toInt(), 0);
    QVERIFY(fx.shown.isEmpty());
}

void TestTDM::labelSelectionDeletionWaitsForNextCommit()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    TDM dm;
    QVERIFY(dm.connectTo(fx.folder.databasePath()).ok());
    dm.KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.KartTB.open().ok());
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
    const int abandoned = dm.NotlarTB.field(QStringLiteral("NOTLAR_ID")).toInt();
    dm.NotlarTB.cancel();

    QVERIFY(dm.NotlarTB.append().ok());
    QCOMPARE(dm.NotlarTB.field(QStringLiteral("NOTLAR_ID")).toInt(), abandoned + 1);
    QVERIFY(dm.NotlarTB.setField(QStringLiteral("KONU"), QStringLiteral("Randevu")).ok());
    QVERIFY(dm.NotlarTB.post().ok());
    Clock::reset();

    OtherProgram other(fx.folder.databasePath());
    QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR")).toInt(), 1);
    QCOMPARE(other.scalar(QStringLiteral("SELECT KAYIT_TARIHI FROM NOTLAR")).toDateTime(), moment);
}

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

    QCOMPARE(other.scalar(QStringLiteral("SELECT COALESCE(MESLEGI, '-') FROM KART")).toString(), QStringLiteral("-"));
    // Once the other program let go, the same typed values store.
    QVERIFY(dm.KartTB.post().ok());
    QCOMPARE(other.scalar(QStringLiteral("SELECT MESLEGI FROM KART")).toString(), QStringLiteral("Öğretmen"));
}

namespace {

// Makes every change to the table fail inside the statement once the program's own attachment sets
// the session flag: the change is made, then the trigger after it throws.
bool installRefusal(const QString &path, const QString &table)
{
    OtherProgram other(path);
    if (!other.opened)
        return false;
    db::Transaction ddl(&other.connection);
    const QStringList statements = {
        QStringLiteral("CREATE EXCEPTION E_RED 'Reddedildi'"),
        QStringLiteral("CREATE TRIGGER %1_RED FOR %1 AFTER INSERT OR UPDATE OR DELETE AS BEGIN "
                       "IF (RDB$GET_CONTEXT('USER_SESSION', 'RED') = '1') THEN EXCEPTION E_RED; END")
            .arg(table)};
    for (const QString &sql : statements) {
        db::Statement st(&ddl, sql);
        if (auto r = st.execute(); !r) {
            QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
            return false;
        }
        if (!ddl.commit())
            return false;
    }
    return true;
}

bool setRefusal(TDM &dm, bool on)
{
    db::Statement st(&dm.VMTS, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'RED', %1) FROM RDB$DATABASE")
                                   .arg(on ? QStringLiteral("'1'") : QStringLiteral("NULL")));
    return st.scalar().ok();
}

} // namespace

void TestTDM::failedStoreLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("operation"); // "change", "new" or "delete"
    QTest::addColumn<bool>("commitFails"); // else the statement fails

    const struct {
        const char *dataset, *table, *field;
    } windows[] = {{"KartTB", "KART", "UNVANI"},      {"NotlarTB", "NOTLAR", "KONU"},
                   {"GrupTB", "GRUP", "GRUP_ADI"},    {"SablonTB", "SABLON", "SABLON_ADI"},
                   {"AlanTB", "ALANLAR", "ALAN_ADI"}, {"EtiketTB", "KART", "SEC"}};
    for (const auto &w : windows) {
        for (const char *operation : {"change", "new", "delete"}) {
            const QString op = QString::fromLatin1(operation);
            // The label selection only changes flags of existing cards.
            if (QByteArray(w.dataset) == "EtiketTB" && op != QStringLiteral("change"))
                continue;
            for (bool commitFails : {false, true})
                QTest::addRow("%s %s, %s fails", w.dataset, operation, commitFails ? "commit" : "statement")
                    << w.dataset << w.table << w.field << op << commitFails;
        }
    }
}

// A store, a new row or a deletion that the database refuses, in the statement or in its commit:
// the row stays as the user left it (typed values in editing, a deleted row still there), nothing of
// it is committed, not even with the next store of another window, and doing it again once the
// database takes it again succeeds.
void TestTDM::failedStoreLeavesNothingBehind()
{
    QFETCH(QString, dataset);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, operation);
    QFETCH(bool, commitFails);

    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    const QString path = fx.folder.databasePath();
    if (!commitFails)
        QVERIFY(installRefusal(path, table));
    TDM dm;
    QVERIFY(dm.connectTo(path).ok());
    db::Dataset *ds = nullptr;
    for (db::Dataset *d : dm.datasets())
        if (d->objectName() == dataset)
            ds = d;
    QVERIFY(ds);
    const bool flags = field == QStringLiteral("SEC");
    const QString before = flags ? QStringLiteral("H") : QStringLiteral("Eski");
    const QString typed = flags ? QStringLiteral("E") : QStringLiteral("Yeni");

    // One committed row to start from (a card for the label selection).
    db::Dataset &seed = flags ? dm.KartTB : *ds;
    seed.setSelectSql(QStringLiteral("SELECT * FROM ") + table);
    QVERIFY(seed.open().ok());
    QVERIFY(seed.append().ok());
    QVERIFY(seed.setField(flags ? QStringLiteral("ADI") : field, QStringLiteral("Eski")).ok());
    QVERIFY2(seed.post().ok(), qPrintable(seed.lastError().message));
    if (flags) {
        QCOMPARE(dm.execEtiketQR(QStringLiteral("UPDATE KART SET SEC='H'")).value(), 1);
        seed.close();
        ds->setSelectSql(QStringLiteral("SELECT * FROM KART"));
        QVERIFY(ds->open().ok());
    }

    if (operation == QStringLiteral("change")) {
        QVERIFY(ds->edit().ok());
        QVERIFY(ds->setField(field, typed).ok());
    } else if (operation == QStringLiteral("new")) {
        QVERIFY(ds->append().ok());
        QVERIFY(ds->setField(field, typed).ok());
    }

    Result<void> done;
    {
        std::unique_ptr<test::ImmutableFile> frozen;
        if (commitFails) {
            frozen = std::make_unique<test::ImmutableFile>(path);
            QVERIFY2(frozen->isImmutable(), "chattr +i is needed to make the commit fail");
        } else {
            QVERIFY(setRefusal(dm, true));
        }
        done = operation == QStringLiteral("delete") ? ds->remove() : ds->post();
        QVERIFY(!done.ok());
        if (!commitFails)
            QVERIFY2(done.error().message.contains(QStringLiteral("Reddedildi")), qPrintable(done.error().message));

        // The window still shows what the user did.
        if (operation == QStringLiteral("delete")) {
            QCOMPARE(ds->state(), db::Dataset::State::Browse);
            QCOMPARE(ds->rowCount(), 1);
            QCOMPARE(ds->field(field).toString(), before);
        } else {
            QCOMPARE(ds->state(),
                     operation == QStringLiteral("new") ? db::Dataset::State::Insert : db::Dataset::State::Edit);
            QCOMPARE(ds->field(field).toString(), typed);
        }
    }
    if (!commitFails)
        QVERIFY(setRefusal(dm, false));

    // Another window stores something: only that is committed.
    db::Dataset &elsewhere = ds == &dm.GrupTB ? dm.NotlarTB : dm.GrupTB;
    elsewhere.setSelectSql(ds == &dm.GrupTB ? QStringLiteral("SELECT * FROM NOTLAR")
                                            : QStringLiteral("SELECT * FROM GRUP"));
    QVERIFY(elsewhere.open().ok());
    QVERIFY(elsewhere.append().ok());
    QVERIFY(
        elsewhere
            .setField(ds == &dm.GrupTB ? QStringLiteral("KONU") : QStringLiteral("GRUP_ADI"), QStringLiteral("Başka"))
            .ok());
    Result<void> other = elsewhere.post();
    QVERIFY2(other.ok(), qPrintable(other.error().message));

    {
        OtherProgram reader(path);
        QVERIFY(reader.opened.ok());
        QCOMPARE(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 1);
        QCOMPARE(reader.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(field, table)).toString(), before);
    }

    // Once the database takes changes again, the same action succeeds.
    done = operation == QStringLiteral("delete") ? ds->remove() : ds->post();
    QVERIFY2(done.ok(), qPrintable(done.error().message));
    OtherProgram reader(path);
    if (operation == QStringLiteral("delete")) {
        QCOMPARE(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 0);
    } else {
        QCOMPARE(
            reader.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(table, field, typed)).toInt(),
            1);
    }
    QVERIFY(fx.shown.isEmpty());
}

void TestTDM::failedSelectionUpdateLeavesNothingBehind()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    const QString path = fx.folder.databasePath();
    TDM dm;
    QVERIFY(dm.connectTo(path).ok());
    dm.KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART"));
    QVERIFY(dm.KartTB.open().ok());
    for (const char *name : {"Ali", "Veli"}) {
        QVERIFY(dm.KartTB.append().ok());
        QVERIFY(dm.KartTB.setField(QStringLiteral("ADI"), QString::fromLatin1(name)).ok());
        QVERIFY(dm.KartTB.post().ok());
    }
    QCOMPARE(dm.execEtiketQR(QStringLiteral("UPDATE KART SET SEC='H'")).value(), 2);
    {
        test::ImmutableFile frozen(path);
        QVERIFY2(frozen.isImmutable(), "chattr +i is needed to make the commit fail");
        QVERIFY(!dm.execEtiketQR(QStringLiteral("UPDATE KART SET SEC='E'")).ok());
    }
    // The next store commits only itself.
    QVERIFY(dm.KartTB.edit().ok());
    QVERIFY(dm.KartTB.setField(QStringLiteral("MESLEGI"), QStringLiteral("Mühendis")).ok());
    QVERIFY(dm.KartTB.post().ok());
    OtherProgram reader(path);
    QCOMPARE(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE SEC = 'E'")).toInt(), 0);
    QCOMPARE(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE MESLEGI = 'Mühendis'")).toInt(), 1);
}

void TestTDM::textThatDoesNotFitIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("outside the code page") << "ADI" << QStringLiteral("Zoë ✓");
    QTest::newRow("longer than the column") << "ADI" << QString(61, QLatin1Char('a'));
    QTest::newRow("one character flag") << "FIRMA_SAHIS" << QStringLiteral("SF");
}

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
