// Two programs on one local database file at once (the shared lock folder of SuperClassic):
// a second process opens the file while this one is connected, and a note committed by either
// is announced by "YENINOT" to the other's listener.

#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/EventListener.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

using namespace lorvan;
using namespace lorvan::db;

class TestTwoPrograms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondProgramOpensSameFile();
    void noteFromOtherProgramIsAnnounced();
    void noteFromThisProgramReachesOther();

private:
    QString readLine(int timeoutMs = 10000);
    // The next line that is not an event (the other program hears its own notes too).
    QString readAnswer();
    void send(const QByteArray &command) { m_peer.write(command + '\n'); }

    QTemporaryDir m_dir;
    QString m_path;
    Connection m_connection;
    Transaction *m_transaction = nullptr;
    EventListener *m_listener = nullptr;
    QProcess m_peer;
};

QString TestTwoPrograms::readLine(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_peer.canReadLine()) {
        if (timer.elapsed() > timeoutMs || m_peer.state() == QProcess::NotRunning)
            return QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(m_peer.readAllStandardError()));
        m_peer.waitForReadyRead(100);
    }
    return QString::fromUtf8(m_peer.readLine()).trimmed();
}

QString TestTwoPrograms::readAnswer()
{
    QString line = readLine();
    while (line.startsWith(QLatin1String("event ")))
        line = readLine();
    return line;
}

void TestTwoPrograms::initTestCase()
{
    test::useBuildFirebird();
    m_path = test::createTestDatabase(m_dir.filePath(QStringLiteral("shared.fdb")));
    QVERIFY(!m_path.isEmpty());
    ConnectionParams params;
    params.database = m_path;
    QVERIFY(m_connection.open(params).ok());
    m_transaction = new Transaction(&m_connection, this);
    m_listener = new EventListener(&m_connection, this);
    QSignalSpy baseline(m_listener, &EventListener::eventReceived);
    QVERIFY(m_listener->listen({QStringLiteral("YENINOT"), QStringLiteral("AJANDA")}).ok());
    QVERIFY(m_listener->isListening());
    QTest::qWait(200);
    QCOMPARE(baseline.count(), 0); // the first delivery only sets the baseline

    m_peer.setProgram(QStringLiteral(DB_PEER_PATH));
    m_peer.setArguments({test::buildProgramFolder(), m_path});
    m_peer.start();
    QVERIFY(m_peer.waitForStarted());
}

void TestTwoPrograms::cleanupTestCase()
{
    if (m_peer.state() != QProcess::NotRunning) {
        send("quit");
        if (!m_peer.waitForFinished(10000))
            m_peer.kill();
    }
    if (m_listener)
        m_listener->stop();
    if (m_transaction)
        (void)m_transaction->commit();
    m_connection.close();
}

void TestTwoPrograms::secondProgramOpensSameFile()
{
    QCOMPARE(readLine(), QStringLiteral("ready"));
    Statement insert(
        m_transaction,
        QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU) VALUES (GEN_ID(GEN_NOTLAR_ID, 1), 'Bu programdan')"));
    QVERIFY(insert.execute().ok());
    QVERIFY(m_transaction->commitRetaining().ok());
    // The other program may announce that note before it answers.
    send("count");
    QCOMPARE(readAnswer(), QStringLiteral("count 1"));
}

void TestTwoPrograms::noteFromOtherProgramIsAnnounced()
{
    QSignalSpy events(m_listener, &EventListener::eventReceived);
    events.clear();
    QTest::qWait(100); // let anything from the previous case arrive
    events.clear();
    send("insert");
    QCOMPARE(readAnswer(), QStringLiteral("done"));
    if (events.isEmpty())
        QVERIFY(events.wait(5000));
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toString(), QStringLiteral("YENINOT"));
    QCOMPARE(events.at(0).at(1).toInt(), 1);
    QTest::qWait(200);
    QCOMPARE(events.count(), 1); // AJANDA was not posted, and nothing repeats
}

void TestTwoPrograms::noteFromThisProgramReachesOther()
{
    QTest::qWait(200);
    while (m_peer.canReadLine() || m_peer.waitForReadyRead(50))
        (void)m_peer.readAll();
    Statement insert(
        m_transaction,
        QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU) VALUES (GEN_ID(GEN_NOTLAR_ID, 1), 'İkinci')"));
    QVERIFY(insert.execute().ok());
    QSignalSpy own(m_listener, &EventListener::eventReceived);
    QElapsedTimer latency;
    QVERIFY(m_transaction->commitRetaining().ok());
    latency.start();
    // This program hears its own note too; how long that takes is reported, not judged.
    QVERIFY(own.wait(5000));
    qInfo("YENINOT announced %.2f ms after commit retaining", double(latency.nsecsElapsed()) / 1e6);
    QString line = readLine();
    QCOMPARE(line, QStringLiteral("event YENINOT 1"));
}

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
