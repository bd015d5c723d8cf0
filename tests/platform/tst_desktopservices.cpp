// The desktop services of the tray companion and its settings window: the database server's state as
// systemd reports it, the process lookup and stop by executable name, the detached start and the
// user's autostart entry (read back and launched by GLib's own desktop-entry reader).

#include "core/settings/ProgramFolder.h"
#include "platform/Autostart.h"
#include "platform/DesktopEntries.h"
#include "platform/ProcessList.h"
#include "platform/SystemdServiceControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace lorvan;
using platform::ProcessList;

namespace {

// A copy of sleep(1) under another name, so that processes with that name can be looked for.
QString sleeperCopy(const QString &folder, const QString &name)
{
    // The full path is built once, so the copy, the permission change and the returned value all
    // name the same file.
    const QString target = folder + QLatin1Char('/') + name;
    // The folder may not exist yet (for example "b b"), and QFile::copy does not create parents. A
    // failure here shows up only as a failed copy below.
    QDir().mkpath(folder);
    // If no sleep is on PATH, findExecutable gives an empty path and the copy fails. QFile::copy
    // also refuses to overwrite an existing target. Either way the helper returns an empty string,
    // which the caller checks.
    if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), target))
        return {};
    // The permissions are set to owner read, write and execute explicitly, so the copy can be
    // started by QProcess whatever mode the copy left it with.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
}

// Prepends a /bin/sh shebang to the body and makes the file executable. It returns false if the
// file cannot be opened or the permissions cannot be set.
bool writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\n" + body);
    // Closing flushes the buffered body to disk before the script can be started, so it never runs
    // half-written.
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString readText(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty string, so QTRY_COMPARE keeps polling until the
    // file exists. trimmed() drops the newline that echo and pwd append.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}

} // namespace

// Each slot with a _data twin runs once per row added there, and QFETCH pulls the row's columns by
// name.
class TestDesktopServices : public QObject {
    Q_OBJECT

private slots:
    void serviceState_data();
    void serviceState();
    void serviceStateThroughSystemctl_data();
    void serviceStateThroughSystemctl();
    void serverOfTheProgramFolder_data();
    void serverOfTheProgramFolder();
    void fileNamesCompareWithoutCase_data();
    void fileNamesCompareWithoutCase();
    void findsAndStopsEveryProcessOfTheName();
    void detachedStart();
    void autostartEntryIsLaunchedByTheDesktop();
    void menuEntriesOfTheProgramFolder_data();
    void menuEntriesOfTheProgramFolder();
    void autostartFolder_data();
    void autostartFolder();
};

// The rows are the text of systemctl show. Key order does not matter, as the "stopped" row lists
// ActiveState first.
void TestDesktopServices::serviceState_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<int>("state"); // 0: error
    QTest::addColumn<QString>("error");
    // active and reloading both count as state 4. activating gives 2, deactivating gives 3, and
    // inactive and failed both give 1.
    QTest::newRow("running") << u"LoadState=loaded\nActiveState=active\n"_qs << 4 << QString();
    QTest::newRow("reloading") << u"LoadState=loaded\nActiveState=reloading\n"_qs << 4 << QString();
    QTest::newRow("starting") << u"LoadState=loaded\nActiveState=activating\n"_qs << 2 << QString();
    QTest::newRow("stopping") << u"LoadState=loaded\nActiveState=deactivating\n"_qs << 3 << QString();
    QTest::newRow("stopped") << u"ActiveState=inactive\nLoadState=loaded\n"_qs << 1 << QString();
    QTest::newRow("failed") << u"LoadState=loaded\nActiveState=failed\n"_qs << 1 << QString();
    // LoadState=not-found wins even though ActiveState=inactive alone would give state 1.
    QTest::newRow("not installed") << u"LoadState=not-found\nActiveState=inactive\n"_qs << 0 << u"Servis bulunamadı"_qs;
    QTest::newRow("nothing said") << QString() << 0 << u"Durum Alınamadı"_qs;
    // An ActiveState value outside the known set is an error with the same message as empty
    // output, not a guessed state.
    QTest::newRow("unknown state") << u"LoadState=loaded\nActiveState=maintenance\n"_qs << 0 << u"Durum Alınamadı"_qs;
}

