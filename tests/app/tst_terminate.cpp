// Lorvan20 told to stop by the desktop session (SIGTERM) or from a terminal (SIGINT): it ends promptly
// without the exit question and writes its window placements and grid layouts as on a normal exit.

#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace lorvan;

namespace {

bool hasOpen(qint64 pid, const QString &file)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == file)
            return true;
    return false;
}

} // namespace

class TestTerminate : public QObject {
    Q_OBJECT

private slots:
    void endsInOrderWithoutQuestion_data();
    void endsInOrderWithoutQuestion();
};

void TestTerminate::endsInOrderWithoutQuestion_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestTerminate::endsInOrderWithoutQuestion()
{
    QFETCH(int, signalNumber);

    // The program finds everything beside its executable: a folder of its own with a copy of it.
    test::TempProgramFolder folder;
    const QString program = folder.filePath(QStringLiteral("Lorvan20"));
    QVERIFY(QFile::copy(QStringLiteral(LORVAN20_PATH), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(QStringLiteral(LORVAN20_PATH))));
    QVERIFY(folder.copyFirebirdRoot());
    QVERIFY(folder.copyShippedFiles(QStringLiteral("Raporlar")));
    QVERIFY(folder.copyShippedFiles(QStringLiteral("IniFile")));
    // Made by another process on the folder's own Firebird root, so that no engine of this test holds it.
    const test::ProgramRun made = test::ProgramRun::ofTool(QStringLiteral(LORVAN_TOOL), folder.path(),
                                                           {QStringLiteral("init-db"), folder.databasePath()}, 60000);
    QVERIFY2(made.code == 0, qPrintable(made.err));
    for (const QString &written : {QStringLiteral("Formlar.ini"), QStringLiteral("ANA.ini")})
        QFile::remove(folder.filePath(QStringLiteral("IniFile/") + written));

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    QVERIFY(p.waitForStarted());
    // Connected, and its main window up a moment later.
    QTRY_VERIFY_WITH_TIMEOUT(hasOpen(p.processId(), folder.databasePath()) || p.state() == QProcess::NotRunning, 60000);
    QTest::qWait(1500);
    QVERIFY2(p.state() == QProcess::Running, "the program ended by itself");

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(p.processId()), signalNumber);
    QVERIFY2(p.waitForFinished(15000), "still running: it waits for an answer nobody gives");
    qInfo("ended %lld ms after the signal", qint64(clock.elapsed()));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // Written as on a normal exit, and nothing half-written left beside them.
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("IniFile/Formlar.ini"))));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("IniFile/ANA.ini"))));
    const QStringList temporaries =
        QDir(folder.iniFolder()).entryList({QStringLiteral("*.lorvan-tmp-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(temporaries, QStringList());
}

QTEST_GUILESS_MAIN(TestTerminate)

#include "tst_terminate.moc"
