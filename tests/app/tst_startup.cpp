// Start-up: which database the program opens, and what the user sees on every way it fails.

#include "AppFixture.h"

#include "app/data/Startup.h"
#include "app/data/TDM.h"
#include "app/main/SplashForm.h"

#include <QDir>
#include <QProgressBar>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outcome_data();
    void outcome();
    void splashRunsOnceAndReportsProgress();

private:
    QString m_server;
};

void TestStartup::initTestCase()
{
    m_server = test::testServer();
    // CTest starts the loopback server for these tests; without it they cannot show anything.
    if (m_server.isEmpty())
        QFAIL("LORVAN_TEST_SERVER is not set; run the tests through ctest");
}

static const QString kLocalFailure = QStringLiteral("Veritabanına Bağlanılamıyor...");
static const QString kRestart = QStringLiteral("Terminal Ayarlarını Düzelttiyseniz programı yeniden başlatın..");

void TestStartup::outcome_data()
{
    QTest::addColumn<QByteArray>("clientIni"); // "<none>" for no file; %SERVER% and %DATA% are filled in
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("settingsOpened");

    const QStringList none;
    const QString question = Startup::terminalQuestion();

    QTest::newRow("no Client.ini: local file")
        << QByteArray("<none>") << true << QList<Answer>{} << true << false << none << false;
    QTest::newRow("no CLIENT section") << QByteArray("[BASKA]\nDURUM=1\n") << true << QList<Answer>{} << true << false
                                       << none << false;
    QTest::newRow("DURUM not a number") << QByteArray("[CLIENT]\nDURUM=abc\nIP=x\nYOL=y\n") << true << QList<Answer>{}
                                        << true << false << none << false;
    QTest::newRow("local file missing") << QByteArray("<none>") << false << QList<Answer>{} << false << false
                                        << QStringList{kLocalFailure} << false;
    QTest::newRow("terminal, empty IP and YOL, answered no")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=\nYOL=\n") << true << QList<Answer>{Answer::No} << false << true
        << QStringList{question} << false;
    QTest::newRow("terminal question closed without a button")
        << QByteArray("[CLIENT]\nDURUM=1\n") << true << QList<Answer>{Answer::Closed} << false << true
        << QStringList{question} << false;
    QTest::newRow("terminal question answered yes")
        << QByteArray("[CLIENT]\nDURUM=2\nIP=\nYOL=\n") << true << QList<Answer>{Answer::Yes} << false << true
        << QStringList{question, kRestart} << true;
    QTest::newRow("terminal through the server") << QByteArray("[CLIENT]\nDURUM=1\nIP=%SERVER%\nYOL=%DATA%\n") << true
                                                 << QList<Answer>{} << true << true << none << false;
    QTest::newRow("terminal, unknown host")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=nosuchhost.invalid\nYOL=%DATA%\n") << true << QList<Answer>{Answer::No}
        << false << true << QStringList{question} << false;
    QTest::newRow("terminal, wrong folder")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=%SERVER%\nYOL=%DATA%/yok\n") << true << QList<Answer>{Answer::No} << false
        << true << QStringList{question} << false;
    QTest::newRow("terminal, no server on the port")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=127.0.0.1/3999\nYOL=%DATA%\n") << true << QList<Answer>{Answer::No}
        << false << true << QStringList{question} << false;
}

void TestStartup::outcome()
{
    QFETCH(QByteArray, clientIni);
    QFETCH(bool, withDatabase);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, connected);
    QFETCH(bool, terminal);
    QFETCH(QStringList, messages);
    QFETCH(bool, settingsOpened);

    test::AppFixture fx;
    fx.answers = answers;
    if (withDatabase)
        QVERIFY(fx.createDatabase());
    if (clientIni != "<none>") {
        clientIni.replace("%SERVER%", m_server.toUtf8());
        clientIni.replace("%DATA%", fx.folder.dataFolder().toUtf8());
        QVERIFY(fx.folder.writeFile(QStringLiteral("IniFile/Client.ini"), clientIni));
    }

    Startup startup;
    int steps = 0;
    bool opened = false;
    startup.advance = [&] { ++steps; };
    startup.openTerminalSettings = [&] { opened = true; };
    const auto outcome = startup.run();
    auto dm = startup.takeDataModule();

    QCOMPARE(outcome == Startup::Outcome::Connected, connected);
    QCOMPARE(startup.terminal(), terminal);
    QCOMPARE(fx.shownTexts(), messages);
    QCOMPARE(opened, settingsOpened);
    QVERIFY(dm);
    QCOMPARE(dm->VMDB.isOpen(), connected);
    for (const auto &r : fx.shown)
        QCOMPARE(r.title,
                 r.buttons == ui::MessageBox::Buttons::YesNo ? QStringLiteral(".::?::.") : QStringLiteral(".::!::."));
    if (!terminal)
        QCOMPARE(QDir::cleanPath(startup.databasePath()), QDir::cleanPath(fx.folder.databasePath()));
    QCOMPARE(steps, connected ? 4 : 3);
}

void TestStartup::splashRunsOnceAndReportsProgress()
{
    test::AppFixture fx;
    QVERIFY(fx.createDatabase());
    SplashForm splash;
    int values = 0;
    connect(splash.progressBar(), &QProgressBar::valueChanged, this, [&] { ++values; });
    splash.show();
    QCOMPARE(splash.progressBar()->value(), 1);
    QCOMPARE(splash.progressBar()->text(), QStringLiteral("10%"));
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 10000);
    QCOMPARE(splash.outcome(), Startup::Outcome::Connected);
    QCOMPARE(splash.progressBar()->value(), 10);
    QCOMPARE(splash.progressBar()->text(), QStringLiteral("100%"));
    auto dm = splash.startup().takeDataModule();
    QVERIFY(dm && dm->VMDB.isOpen());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