// stateFromShow is called statically on the row's text, so no process runs here. An error row
// compares the exact message, a success row the state.
void TestDesktopServices::serviceState()
{
    QFETCH(QString, show);
    QFETCH(int, state);
    QFETCH(QString, error);
    const Result<int> r = platform::SystemdServiceControl::stateFromShow(show);
    if (state == 0) {
        QVERIFY(!r);
        QCOMPARE(r.error().message, error);
    } else {
        QVERIFY(r);
        QCOMPARE(*r, state);
    }
}

void TestDesktopServices::serviceStateThroughSystemctl_data()
{
    // What the systemctl found on PATH does; "<none>": there is none. The folder holds nothing else, so
    // the real systemctl of the machine is out of reach.
    QTest::addColumn<QByteArray>("systemctl");
    QTest::addColumn<int>("state"); // 0: error
    QTest::addColumn<QString>("error");
    // With no systemctl on PATH at all, the result is the same generic message as a failed run.
    QTest::newRow("no systemctl") << QByteArray("<none>") << 0 << u"Durum Alınamadı"_qs;
    QTest::newRow("not booted with systemd")
        << QByteArray("echo \"System has not been booted with systemd as init system (PID 1). Can't operate.\" >&2\n"
                      "echo 'Failed to connect to bus: Host is down' >&2\nexit 1\n")
        << 0 << u"Durum Alınamadı"_qs;
    QTest::newRow("bus refuses the user")
        << QByteArray("echo 'Failed to connect to bus: Permission denied' >&2\nexit 1\n") << 0 << u"Durum Alınamadı"_qs;
    // kill -9 $$ kills the script's own shell, so the process ends by a signal rather than with an
    // exit code.
    QTest::newRow("killed by a signal") << QByteArray("kill -9 $$\n") << 0 << u"Durum Alınamadı"_qs;
    // Only this stderr text maps to the privileges message. The two bus connection failures above,
    // also exiting 1, give the generic one.
    QTest::newRow("query refused") << QByteArray("echo 'Failed to get properties: Access denied' >&2\nexit 1\n") << 0
                                   << u"Yetersiz ayrıcalıklar"_qs;
    // The C++ \\n reaches printf as \n, which printf turns into real newlines.
    QTest::newRow("unit not installed") << QByteArray("printf 'LoadState=not-found\\nActiveState=inactive\\n'\n") << 0
                                        << u"Servis bulunamadı"_qs;
    QTest::newRow("running") << QByteArray("printf 'LoadState=loaded\\nActiveState=active\\n'\n") << 4 << QString();
}

void TestDesktopServices::serviceStateThroughSystemctl()
{
    QFETCH(QByteArray, systemctl);
    QFETCH(int, state);
    QFETCH(QString, error);
    // This temporary folder becomes the whole PATH, holding at most the fake systemctl.
    QTemporaryDir bin;
    QTemporaryDir programFolder; // no server of its own runs there
    if (systemctl != "<none>")
        QVERIFY(writeScript(bin.filePath(u"systemctl"_qs), systemctl));
    // PATH and the program folder are saved so both can be put back right after the query.
    const QByteArray path = qgetenv("PATH");
    const QString folder = settings::ProgramFolder::path();
    qputenv("PATH", bin.path().toLocal8Bit());
    settings::ProgramFolder::setPath(programFolder.path());
    platform::SystemdServiceControl control;
    const Result<int> r = control.queryServiceState(platform::ServiceControl::databaseServiceName());
    // Both are restored before any check, because a failing QVERIFY returns from the function and
    // would otherwise leave them changed for later tests.
    qputenv("PATH", path);
    settings::ProgramFolder::setPath(folder);
    if (state == 0) {
        QVERIFY(!r);
        QCOMPARE(r.error().message, error);
    } else {
        // The ternary calls error() only on a failed result. On failure the message is shown
        // beside the check.
        QVERIFY2(r, qPrintable(r ? QString() : r.error().message));
        QCOMPARE(*r, state);
    }
}

