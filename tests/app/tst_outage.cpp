// The host going away and coming back, as a terminal sees it through the real loopback server
// (stopped and started by this test with the host's own script), and the local file becoming
// unreachable (the database shut down under the program): the list keeps its rows and says they
// are not current, every failure reads in Turkish, an edit typed meanwhile is kept and stored
// afterwards, and the next action attaches again by itself, with the cards, notes and events
// of another program.

#include "AppFixture.h"
#include "CardFixture.h"
#include "LoopbackServer.h"

#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "db/EventListener.h"
#include "db/LostConnection.h"
#include "db/Statement.h"
#include "ui/ReadOnlyGrid.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>

using namespace lorvan;
using namespace lorvan::app;
using lorvan::test::LoopbackServer;

namespace {

// A second program on this machine: it opens the file directly, as the host's own programs do.
struct HostProgram {
    explicit HostProgram(const QString &path)
    {
        db::ConnectionParams p;
        p.database = path;
        opened = connection.open(p);
    }
    Result<int> exec(const QString &sql)
    {
        db::Statement st(&transaction, sql);
        Result<int> done = st.execute();
        if (done)
            (void)transaction.commitRetaining();
        return done;
    }
    QVariant scalar(const QString &sql)
    {
        db::Statement st(&transaction, sql);
        auto r = st.scalar();
        (void)transaction.commitRetaining();
        return r ? r.value() : QVariant(QStringLiteral("<error: %1>").arg(r.error().message));
    }
    db::Connection connection;
    db::Transaction transaction{&connection};
    Result<void> opened;
};

// The client library's own words must never reach the user.
bool readsInTurkish(const QString &text)
{
    for (const char *english : {"Error", "error", "connection", "Unable", "request", "shutdown", "I/O"})
        if (text.contains(QLatin1String(english)))
            return false;
    return !text.isEmpty();
}

QList<test::SampleCard> manyCards(int count)
{
    QList<test::SampleCard> cards;
    for (int i = 1; i <= count; ++i)
        cards.append({i,
                      QStringLiteral("Kişi%1").arg(i, 3, 10, QLatin1Char('0')),
                      QStringLiteral("Soyadı"),
                      {},
                      QStringLiteral("S"),
                      {},
                      {}});
    return cards;
}

int footerCount(const CardPage &page)
{
    const QString text = page.grid()->footerText();
    return text.mid(CardPage::footerPrefix().size()).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('.')).toInt();
}

} // namespace

class TestOutage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void terminalThroughAnOutage();
    void localFileShutDownAndBack();
};

void TestOutage::initTestCase()
{
    // CTest starts the loopback server for this test; without it the test cannot show anything.
    if (test::testServer().isEmpty())
        QFAIL("LORVAN_TEST_SERVER is not set; run the tests through ctest");
}

