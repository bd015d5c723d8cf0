// The tool's output files under the ways things fail in real use: a full disk, a run killed halfway,
// a run told to stop. The previous good file always survives, nothing half-written stays behind,
// and a failure is never reported as success.

#include "support/FullDisk.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "core/files/AtomicFile.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace lorvan;

namespace {

// Enough cards that a report or workbook run lasts a few seconds, so a signal can reach it
// mid-run.
constexpr int kCards = 20000; // enough for a run that lasts a few seconds

// Returns an empty array when the file cannot be opened, so a missing file never equals the old
// contents.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if every byte was written and flushed.
bool writePlain(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

// Lists every file in the folder except the expected names. Hidden and system entries are
// included, so dot-named temporaries are counted too.
QStringList leftovers(const QString &folder, const QStringList &expected)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : expected)
        names.removeAll(n);
    return names;
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDiskFailsAndKeepsOldFile_data();
    void fullDiskFailsAndKeepsOldFile();
    void killedRunKeepsOldFileAndNextRunCleansUp();
    void stopSignalEndsLongRunPromptly_data();
    void stopSignalEndsLongRunPromptly();

private:
    void start(QProcess *p, const QStringList &args);
    test::ProgramRun run(const QStringList &args, int timeoutMs) const;
    test::TempProgramFolder m_folder;
};

void TestCliFiles::initTestCase()
{
    // A Firebird root of its own (the engine refuses a linked one) and a database with many cards.
    QVERIFY(m_folder.copyFirebirdRoot());
    QVERIFY(m_folder.copyShippedFiles(QStringLiteral("Raporlar")));
    test::useBuildFirebird();
    QVERIFY(!test::createTestDatabase(m_folder.databasePath()).isEmpty());
    // All 20000 inserts run in one transaction that is committed once at the end.
    db::Connection connection;
    db::ConnectionParams params;
    params.database = m_folder.databasePath();
    QVERIFY(connection.open(params).ok());
    db::Transaction tra(&connection);
    db::Statement fill(&tra, QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI, IS_IL, SEC) "
                                            "VALUES (:ID, :ADI, 'Soyadı', 'İzmir', 'E')"));
    for (int id = 1; id <= kCards; ++id) {
        fill.setParam(QStringLiteral("ID"), id);
        fill.setParam(QStringLiteral("ADI"), QStringLiteral("Ad%1").arg(id));
        auto filled = fill.execute();
        QVERIFY2(filled.ok(), qPrintable(filled.error().message));
    }
    QVERIFY(tra.commit().ok());
    connection.close();
}

void TestCliFiles::start(QProcess *p, const QStringList &args)
{
    p->start(QStringLiteral(LORVAN_TOOL), QStringList{QStringLiteral("--folder"), m_folder.path()} + args);
    QVERIFY(p->waitForStarted());
}

test::ProgramRun TestCliFiles::run(const QStringList &args, int timeoutMs) const
{
    return test::ProgramRun::ofTool(QStringLiteral(LORVAN_TOOL), m_folder.path(), args, timeoutMs);
}

void TestCliFiles::fullDiskFailsAndKeepsOldFile_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hasOldFile");
    QTest::newRow("report PDF") << QStringList{"report", "TekSatir"} << "Liste.pdf" << true;
    QTest::newRow("card list workbook") << QStringList{"export-xls"} << "Liste.xls" << true;
    QTest::newRow("new database") << QStringList{"init-db"} << "Yeni.fdb" << false;
}

void TestCliFiles::fullDiskFailsAndKeepsOldFile()
{
    QFETCH(QStringList, command);
    QFETCH(QString, target);
    QFETCH(bool, hasOldFile);

    test::FullDisk disk;
    QVERIFY2(disk.mount(16 * 1024), "cannot mount a small tmpfs (the tests run as root)");
    const QString path = disk.filePath(target);
    const QByteArray old = "önceki iyi dosya";
    if (hasOldFile)
        QVERIFY(writePlain(path, old));

    // mid(0, 2) keeps the command words and appends the target path. For example,
    // {"report","TekSatir"} becomes report TekSatir <path>, and {"export-xls"} becomes export-xls
    // <path>.
    const test::ProgramRun r = run(command.mid(0, 2) + QStringList{path}, 300000);
    QVERIFY2(r.code == 1, qPrintable(r.out + r.err));
    QVERIFY2(r.err.contains(QStringLiteral("Hata:")), qPrintable(r.err));
    // No "written" line may appear for a file that was not written.
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out)); // no "written" line for a file that was not
    if (hasOldFile)
        QCOMPARE(readAll(path), old);
    else
        QVERIFY(!QFile::exists(path));
    // Besides the target when one was written beforehand, only "dolgu" may stay on the small disk.
    QStringList kept{QStringLiteral("dolgu")};
    if (hasOldFile)
        kept << target;
    QCOMPARE(leftovers(disk.path(), kept), QStringList());
}