void TestDesktopServices::serverOfTheProgramFolder_data()
{
    // Any other value is written to the pid file as it stands. "<self>" and "<gone>" are replaced
    // below.
    QTest::addColumn<QByteArray>("pidFile"); // "<none>": no file; "<self>": this process
    QTest::addColumn<bool>("runs");
    QTest::newRow("no server started") << QByteArray("<none>") << false;
    QTest::newRow("running") << QByteArray("<self>") << true;
    QTest::newRow("gone") << QByteArray("<gone>") << false;
    QTest::newRow("garbage") << QByteArray("12ab\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestDesktopServices::serverOfTheProgramFolder()
{
    QFETCH(QByteArray, pidFile);
    QFETCH(bool, runs);
    QTemporaryDir folder;
    // The Firebird folder exists in every row, so only the pid file differs between rows.
    QVERIFY(QDir().mkpath(folder.filePath(u"Firebird"_qs)));
    if (pidFile == "<self>")
        pidFile = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // The number written for "<gone>" is taken from a QProcess only after that process has
    // finished.
    if (pidFile == "<gone>") {
        QProcess done;
        done.start(QStandardPaths::findExecutable(u"true"_qs), {});
        QVERIFY(done.waitForFinished());
        pidFile = QByteArray::number(done.processId()) + '\n';
    }
    if (pidFile != "<none>") {
        QFile f(folder.filePath(u"Firebird/server.pid"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pidFile);
    }
    // folderServerRuns gets the folder above Firebird and must find server.pid inside it itself.
    QCOMPARE(platform::SystemdServiceControl::folderServerRuns(folder.path()), runs);
}

void TestDesktopServices::fileNamesCompareWithoutCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("as written") << u"LorvanTray"_qs << u"LorvanTray"_qs << true;
    QTest::newRow("capitals") << u"LORVANTRAY"_qs << u"LorvanTray"_qs << true;
    QTest::newRow("small letters") << u"lorvantray"_qs << u"LorvanTray"_qs << true;
    // A longer name is not the same, so a prefix match is not enough.
    QTest::newRow("longer") << u"LorvanTray2"_qs << u"LorvanTray"_qs << false;
    // Only A to Z: the Turkish letters are not folded.
    QTest::newRow("dotted capital I") << u"LORVANTRAİ"_qs << u"lorvantrai"_qs << false;
}

void TestDesktopServices::fileNamesCompareWithoutCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // sameFileName is checked in both letter cases against the same mixed-case name.
    QCOMPARE(ProcessList::sameFileName(a, b), same);
}

void TestDesktopServices::findsAndStopsEveryProcessOfTheName()
{
    QTemporaryDir dir;
    // A name of this run only: sleepers of another run do not count.
    const QString name = u"Sleeper%1"_qs.arg(QCoreApplication::applicationPid());
    const QString one = sleeperCopy(dir.filePath(u"a"_qs), name);
    // The same file name in another folder counts too.
    const QString two = sleeperCopy(dir.filePath(u"b b"_qs), name);
    // The third copy's name only extends the searched name by "X". It must be neither found nor
    // stopped.
    const QString other = sleeperCopy(dir.filePath(u"c"_qs), name + u"X"_qs);
    QVERIFY(!one.isEmpty() && !two.isEmpty() && !other.isEmpty());

    QProcess p1, p2, p3;
    // Each pair is copied into the structured binding, and the pointer lets the same loop start
    // all three QProcess objects.
    for (auto [p, program] : {std::pair{&p1, one}, std::pair{&p2, two}, std::pair{&p3, other}}) {
        // An argument of 60 seconds keeps each sleeper alive far longer than the checks take.
        p->start(program, {u"60"_qs});
        // Waiting for the start ensures the exec has happened, so the process already carries the
        // copy's name when the list is read.
        QVERIFY(p->waitForStarted());
    }

    // The search uses the upper-cased name, so the match must ignore case. The pids are compared
    // as sets because their order is not fixed.
    const QList<qint64> found = ProcessList::find(name.toUpper());
    QCOMPARE(QSet<qint64>(found.begin(), found.end()), (QSet<qint64>{p1.processId(), p2.processId()}));
    QVERIFY(ProcessList::isProcessRunning(name.toLower()));
    // Dropping the last character of the pid suffix gives a shorter name, which must match none of
    // the running copies.
    QVERIFY(!ProcessList::isProcessRunning(name.chopped(1)));

    // The count returned is the number of processes stopped: the two copies in a and "b b", not
    // the X copy.
    QCOMPARE(ProcessList::terminateProcessesByName(name.toLower()), 2);
    for (QProcess *p : {&p1, &p2}) {
        // QProcess reports any end by a signal as CrashExit, which is how the SIGTERM end is told
        // apart from a normal exit here.
        QVERIFY(p->waitForFinished(5000));
        // Ended by SIGTERM, the signal a program can end on in order.
        QCOMPARE(p->exitStatus(), QProcess::CrashExit);
    }
    // The X copy still running proves that stopping by name compares whole names.
    QCOMPARE(p3.state(), QProcess::Running);
    // QTRY_VERIFY polls, so the list may take a moment to drop the ended processes.
    QTRY_VERIFY(!ProcessList::isProcessRunning(name));
    // The X copy is killed and waited for, so no sleeper outlives the test or its temporary
    // folder.
    p3.kill();
    p3.waitForFinished();
}

void TestDesktopServices::detachedStart()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"program folder"_qs);
    QVERIFY(QDir().mkpath(folder));
    // The folder name contains a space, so a start that split the path on spaces would fail.
    const QString script = folder + u"/Starter"_qs;
    // It runs in its own folder and outlives nothing of ours: it writes where it stands.
    QVERIFY(writeScript(script, "pwd > started.txt\n"));
    QVERIFY(ProcessList::startDetached(script));
    // QTRY_COMPARE polls because the detached script runs on its own, and readText stays empty
    // until the file exists.
    QTRY_COMPARE(readText(folder + u"/started.txt"_qs), folder);

    // A path with no file behind it must report failure rather than a start.
    QVERIFY(!ProcessList::startDetached(folder + u"/Missing"_qs));
    QFile plain(folder + u"/NotExecutable"_qs);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The new empty file has no execute bit, as QFile creates files without one, so starting it
    // must fail.
    QVERIFY(!ProcessList::startDetached(plain.fileName()));
}

