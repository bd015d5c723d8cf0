// Start-up: which database the program opens, and what the user sees on every way it fails.

#include "AppFixture.h"
#include "support/ImmutableFile.h"

#include "app/data/Startup.h"
#include "app/data/TDM.h"
#include "app/main/SplashForm.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

// TestStartup runs Startup once per data row on a fresh fixture folder, then checks the outcome,
// the message boxes shown, whether terminal settings were opened and how many progress steps were
// reported.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outcome_data();
    void outcome();
    void splashRunsOnceAndReportsProgress();

private:
    // Loopback server address, read once in initTestCase and substituted for %SERVER% in the
    // Client.ini rows.
    QString m_server;
};

void TestStartup::initTestCase()
{
    m_server = test::testServer();
    // CTest starts the loopback server for these tests; without it they cannot show anything.
    if (m_server.isEmpty())
        QFAIL("LORVAN_TEST_SERVER is not set; run the tests through ctest");
}

// The whole expected local-failure message once its reason line is taken out; outcome strips that
// line before comparing.
static const QString kLocalFailure = QStringLiteral("Veritabanına Bağlanılamıyor...");
// Shown after the user agrees to fix the terminal settings, so only the "answered yes" row expects
// it, as the second message.
static const QString kRestart = QStringLiteral("Terminal Ayarlarını Düzelttiyseniz programı yeniden başlatın..");

