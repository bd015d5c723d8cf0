// Terminal mode: the database reached through the loopback server (LORVAN_TEST_SERVER, started
// by the CTest fixture on this build's program folder), while this machine's programs keep
// opening the same file directly;
// and the ways reaching a server goes wrong, each an Error rather than a hang or a crash.

#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/EventListener.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::db;

class TestServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void throughServerBesideLocalProgram();
    void unreachable_data();
    void unreachable();

private:
    QString remote(const QString &path) const { return m_server + QLatin1Char(':') + path; }
    QTemporaryDir m_dir;
    QString m_path;
    QString m_server;
};

void TestServer::initTestCase()
{
    m_server = qEnvironmentVariable("LORVAN_TEST_SERVER");
    // CTest starts the loopback server for this test; without it the test cannot show anything.
    if (m_server.isEmpty())
        QFAIL("LORVAN_TEST_SERVER is not set; run the tests through ctest");
    test::useBuildFirebird();
    m_path = test::createTestDatabase(QFileInfo(m_dir.filePath(QStringLiteral("server.fdb"))).absoluteFilePath());
    QVERIFY(!m_path.isEmpty());
}

void TestServer::throughServerBesideLocalProgram()
{
    QVERIFY(Connection::isRemoteName(remote(m_path)));
    Connection terminal;
    ConnectionParams params;
    params.database = remote(m_path);
    params.password = QStringLiteral("masterkey");
    Result<void> opened = terminal.open(params);
    QVERIFY2(opened.ok(), qPrintable(opened.error().message));

    Connection local;
    ConnectionParams localParams;
    localParams.database = m_path;
    QVERIFY(local.open(localParams).ok());

    // A note written by this machine's program is read by the terminal through the server.
    Transaction localTransaction(&local);
    Statement insert(&localTransaction, QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU) VALUES (:ID, :KONU)"));
    insert.setParam("ID", 1);
    insert.setParam("KONU", QStringLiteral("Şube notu"));
    QVERIFY(insert.execute().ok());
    QVERIFY(localTransaction.commitRetaining().ok());
    Transaction terminalTransaction(&terminal);
    Statement read(&terminalTransaction, QStringLiteral("SELECT KONU FROM NOTLAR WHERE NOTLAR_ID = 1"));
    Result<QVariant> konu = read.scalar();
    QVERIFY2(konu.ok(), qPrintable(konu.error().message));
    QCOMPARE(konu.value().toString(), QStringLiteral("Şube notu"));

    // The terminal's listener hears notes committed by this machine's program (same lock folder as
    // the server) and notes committed through the server; the deliveries come back over the
    // server's event channel.
    EventListener listener(&terminal);
    QSignalSpy events(&listener, &EventListener::eventReceived);
    QVERIFY(listener.listen({QStringLiteral("YENINOT")}).ok());
    QTest::qWait(500); // the baseline delivery comes first and is not announced
    QCOMPARE(events.count(), 0);
    int id = 2;
    for (Transaction *poster : {&localTransaction, &terminalTransaction}) {
        events.clear();
        Statement note(poster, QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU) VALUES (:ID, 'Not')"));
        note.setParam("ID", id++);
        QVERIFY(note.execute().ok());
        QVERIFY(poster->commitRetaining().ok());
        QVERIFY2(events.wait(5000),
                 poster == &localTransaction ? "note of the local program" : "note through the server");
        QCOMPARE(events.at(0).at(0).toString(), QStringLiteral("YENINOT"));
        QCOMPARE(events.at(0).at(1).toInt(), 1);
    }

    // Cancelling through a server sends an empty delivery; it must not start a re-queue loop.
    listener.stop();
    QTest::qWait(300);
    QCOMPARE(events.count(), 1);
    (void)terminalTransaction.commit();
    (void)localTransaction.commit();
    terminal.close();
    local.close();
}

void TestServer::unreachable_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("password");
    QTest::newRow("unknown host") << QStringLiteral("nosuchhost.invalid:%1") << QStringLiteral("masterkey");
    QTest::newRow("missing folder") << QStringLiteral("%2:/nonexistent/folder/Lorvan20.fdb")
                                    << QStringLiteral("masterkey");
    QTest::newRow("no server on port") << QStringLiteral("127.0.0.1/3999:%1") << QStringLiteral("masterkey");
    QTest::newRow("wrong password") << QStringLiteral("%2:%1") << QStringLiteral("yanlis");
}

void TestServer::unreachable()
{
    QFETCH(QString, database);
    QFETCH(QString, password);
    Connection c;
    ConnectionParams params;
    params.database = QString(database).replace(QLatin1String("%1"), m_path).replace(QLatin1String("%2"), m_server);
    params.password = password;
    Result<void> opened = c.open(params);
    QVERIFY(!opened.ok());
    QVERIFY(!opened.error().message.isEmpty());
    QVERIFY(!opened.error().codes.isEmpty());
    QVERIFY(!c.isOpen());
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