void TestDesktopServices::autostartEntryIsLaunchedByTheDesktop()
{
    const QString gio = QStandardPaths::findExecutable(u"gio"_qs);
    // A missing gio fails the test instead of skipping it.
    QVERIFY2(!gio.isEmpty(), "gio (GLib) reads the entry back");
    QTemporaryDir dir;
    // With XDG_CONFIG_HOME in the temporary folder, the entry is written there and never into the
    // user's real autostart folder.
    qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_qs).toLocal8Bit());

    // Characters that mean something in a desktop entry's Exec key, in the folder's name.
    const QString folder = dir.filePath(u"Program \"Files\" $HOME `x` back\\slash 100%"_qs);
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + u"/LorvanTray"_qs;
    // The script writes $0, the path it was started by, into launched.txt beside itself. The
    // comparison below then shows whether gio passed the path through intact.
    QVERIFY(writeScript(program, "echo \"$0\" > \"$(dirname \"$0\")/launched.txt\"\n"));

    // The first argument becomes the entry's file name, Morvex.desktop, under the overridden
    // folder.
    QVERIFY(platform::Autostart::install(u"Morvex"_qs, u"Lorvan Tray"_qs, program).ok());
    const QString entry = dir.filePath(u"config/autostart/Morvex.desktop"_qs);
    // entryPath must name the same file install wrote, worked out from the same environment
    // variable.
    QCOMPARE(platform::Autostart::entryPath(u"Morvex"_qs), entry);
    QVERIFY(QFile::exists(entry));

    QProcess launch;
    // gio's own output goes straight to the test log, so a launch error is visible there.
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    launch.start(gio, {u"launch"_qs, entry});
    QVERIFY(launch.waitForFinished(20000));
    // Exit code 0 alone does not prove the program ran, hence the file check that follows.
    QCOMPARE(launch.exitCode(), 0);
    // gio may return before the launched script has written its file, so the comparison is polled.
    QTRY_COMPARE(readText(folder + u"/launched.txt"_qs), program);

    // Written again over the old one; then removed, and removing nothing is no error.
    QVERIFY(platform::Autostart::install(u"Morvex"_qs, u"Lorvan Tray"_qs, program).ok());
    QVERIFY(platform::Autostart::remove(u"Morvex"_qs).ok());
    QVERIFY(!QFile::exists(entry));
    // Removing an entry that is already gone must still succeed.
    QVERIFY(platform::Autostart::remove(u"Morvex"_qs).ok());
    // Hidden files are listed too, so no leftover temporary or backup file may remain in the
    // folder.
    QCOMPARE(QDir(dir.filePath(u"config/autostart"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The variable is cleared so later tests see no override.
    qunsetenv("XDG_CONFIG_HOME");
}

void TestDesktopServices::autostartFolder_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << QByteArray("/tmp/cfg") << u"/tmp/cfg/autostart"_qs;
    // The empty value in this row means the variable is unset, not set to an empty string.
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + u"/.config/autostart"_qs;
    // The base directory rules ignore a relative path.
    QTest::newRow("relative") << QByteArray("cfg") << QDir::homePath() + u"/.config/autostart"_qs;
}

void TestDesktopServices::autostartFolder()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, folder);
    // An empty row unsets the variable, so the home-folder fallback is what gets tested.
    if (configHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
    // folder() is read after the variable changes, so it must read the environment at call time.
    QCOMPARE(platform::Autostart::folder(), folder);
    qunsetenv("XDG_CONFIG_HOME");
}