// Each row describes the folder (Client.ini, the kind of database file, Sunucu.ini) and the
// scripted answers, then what must follow; rows with an empty reason skip the reason-line checks
// in outcome.
void TestStartup::outcome_data()
{
    QTest::addColumn<QByteArray>("clientIni"); // "<none>" for no file; %SERVER% and %DATA% are filled in
    QTest::addColumn<QString>("database"); // the local file: good, none, truncated, junk, immutable
    QTest::addColumn<QByteArray>("serverIni"); // Sunucu.ini, "<none>" for none
    // Replies handed to the fixture's message boxes in order; an empty list means no question is
    // expected.
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QStringList>("messages"); // the texts without the reason line
    QTest::addColumn<QString>("reason"); // how the reason line begins; "*" for any Turkish text
    QTest::addColumn<bool>("settingsOpened");

    const QStringList none;
    // Taken from Startup itself so the rows do not repeat its wording.
    const QString question = Startup::terminalQuestion();
    const QByteArray noIni("<none>");
    const QString good = QStringLiteral("good");
    const QString missing = QStringLiteral("Veritabanı dosyası bulunamadı: ");
    const QString unreachable = QStringLiteral("\"127.0.0.1\" ana bilgisayarındaki veritabanı sunucusuna ulaşılamıyor");

    // The first three rows show that a missing Client.ini, a missing CLIENT section or a
    // non-numeric DURUM all fall back to the local file and connect without any message.
    QTest::newRow("no Client.ini: local file")
        << noIni << good << noIni << QList<Answer>{} << true << false << none << QString() << false;
    QTest::newRow("no CLIENT section") << QByteArray("[BASKA]\nDURUM=1\n") << good << noIni << QList<Answer>{} << true
                                       << false << none << QString() << false;
    QTest::newRow("DURUM not a number") << QByteArray("[CLIENT]\nDURUM=abc\nIP=x\nYOL=y\n") << good << noIni
                                        << QList<Answer>{} << true << false << none << QString() << false;
    QTest::newRow("local file missing") << noIni << QStringLiteral("none") << noIni << QList<Answer>{} << false << false
                                        << QStringList{kLocalFailure} << missing << false;
    QTest::newRow("local file truncated")
        << noIni << QStringLiteral("truncated") << noIni << QList<Answer>{} << false << false
        << QStringList{kLocalFailure} << QStringLiteral("Veritabanı dosyası okunamadı; dosya eksik ya da bozuk: ")
        << false;
    QTest::newRow("local file not a database")
        << noIni << QStringLiteral("junk") << noIni << QList<Answer>{} << false << false << QStringList{kLocalFailure}
        << QStringLiteral("Dosya bir veritabanı değil: ") << false;
    QTest::newRow("local file read-only")
        << noIni << QStringLiteral("immutable") << noIni << QList<Answer>{} << false << false
        << QStringList{kLocalFailure}
        << QStringLiteral("Veritabanı dosyasına yazılamıyor (salt okunur ya da değiştirilemez): ") << false;
    // DURUM 1 and DURUM 2 both make the run a terminal one; empty IP and YOL still end at the
    // question, and "*" only demands some non-empty Turkish reason.
    QTest::newRow("terminal, empty IP and YOL, answered no")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=\nYOL=\n") << good << noIni << QList<Answer>{Answer::No} << false << true
        << QStringList{question} << QStringLiteral("*") << false;
    QTest::newRow("terminal question closed without a button")
        << QByteArray("[CLIENT]\nDURUM=1\n") << good << noIni << QList<Answer>{Answer::Closed} << false << true
        << QStringList{question} << QStringLiteral("*") << false;
    QTest::newRow("terminal question answered yes")
        << QByteArray("[CLIENT]\nDURUM=2\nIP=\nYOL=\n") << good << noIni << QList<Answer>{Answer::Yes} << false << true
        << QStringList{question, kRestart} << QStringLiteral("*") << true;
    // The one terminal row that connects: both placeholders are replaced with the real server and
    // the fixture's data folder.
    QTest::newRow("terminal through the server")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=%SERVER%\nYOL=%DATA%\n") << good << noIni << QList<Answer>{} << true
        << true << none << QString() << false;
    QTest::newRow("terminal, unknown host")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=nosuchhost.invalid\nYOL=%DATA%\n") << good << noIni
        << QList<Answer>{Answer::No} << false << true << QStringList{question}
        << QStringLiteral("Ana bilgisayar bulunamadı: \"nosuchhost.invalid\"") << false;
    QTest::newRow("terminal, wrong folder")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=%SERVER%\nYOL=%DATA%/yok\n") << good << noIni << QList<Answer>{Answer::No}
        << false << true << QStringList{question} << missing << false;
    // The port follows a slash in IP; with nothing listening there, the reason must start with the
    // unreachable text built above.
    QTest::newRow("terminal, no server on the port")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=127.0.0.1/3999\nYOL=%DATA%\n") << good << noIni
        << QList<Answer>{Answer::No} << false << true << QStringList{question} << unreachable << false;
    // Host and folder are right, but Sunucu.ini supplies a password that the server refuses.
    QTest::newRow("terminal, wrong password")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=%SERVER%\nYOL=%DATA%\n") << good << QByteArray("[SUNUCU]\nSIFRE=yanlis\n")
        << QList<Answer>{Answer::No} << false << true << QStringList{question}
        << QStringLiteral("Kullanıcı adı ya da şifre kabul edilmedi") << false;
}