void TestOutage::terminalThroughAnOutage()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    const QString path = fx.folder.databasePath();
    HostProgram host(path);
    QVERIFY(host.opened.ok());
    QVERIFY(test::insertCards(&host.transaction, manyCards(300)));

    TDM dm;
    QVERIFY(dm.connectTo(test::testServer() + QLatin1Char(':') + path).ok());
    CardPage page(&dm);
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.TumuClick();
    QCOMPARE(footerCount(page), 300);
    QCOMPARE(page.grid()->footerText(), QStringLiteral("Kart Sayısı 300"));
    page.grid()->setCurrentSourceRow(41);
    const QString current = page.currentKartId();
    QVERIFY(!current.isEmpty());

    // The card editor's dataset on one card, and the notes page's.
    dm.KartTB.setSelectSql(QStringLiteral("SELECT * FROM KART WHERE KART_ID=") + db::Statement::quoted(current));
    QVERIFY(dm.KartTB.open().ok());
    dm.NotlarTB.setSelectSql(QStringLiteral("SELECT * FROM NOTLAR"));
    QVERIFY(dm.NotlarTB.open().ok());
    db::EventListener listener(&dm.VMDB);
    QSignalSpy events(&listener, &db::EventListener::eventReceived);
    QSignalSpy resumed(&listener, &db::EventListener::resumed);
    QVERIFY(listener.listen({QStringLiteral("YENINOT")}).ok());
    QSignalSpy lost(&dm.VMDB, &db::Connection::connectionLost);
    QSignalSpy back(&dm.VMDB, &db::Connection::reconnected);

    LoopbackServer server;
    QVERIFY(server.stop());

    // "Yenile" with the host away: one message, in Turkish; the list keeps its rows and its card.
    fx.shown.clear();
    page.YenileClick();
    QCOMPARE(fx.shown.size(), 1);
    QCOMPARE(fx.shown.first().text, db::LostConnection::message(true));
    QVERIFY(readsInTurkish(fx.shown.first().text));
    QCOMPARE(lost.count(), 1);
    QCOMPARE(dm.KartQR.rowCount(), 300);
    QCOMPARE(footerCount(page), 300);
    QCOMPARE(page.grid()->footerText(), QStringLiteral("Kart Sayısı 300") + CardPage::notCurrentNote());
    QCOMPARE(page.currentKartId(), current);

    // A letter button: the same, and the highlight stays where it was.
    page.HarfClick(QStringLiteral("K"));
    QCOMPARE(fx.shown.size(), 2);
    QVERIFY(readsInTurkish(fx.shown.last().text));
    QCOMPARE(dm.KartQR.rowCount(), 300);

    // An edit typed meanwhile is refused, in Turkish, and kept in editing.
    QVERIFY(dm.KartTB.edit().ok());
    QVERIFY(dm.KartTB.setField(QStringLiteral("UNVANI"), QStringLiteral("Yazılan Ünvan")).ok());
    Result<void> posted = dm.KartTB.post();
    QVERIFY(!posted.ok());
    QVERIFY(readsInTurkish(posted.error().message));
    QCOMPARE(dm.KartTB.state(), db::Dataset::State::Edit);
    QCOMPARE(dm.KartTB.field(QStringLiteral("UNVANI")).toString(), QStringLiteral("Yazılan Ünvan"));
    QCOMPARE(lost.count(), 1); // announced once for the whole outage
    QCOMPARE(back.count(), 0);

    // The host's own program goes on working meanwhile: a card and a note.
    QVERIFY(host.exec(QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI) VALUES (301, 'Yeni', 'Gelen')")).ok());
    QVERIFY(host.exec(QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU, DURUM) VALUES (1, 'Ara not', 0)")).ok());

    QVERIFY(server.start());

    // The next action, the store that failed, attaches again by itself and goes through; the list and
    // the notes are read again, the list on the same card.
    fx.shown.clear();
    QCOMPARE(dm.KartTB.state(), db::Dataset::State::Edit);
    posted = dm.KartTB.post();
    QVERIFY2(posted.ok(), qPrintable(posted.error().message));
    QCOMPARE(back.count(), 1);
    QCOMPARE(host.scalar(QStringLiteral("SELECT UNVANI FROM KART WHERE KART_ID=") + current).toString(),
             QStringLiteral("Yazılan Ünvan"));
    QCOMPARE(footerCount(page), 301);
    QCOMPARE(page.grid()->footerText(), QStringLiteral("Kart Sayısı 301"));
    QCOMPARE(page.currentKartId(), current);
    QCOMPARE(dm.NotlarTB.rowCount(), 1);
    QCOMPARE(dm.NotlarTB.field(QStringLiteral("KONU")).toString(), QStringLiteral("Ara not"));
    QCOMPARE(resumed.count(), 1);

    // "Yenile" works as before.
    page.YenileClick();
    QVERIFY2(fx.shown.isEmpty(), qPrintable(fx.shownTexts().join(QLatin1Char('|'))));
    QCOMPARE(footerCount(page), 301);
    QCOMPARE(lost.count(), 1);

    // Events flow again: a note stored by the host's program is announced to the terminal.
    events.clear();
    QVERIFY(host.exec(QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU, DURUM) VALUES (2, 'Sonra', 0)")).ok());
    QVERIFY(events.wait(5000));
    QCOMPARE(events.first().at(0).toString(), QStringLiteral("YENINOT"));
    listener.stop();
}

void TestOutage::localFileShutDownAndBack()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    const QString path = fx.folder.databasePath();
    {
        HostProgram host(path);
        QVERIFY(host.opened.ok());
        QVERIFY(test::insertCards(&host.transaction, manyCards(20)));
    }
    TDM dm;
    QVERIFY(dm.connectTo(path).ok());
    CardPage page(&dm);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.TumuClick();
    QCOMPARE(footerCount(page), 20);
    dm.GrupTB.setSelectSql(QStringLiteral("SELECT * FROM GRUP"));
    QVERIFY(dm.GrupTB.open().ok());
    QVERIFY(dm.GrupTB.append().ok());
    QVERIFY(dm.GrupTB.setField(QStringLiteral("GRUP_ADI"), QStringLiteral("Müşteriler")).ok());

    // The database is shut down under the program (as an administrator or an unreachable disk does).
    const auto gfix = [&](const QStringList &arguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("gfix"),
                QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} << arguments << path);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    QVERIFY(gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")}));

    fx.shown.clear();
    page.YenileClick();
    QCOMPARE(fx.shown.size(), 1);
    QCOMPARE(fx.shown.first().text, db::LostConnection::message(false));
    QCOMPARE(footerCount(page), 20);
    QVERIFY(page.grid()->footerText().endsWith(CardPage::notCurrentNote()));
    Result<void> posted = dm.GrupTB.post();
    QVERIFY(!posted.ok());
    QVERIFY(readsInTurkish(posted.error().message));
    QCOMPARE(dm.GrupTB.state(), db::Dataset::State::Insert);

    QVERIFY(gfix({QStringLiteral("-online"), QStringLiteral("normal")}));

    // The store is the next action: it attaches again and goes through; the list is current again.
    posted = dm.GrupTB.post();
    QVERIFY2(posted.ok(), qPrintable(posted.error().message));
    QCOMPARE(page.grid()->footerText(), QStringLiteral("Kart Sayısı 20"));
    HostProgram host(path);
    QCOMPARE(host.scalar(QStringLiteral("SELECT GRUP_ADI FROM GRUP")).toString(), QStringLiteral("Müşteriler"));
}

QTEST_MAIN(TestOutage)
#include "tst_outage.moc"