void TestDesktopServices::menuEntriesOfTheProgramFolder_data()
{
    // Each name becomes both an executable script in the folder and an SVG icon under icons.
    QTest::addColumn<QStringList>("programs"); // what the program folder holds
    QTest::newRow("both programs") << QStringList{u"Lorvan20"_qs, u"LorvanTray"_qs};
    QTest::newRow("the companion only") << QStringList{u"LorvanTray"_qs};
    QTest::newRow("neither") << QStringList{};
}

void TestDesktopServices::menuEntriesOfTheProgramFolder()
{
    QFETCH(QStringList, programs);
    const QString gio = QStandardPaths::findExecutable(u"gio"_qs);
    QVERIFY2(!gio.isEmpty(), "gio (GLib) starts the entries");
    QTemporaryDir dir;
    // Entries then go to data/applications inside the temporary folder, not the user's real menu.
    qputenv("XDG_DATA_HOME", dir.filePath(u"data"_qs).toLocal8Bit());
    // A folder name with characters that mean something in a desktop entry.
    const QString folder = dir.filePath(u"Lorvan 100% \"20\" $x"_qs);
    // The icons folder is created even in the "neither" row, so only the programs differ between
    // rows.
    QVERIFY(QDir().mkpath(folder + u"/icons"_qs));
    for (const QString &name : programs) {
        // Each script writes the path it was started by into a file named after itself plus
        // .started.
        QVERIFY(writeScript(folder + u"/"_qs + name, "echo \"$0\" > \"$0.started\"\n"));
        QFile icon(folder + u"/icons/"_qs + name + u".svg"_qs);
        QVERIFY(icon.open(QIODevice::WriteOnly));
        icon.write("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    }

    // On success the result lists the paths of the written entries.
    const Result<QStringList> written = platform::DesktopEntries::install(folder);
    const QString applications = dir.filePath(u"data/applications"_qs);
    if (programs.isEmpty()) {
        // Nothing to offer: an error, and no entry.
        QVERIFY(!written);
        QVERIFY(!written.error().message.isEmpty());
        // A missing applications folder also lists as empty, so the check holds whether or not the
        // folder was made.
        QCOMPARE(QDir(applications).entryList(QDir::Files | QDir::Hidden), QStringList());
    } else {
        QVERIFY(written);
        // There is one entry per program found in the folder.
        QCOMPARE(written->size(), programs.size());
    }
    for (const QString &name : programs) {
        const QString entry = applications + u"/"_qs + name + u".desktop"_qs;
        // In the "neither" row this loop never runs, so written is only dereferenced when it holds
        // a value.
        QVERIFY(written->contains(entry));
        // The desktop starts the folder's program, and the icon named there is the folder's.
        QProcess launch;
        launch.setProcessChannelMode(QProcess::ForwardedChannels);
        launch.start(gio, {u"launch"_qs, entry});
        QVERIFY(launch.waitForFinished(20000));
        QCOMPARE(launch.exitCode(), 0);
        // The launched script writes its file on its own time, so the comparison is polled.
        QTRY_COMPARE(readText(folder + u"/"_qs + name + u".started"_qs), folder + u"/"_qs + name);
        QFile text(entry);
        QVERIFY(text.open(QIODevice::ReadOnly));
        // The newlines on both sides pin a whole Icon line. The folder's %, quotes and $ must
        // appear in it as written.
        QVERIFY(text.readAll().contains(("\nIcon=" + folder + u"/icons/"_qs + name + u".svg\n"_qs).toUtf8()));
    }
    qunsetenv("XDG_DATA_HOME");
}

// No GUI is needed, so a QCoreApplication is enough, and applicationPid() is available to the
// tests.
QTEST_GUILESS_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