// Builds the row's folder, runs Startup, then checks its results; the reason line is taken out of
// the first shown message before the whole list is compared.
void TestStartup::outcome()
{
    QFETCH(QByteArray, clientIni);
    QFETCH(QString, database);
    QFETCH(QByteArray, serverIni);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, connected);
    QFETCH(bool, terminal);
    QFETCH(QStringList, messages);
    QFETCH(QString, reason);
    QFETCH(bool, settingsOpened);

    test::AppFixture fx;
    fx.answers = answers;
    const QString path = fx.folder.databasePath();
    // Kept alive until the end of the function so the file stays immutable for the whole run.
    std::unique_ptr<test::ImmutableFile> frozen;
    // Every kind but "none" starts from a valid database; "truncated" and "junk" then damage it in
    // place.
    if (database != QStringLiteral("none"))
        QVERIFY(fx.createDatabase());
    if (database == QStringLiteral("truncated") || database == QStringLiteral("junk")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (database == QStringLiteral("truncated")) {
            QVERIFY(file.resize(4096)); // the header page and no more
        } else {
            QVERIFY(file.resize(0));
            // 100000 bytes of a fixed, repeatable pattern, so the file is non-empty and each run
            // sees the same content.
            QByteArray junk(100000, '\0');
            for (qsizetype i = 0; i < junk.size(); ++i)
                junk[i] = char((i * 7919 + 13) % 251);
            QCOMPARE(file.write(junk), junk.size());
        }
    } else if (database == QStringLiteral("immutable")) {
        frozen = std::make_unique<test::ImmutableFile>(path);
        // Fails instead of skipping, since without the flag the read-only row would test nothing.
        QVERIFY2(frozen->isImmutable(), "chattr +i is needed for a read-only database file");
    }
    // Placeholders are filled in from this run's server and the fixture's own data folder, which
    // differs for each fixture.
    if (clientIni != "<none>") {
        clientIni.replace("%SERVER%", m_server.toUtf8());
        clientIni.replace("%DATA%", fx.folder.dataFolder().toUtf8());
        QVERIFY(fx.folder.writeFile(QStringLiteral("IniFile/Client.ini"), clientIni));
    }
    if (serverIni != "<none>")
        QVERIFY(fx.folder.writeFile(QStringLiteral("IniFile/Sunucu.ini"), serverIni));

    Startup startup;
    int steps = 0;
    bool opened = false;
    // advance counts progress steps; openTerminalSettings only records the call instead of opening
    // a window.
    startup.advance = [&] { ++steps; };
    startup.openTerminalSettings = [&] { opened = true; };
    const auto outcome = startup.run();
    // The data module is taken even after a failure: the test needs it non-null, with VMDB open
    // only when connected.
    auto dm = startup.takeDataModule();

    QCOMPARE(outcome == Startup::Outcome::Connected, connected);
    QCOMPARE(startup.terminal(), terminal);
    QStringList shown = fx.shownTexts();
    if (!reason.isEmpty()) {
        // The reason follows the first line of the failure message, in Turkish.
        QVERIFY(!shown.isEmpty());
        QStringList lines = shown.first().split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 2);
        const QString given = lines.takeAt(1);
        if (reason != QStringLiteral("*"))
            QVERIFY2(given.startsWith(reason), qPrintable(given));
        // The reason must be translated: none of these English words may appear in it.
        for (const char *english : {"Error", "error", "file", "Unable", "database", "password"})
            QVERIFY2(!given.contains(QLatin1String(english)), qPrintable(given));
        QVERIFY(!given.trimmed().isEmpty());
        shown[0] = lines.join(QLatin1Char('\n'));
    }
    QCOMPARE(shown, messages);
    QCOMPARE(opened, settingsOpened);
    QVERIFY(dm);
    QCOMPARE(dm->VMDB.isOpen(), connected);
    // Yes/No questions carry one title and every other message box the other.
    for (const auto &r : fx.shown)
        QCOMPARE(r.title,
                 r.buttons == ui::MessageBox::Buttons::YesNo ? QStringLiteral(".::?::.") : QStringLiteral(".::!::."));
    // Only a local run has a path that must match the fixture's file; cleanPath removes
    // differences in separators and dot segments.
    if (!terminal)
        QCOMPARE(QDir::cleanPath(startup.databasePath()), QDir::cleanPath(fx.folder.databasePath()));
    // Four advance calls when connected and three on any failure, in local and terminal runs
    // alike.
    QCOMPARE(steps, connected ? 4 : 3);
}

// Runs the real splash form: it starts at 1, shown as 10%, hides itself once startup ends, and
// then shows 10 as 100%.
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
    // Allows up to ten seconds for startup to finish and the splash to hide.
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 10000);
    QCOMPARE(splash.outcome(), Startup::Outcome::Connected);
    QCOMPARE(splash.progressBar()->value(), 10);
    QCOMPARE(splash.progressBar()->text(), QStringLiteral("100%"));
    auto dm = splash.startup().takeDataModule();
    QVERIFY(dm && dm->VMDB.isOpen());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