void TestCliFiles::killedRunKeepsOldFileAndNextRunCleansUp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Liste.pdf"));
    QVERIFY(writePlain(path, "önceki iyi dosya"));

    // Killed while it writes the PDF.
    QProcess p;
    start(&p, {QStringLiteral("report"), QStringLiteral("TekSatir"), path});
    // The temporary name depends on the process id, so it can only be computed after the process
    // has started.
    const QString temporary = files::AtomicFile::temporaryPathFor(path, p.processId());
    // Waits until writing has begun or the run has ended. The next line tells these two outcomes
    // apart.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(temporary) || p.state() == QProcess::NotRunning, 120000);
    QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be killed");
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished());
    QCOMPARE(readAll(path), QByteArray("önceki iyi dosya"));
    // A killed run gets no chance to clean up, so its temporary file is still there.
    QVERIFY(QFile::exists(temporary));

    // The next run for the same file removes what the killed one left.
    const test::ProgramRun next = run(
        {QStringLiteral("report"), QStringLiteral("BilgiFormu"), path, QStringLiteral("--card"), QStringLiteral("7")},
        120000);
    QVERIFY2(next.code == 0, qPrintable(next.err));
    // "%PDF" is the header every PDF file starts with.
    QVERIFY(readAll(path).startsWith("%PDF"));
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("Liste.pdf")}), QStringList());
}

void TestCliFiles::stopSignalEndsLongRunPromptly_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("SIGTERM, report") << int(SIGTERM) << QStringList{"report", "TekSatir", "Liste.pdf"};
    QTest::newRow("SIGINT, workbook") << int(SIGINT) << QStringList{"export-xls", "Liste.xls"};
}

void TestCliFiles::stopSignalEndsLongRunPromptly()
{
    QFETCH(int, signalNumber);
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    // takeLast turns the last command word into the file name, placed in a fresh folder. The
    // command loses that word and gets the full path instead.
    const QString path = dir.filePath(command.takeLast());

    QProcess p;
    start(&p, command + QStringList{path});
    // At work on the file: its temporary file is there. The process is held right then, so that the
    // signal surely arrives in the middle of the run, however fast the machine.
    const QString temporary = files::AtomicFile::temporaryPathFor(path, p.processId());
    QElapsedTimer waited;
    waited.start();
    // Polls every 200 µs, for up to 120 s. It also stops early if the final file appears, which
    // means the run finished before it could be caught.
    while (!QFile::exists(temporary) && !QFile::exists(path) && waited.elapsed() < 120000)
        QThread::usleep(200);
    ::kill(pid_t(p.processId()), SIGSTOP);
    QVERIFY2(QFile::exists(temporary) && !QFile::exists(path), "the run ended before the signal");
    // The clock starts before the stop signal is sent. While the process is frozen the signal
    // waits; SIGCONT then lets it act on it. The time measured is therefore the run's own
    // reaction.
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(p.processId()), signalNumber);
    ::kill(pid_t(p.processId()), SIGCONT);
    // A prompt stop must take well under ten seconds, however much work is left.
    QVERIFY(p.waitForFinished(10000));
    qInfo("stopped %lld ms after the signal", qint64(clock.elapsed()));
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // A stopped run exits normally but with code 1, so it is never reported as success.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(errors.contains(QStringLiteral("durduruldu")), qPrintable(errors));
    // Neither the temporary file nor a final file remains in the folder.
    QCOMPARE(leftovers(dir.path(), {}), QStringList());
}

QTEST_GUILESS_MAIN(TestCliFiles)

#include "tst_cli_files.moc"
