// The real LorvanTray as a separate process under a real X server, with or without a real tray host
// (trayer), on a private D-Bus session where this test plays the notification service, while the test
// changes the database as the main program does. What the companion does is read from X (its windows,
// by title and place, through xwininfo), from the Notify calls it makes, from the database and from
// the lines it writes to the file named by LORVAN_TRAY_REPORT; FormNot.ini is read back with QSettings.
// Where the user drags or clicks, the pointer is moved and pressed through the X server (xdotool).

#include "MainProgramSide.h"
#include "NotificationService.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"

#include "db/FirebirdEnvironment.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace lorvan;

namespace {

struct XWindow {
    QString title;
    QRect geometry;
};

// The windows of the X server with their titles and places, as xwininfo reports them.
QList<XWindow> xWindows()
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!p.waitForFinished(10000))
        return {};
    // 0x40000a "AsNotForm": ("LorvanTray" "LorvanTray")  152x151+569+231  +569+231
    static const QRegularExpression line(
        QStringLiteral("0x[0-9a-f]+ \"([^\"]*)\".*\\s(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)\\s+\\+(-?\\d+)\\+(-?\\d+)"));
    QList<XWindow> out;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (m.hasMatch())
            out.append({m.captured(1), QRect(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(2).toInt(),
                                             m.captured(3).toInt())});
    }
    return out;
}

// The title as X has it: the window's own title, with the program's name after it.
QList<QRect> windowsTitled(const QString &title)
{
    QList<QRect> out;
    for (const XWindow &w : xWindows())
        if (w.title == title || w.title.startsWith(title + QStringLiteral(" \u2014 ")))
            out.append(w.geometry);
    return out;
}

// Whether the tray host's panel holds a window of that title: the icon was docked in the
// notification area (the X tree lists the panel's descendants indented below it).
bool trayHostHolds(const QString &title)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!p.waitForFinished(10000))
        return false;
    const auto indent = [](const QString &l) { return l.size() - l.trimmed().size(); };
    int panelIndent = -1;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (l.trimmed().isEmpty())
            continue;
        if (panelIndent >= 0 && indent(l) <= panelIndent)
            panelIndent = -1;
        if (l.contains(QStringLiteral("\"panel\": (\"panel\" \"trayer\")")))
            panelIndent = int(indent(l));
        else if (panelIndent >= 0 && l.contains(QLatin1Char('"') + title + QStringLiteral("\": (")))
            return true;
    }
    return false;
}

// Moves and presses the pointer through the X server's test extension, as a user's mouse would.
bool pointer(const QStringList &commands)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("xdotool"), commands);
    if (!p.waitForStarted()) {
        qWarning("xdotool is needed (scripts/install-deps.sh)");
        return false;
    }
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool click(QPoint at)
{
    return pointer({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
}

// Presses on `from`, moves in a few steps to `to` and lets go there.
bool drag(QPoint from, QPoint to)
{
    QStringList commands{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                         QStringLiteral("sleep"),     QStringLiteral("0.2"),     QStringLiteral("mousedown"),
                         QStringLiteral("1")};
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        commands << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                 << QString::number(at.x()) << QString::number(at.y());
    }
    commands << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    return pointer(commands);
}

// The lines of a desktop entry's group as key -> value.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QFile f(path);
    QHash<QString, QString> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            out.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return out;
}

} // namespace

class TestTrayProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void followsTheMainProgram();
    void notificationActionsAreWrittenBack_data();
    void notificationActionsAreWrittenBack();
    void missedRemindersAreSummedUp_data();
    void missedRemindersAreSummedUp();
    void worksWithoutTrayOrNotificationService();
    void noteMovedHiddenAndShownAgain();
    void reminderDismissedInItsWindow();
    void noServiceManagerToAsk();

private:
    QStringList report() const;
    bool reported(const QString &line) const { return report().contains(line); }
    QProcess *startCompanion();
    bool startTrayHost();

    test::TempProgramFolder m_folder;
    QTemporaryDir m_runtime;
    QTemporaryDir m_dataHome;
    QProcess m_trayHost;
    QList<QProcess *> m_companions;
    test::NotificationService m_notifications;
    test::MainProgramSide m_mainProgram;
};

void TestTrayProcess::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs on a session bus of its own (dbus-run-session)");
    // The companion finds everything beside its executable: a folder of its own with a copy of it.
    const QString program = m_folder.filePath(QStringLiteral("LorvanTray"));
    QVERIFY(QFile::copy(QStringLiteral(LORVANTRAY_PATH), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(QStringLiteral(LORVANTRAY_PATH))));
    QVERIFY(QFile::copy(test::buildProgramFolder() + QStringLiteral("/Reminder.wav"),
                        m_folder.filePath(QStringLiteral("Reminder.wav"))));
    QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("icons"))));
    QVERIFY(QFile::copy(test::buildProgramFolder() + QStringLiteral("/icons/LorvanTray.svg"),
                        m_folder.filePath(QStringLiteral("icons/LorvanTray.svg"))));
    QVERIFY(m_folder.copyFirebirdRoot());
    const test::ProgramRun made = test::ProgramRun::ofTool(QStringLiteral(LORVAN_TOOL), m_folder.path(),
                                                           {QStringLiteral("init-db"), m_folder.databasePath()}, 60000);
    QVERIFY2(made.code == 0, qPrintable(made.err));
    // This test plays the main program: the same engine root and lock folder as the companion.
    db::FirebirdEnvironment::useProgramFolder(m_folder.path());
    QVERIFY(m_mainProgram.open(m_folder.databasePath()));

    // Every companion, also one the desktop starts from the application menu, reports here, and its
    // one-per-user lock lives away from a companion the user may run.
    qputenv("LORVAN_TRAY_REPORT", m_folder.filePath(QStringLiteral("report.txt")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
}

void TestTrayProcess::cleanup()
{
    for (QProcess *p : std::as_const(m_companions)) {
        if (p->state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(p->processId()), SIGTERM);
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished();
            }
        }
        delete p;
    }
    m_companions.clear();
    if (m_trayHost.state() != QProcess::NotRunning) {
        m_trayHost.terminate();
        m_trayHost.waitForFinished(5000);
    }
    m_notifications.stop();
    QVERIFY(m_mainProgram.exec(QStringLiteral("DELETE FROM AJANDA")));
    QVERIFY(m_mainProgram.exec(QStringLiteral("DELETE FROM NOTLAR")));
    QFile::remove(m_folder.filePath(QStringLiteral("report.txt")));
    QFile::remove(m_folder.filePath(QStringLiteral("IniFile/FormNot.ini")));
}

void TestTrayProcess::cleanupTestCase() { cleanup(); }

QStringList TestTrayProcess::report() const
{
    QFile f(m_folder.filePath(QStringLiteral("report.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QProcess *TestTrayProcess::startCompanion()
{
    auto *p = new QProcess;
    m_companions.append(p);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(m_folder.filePath(QStringLiteral("LorvanTray")), {});
    return p;
}

bool TestTrayProcess::startTrayHost()
{
    m_trayHost.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_trayHost.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"),
                                                QStringLiteral("--widthtype"), QStringLiteral("request")});
    if (!m_trayHost.waitForStarted()) {
        qWarning("trayer is needed (scripts/install-deps.sh)");
        return false;
    }
    return QTest::qWaitFor([] { return !windowsTitled(QStringLiteral("panel")).isEmpty(); }, 20000);
}

void TestTrayProcess::followsTheMainProgram()
{
    QVERIFY(startTrayHost());
    test::MainProgramSide &mainProgram = m_mainProgram;
    const int first = mainProgram.addNote(QStringLiteral("Önceden yazılmış"), QStringLiteral("Eski"), 0);
    QVERIFY(first);

    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);
    // The icon went into the tray host's notification area.
    QVERIFY(reported(QStringLiteral("tray-available 1")));
    QTRY_VERIFY(trayHostHolds(QStringLiteral("Lorvan Tray")));
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{QRect(569, 231, 152, 151)});

    // A second companion of the same user has the first show its commands and ends; one set of notes.
    QProcess *second = startCompanion();
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(reported(QStringLiteral("commands-in-first")));
    QTRY_VERIFY(reported(QStringLiteral("commands-shown")));
    QCOMPARE(windowsTitled(QStringLiteral("AsNotForm")).size(), 1);

    // A note stored with DURUM 0: its window appears; set to 1: it disappears.
    const int added = mainProgram.addNote(QStringLiteral("Yeni not"), QStringLiteral("Yeni"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("note-shown %1 569 231").arg(added)), 10000);
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")).size(), 2);
    const qsizetype before = report().size();
    QVERIFY(mainProgram.setNoteState(first, 1));
    // The rebuild shows the other note only.
    QTRY_VERIFY_WITH_TIMEOUT(report().mid(before).contains(QStringLiteral("note-shown %1 569 231").arg(added)), 10000);
    QVERIFY(report().mid(before).filter(QStringLiteral("note-shown %1 ").arg(first)).isEmpty());
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")).size(), 1);

    // An event with its reminder due: the sound is asked for and the reminder window lists it.
    QVERIFY(mainProgram.addEventDueNow(QStringLiteral("Müşteriyi ara")));
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("sound ") + m_folder.filePath(QStringLiteral("Reminder.wav"))),
                             10000);
    QTRY_VERIFY(reported(QStringLiteral("reminder-window 1 Müşteriyi ara")));
    QTRY_COMPARE(windowsTitled(QStringLiteral("1 Hatırlatma")).size(), 1);

    // Told to end by the desktop: it ends at once, and the open note writes its place, visible.
    ::kill(static_cast<pid_t>(companion->processId()), SIGTERM);
    QVERIFY(companion->waitForFinished(10000));
    QCOMPARE(companion->exitStatus(), QProcess::NormalExit);
    QVERIFY(reported(QStringLiteral("ended 0")));
    QSettings ini(m_folder.filePath(QStringLiteral("IniFile/FormNot.ini")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("NotForm%1/Visible").arg(added)).toString(), QStringLiteral("1"));
    QCOMPARE(ini.value(QStringLiteral("NotForm%1/Visible").arg(first)).toString(), QStringLiteral("0"));
}

void TestTrayProcess::notificationActionsAreWrittenBack_data()
{
    QTest::addColumn<QString>("actionKey");
    QTest::addColumn<int>("minutesAhead"); // of the stored reminder; -1: no reminder left

    // "Çıkar" ends the reminder; "Sonra Tekrar" moves it by the reminder window's default choice.
    QTest::newRow("Çıkar") << QStringLiteral("dismiss") << -1;
    QTest::newRow("Sonra Tekrar") << QStringLiteral("snooze") << 5;
}

void TestTrayProcess::notificationActionsAreWrittenBack()
{
    QFETCH(QString, actionKey);
    QFETCH(int, minutesAhead);
    QVERIFY(m_notifications.start());
    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);

    const int event = m_mainProgram.addEventDueNow(QStringLiteral("Teklifi gönder"));
    QVERIFY(event);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifications.calls.size(), 1, 10000);
    const test::NotificationService::Call call = m_notifications.calls.first();
    QCOMPARE(call.appName, QStringLiteral("Lorvan Tray"));
    QCOMPARE(call.summary, QStringLiteral("Teklifi gönder"));
    QVERIFY2(call.body.contains(QStringLiteral("Başlangıç Saati: ")), qPrintable(call.body));
    QCOMPARE(call.actions,
             (QStringList{QStringLiteral("open"), QStringLiteral("Aç"), QStringLiteral("snooze"),
                          QStringLiteral("Sonra Tekrar"), QStringLiteral("dismiss"), QStringLiteral("Çıkar")}));
    // The reminder window is there as well.
    QTRY_VERIFY(reported(QStringLiteral("reminder-window 1 Teklifi gönder")));

    const QDateTime invoked = QDateTime::currentDateTime();
    m_notifications.invoke(call.id, actionKey);
    const QString sql = QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1").arg(event);
    if (minutesAhead < 0) {
        QTRY_VERIFY_WITH_TIMEOUT(m_mainProgram.value(sql).isNull(), 10000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_mainProgram.value(sql).toDateTime() > invoked.addSecs(60), 10000);
        const qint64 ahead = invoked.secsTo(m_mainProgram.value(sql).toDateTime());
        QVERIFY2(qAbs(ahead - 60 * minutesAhead) <= 5, qPrintable(QString::number(ahead)));
    }
    // Nothing is due now: the reminder window goes, and no second notification comes.
    QTRY_VERIFY(windowsTitled(QStringLiteral("1 Hatırlatma")).isEmpty());
    QTest::qWait(500);
    QCOMPARE(m_notifications.calls.size(), 1);

    // The same action again (a stale notification): nothing more is written.
    const QVariant stored = m_mainProgram.value(sql);
    m_notifications.invoke(call.id, actionKey);
    QTest::qWait(500);
    QCOMPARE(m_mainProgram.value(sql), stored);
}

void TestTrayProcess::missedRemindersAreSummedUp_data()
{
    QTest::addColumn<bool>("bodyMarkup");
    QTest::addColumn<QString>("firstInBody"); // how the first subject reaches the service
    QTest::newRow("service reads plain text") << false << QStringLiteral("Birinci & <ilk>");
    QTest::newRow("service reads markup") << true << QStringLiteral("Birinci &amp; &lt;ilk&gt;");
}

void TestTrayProcess::missedRemindersAreSummedUp()
{
    QFETCH(bool, bodyMarkup);
    QFETCH(QString, firstInBody);
    // Three reminders fell due while no companion ran (the events began and still go on); stored out
    // of their time order.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime evening = now.addSecs(4 * 3600);
    QVERIFY(m_mainProgram.addEvent(QStringLiteral("İkinci"), now.addSecs(-2 * 3600), evening));
    QVERIFY(m_mainProgram.addEvent(QStringLiteral("Üçüncü"), now.addSecs(-1 * 3600), evening));
    QVERIFY(m_mainProgram.addEvent(QStringLiteral("Birinci & <ilk>"), now.addSecs(-3 * 3600), evening));
    m_notifications.bodyMarkup = bodyMarkup;
    QVERIFY(m_notifications.start());

    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifications.calls.size(), 1, 10000);
    const test::NotificationService::Call call = m_notifications.calls.first();
    QCOMPARE(call.summary, QStringLiteral("3 gecikmiş hatırlatma"));
    const QStringList lines = call.body.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    const QStringList subjects{firstInBody, QStringLiteral("İkinci"), QStringLiteral("Üçüncü")};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(lines.at(i).startsWith(subjects.at(i) + QLatin1Char(' ')), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).endsWith(QStringLiteral(" gecikmiş")), qPrintable(lines.at(i)));
    }
    // One sound, and all three in the one window, earliest first.
    const QString listed = QStringLiteral("reminder-window 3 Birinci & <ilk>|İkinci|Üçüncü");
    QTRY_VERIFY(reported(listed));
    QTRY_COMPARE(windowsTitled(QStringLiteral("3 Hatırlatma")).size(), 1);
    QTest::qWait(500);
    QCOMPARE(report().filter(QRegularExpression(QStringLiteral("^(sound|bell)"))).size(), 1);
    QCOMPARE(m_notifications.calls.size(), 1);

    // "Aç" on the summary brings up the list again.
    QCOMPARE(report().count(listed), 1);
    m_notifications.invoke(call.id, QStringLiteral("list"));
    QTRY_COMPARE(report().count(listed), 2);
}

void TestTrayProcess::worksWithoutTrayOrNotificationService()
{
    // The application menu's entries, as the set-up writes them for this program folder.
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(LORVAN_TOOL),
               {QStringLiteral("--folder"), m_folder.path(), QStringLiteral("install-desktop")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    const QString entryPath = m_dataHome.filePath(QStringLiteral("applications/LorvanTray.desktop"));
    const QHash<QString, QString> entry = desktopEntry(entryPath);
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Lorvan Tray"));
    QVERIFY(QFileInfo(entry.value(QStringLiteral("Icon"))).isFile());
    // Only what the folder holds: no main program here, so no entry for it.
    QVERIFY(!QFile::exists(m_dataHome.filePath(QStringLiteral("applications/Lorvan20.desktop"))));

    // No tray host and no notification service on the bus.
    const int note = m_mainProgram.addNote(QStringLiteral("Tepsisiz"), QStringLiteral("Not"), 0);
    QVERIFY(note);
    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);
    QVERIFY(reported(QStringLiteral("tray-available 0")));
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")).size(), 1);

    // Reminders still come: sound and window, and no error about the missing service.
    QVERIFY(m_mainProgram.addEventDueNow(QStringLiteral("Bankaya git")));
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("reminder-window 1 Bankaya git")), 10000);
    QTRY_COMPARE(windowsTitled(QStringLiteral("1 Hatırlatma")).size(), 1);
    QTest::qWait(500);
    QVERIFY(report().filter(QStringLiteral("notified")).isEmpty());
    QVERIFY(windowsTitled(QStringLiteral(".::!::.")).isEmpty());

    // Started again from the application menu: the first companion shows its commands.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    QVERIFY2(!gio.isEmpty(), "gio (GLib) starts the desktop entry");
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    launch.start(gio, {QStringLiteral("launch"), entryPath});
    QVERIFY(launch.waitForFinished(20000));
    QCOMPARE(launch.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("commands-in-first")), 20000);
    QTRY_VERIFY(reported(QStringLiteral("commands-shown")));
    // The command window, not the 1-pixel windows that Qt keeps under the same title.
    const auto commandWindowShown = [] {
        const QList<QRect> shown = windowsTitled(QStringLiteral("Lorvan Tray"));
        return std::any_of(shown.begin(), shown.end(), [](const QRect &r) { return r.width() >= 200; });
    };
    QTRY_VERIFY(commandWindowShown());
    QCOMPARE(companion->state(), QProcess::Running);

    // The tray host comes later (log-on order): the icon appears in it then.
    QVERIFY(!trayHostHolds(QStringLiteral("Lorvan Tray")));
    QVERIFY(startTrayHost());
    QTRY_VERIFY_WITH_TIMEOUT(trayHostHolds(QStringLiteral("Lorvan Tray")), 10000);
}

void TestTrayProcess::noteMovedHiddenAndShownAgain()
{
    const int note = m_mainProgram.addNote(QStringLiteral("Taşınacak not"), QStringLiteral("Taşı"), 0);
    QVERIFY(note);
    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);
    const QRect designed(569, 231, 152, 151);
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{designed});

    // Dragged by its background (between the text and the subject) a hundred to the right, eighty down.
    const QPoint grip(75, 125);
    const QRect moved = designed.translated(100, 80);
    QVERIFY(drag(designed.topLeft() + grip, moved.topLeft() + grip));
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{moved});

    // Its close mark hides it and writes the moved place, not visible.
    QVERIFY(click(moved.topLeft() + QPoint(136, 10)));
    QTRY_VERIFY(windowsTitled(QStringLiteral("AsNotForm")).isEmpty());
    const QString iniPath = m_folder.filePath(QStringLiteral("IniFile/FormNot.ini"));
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        const QString section = QStringLiteral("NotForm%1/").arg(note);
        QCOMPARE(ini.value(section + QStringLiteral("Visible")).toString(), QStringLiteral("0"));
        const QStringList normPos = ini.value(section + QStringLiteral("NormPos")).toStringList();
        QVERIFY2(normPos.size() >= 2, qPrintable(normPos.join(QLatin1Char(','))));
        QCOMPARE(normPos.mid(0, 2), (QStringList{QStringLiteral("669"), QStringLiteral("311")}));
    }
    // Nothing of the note changed in the database.
    QCOMPARE(m_mainProgram.value(QStringLiteral("SELECT DURUM FROM NOTLAR WHERE NOTLAR_ID = %1").arg(note)).toInt(), 0);

    // The main program stores another note (not for the desktop): the rebuild shows it again, where it
    // was moved to.
    QVERIFY(m_mainProgram.addNote(QStringLiteral("Masaüstünde değil"), QStringLiteral("Gizli"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("note-shown %1 669 311").arg(note)), 10000);
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{moved});

    // Shrunk to its tab, then rebuilt again: large, at the same place.
    QVERIFY(click(moved.topLeft() + QPoint(120, 10)));
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{QRect(moved.topLeft(), QSize(48, 25))});
    const qsizetype before = report().size();
    QVERIFY(m_mainProgram.exec(QStringLiteral("UPDATE NOTLAR SET KONU = 'Taşındı' WHERE NOTLAR_ID = %1").arg(note)));
    QTRY_VERIFY_WITH_TIMEOUT(report().mid(before).contains(QStringLiteral("note-shown %1 669 311").arg(note)), 10000);
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{moved});

    // Ended with the note open: the place stays, now visible.
    ::kill(static_cast<pid_t>(companion->processId()), SIGTERM);
    QVERIFY(companion->waitForFinished(10000));
    QSettings ini(iniPath, QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("NotForm%1/Visible").arg(note)).toString(), QStringLiteral("1"));
    QCOMPARE(ini.value(QStringLiteral("NotForm%1/NormPos").arg(note)).toStringList().mid(0, 2),
             (QStringList{QStringLiteral("669"), QStringLiteral("311")}));
}

void TestTrayProcess::reminderDismissedInItsWindow()
{
    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);

    // Two reminders due; one of them is selected in the window.
    const QList<int> events{m_mainProgram.addEventDueNow(QStringLiteral("Sonra bakılacak")),
                            m_mainProgram.addEventDueNow(QStringLiteral("Faturayı öde"))};
    QVERIFY(events.at(0) && events.at(1));
    QTRY_VERIFY_WITH_TIMEOUT(!report().filter(QStringLiteral("reminder-window 2 ")).isEmpty(), 10000);
    QTRY_COMPARE(windowsTitled(QStringLiteral("2 Hatırlatma")).size(), 1);
    const QRect window = windowsTitled(QStringLiteral("2 Hatırlatma")).constFirst();

    // The "&Çıkar" button, where the companion laid it out.
    const QStringList buttons = report().filter(QStringLiteral("reminder-button &Çıkar "));
    QVERIFY2(!buttons.isEmpty(), qPrintable(report().join(QLatin1Char('\n'))));
    const QStringList words = buttons.constLast().split(QLatin1Char(' '));
    const QPoint button = window.topLeft() + QPoint(words.at(words.size() - 2).toInt(), words.constLast().toInt());

    // The main program's storage, on a connection of its own, reads what the companion committed.
    const auto withReminder = [this, &events] {
        QList<int> out;
        for (int id : events) {
            (void)m_mainProgram.transaction()->commitRetaining();
            const Result<agenda::AgendaEvent> read = m_mainProgram.agenda().row(id);
            if (read && read->hasReminder() && read->reminderDate.isValid())
                out.append(id);
        }
        return out;
    };
    QCOMPARE(withReminder(), events);

    // Pressed once: the selected one is dismissed and stored so; the other stays due and listed.
    QVERIFY(click(button));
    QTRY_COMPARE_WITH_TIMEOUT(withReminder().size(), 1, 10000);
    const int dismissed = events.at(withReminder() == QList<int>{events.at(0)} ? 1 : 0);
    const QString sql = QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1");
    QVERIFY(m_mainProgram.value(sql.arg(dismissed)).isNull());
    QTRY_COMPARE(windowsTitled(QStringLiteral("1 Hatırlatma")).size(), 1);
    QVERIFY(windowsTitled(QStringLiteral("2 Hatırlatma")).isEmpty());

    // Pressed again: the one left (now selected) goes too, and so does the window.
    QVERIFY(click(button));
    QTRY_VERIFY_WITH_TIMEOUT(withReminder().isEmpty(), 10000);
    for (int id : events)
        QVERIFY(m_mainProgram.value(sql.arg(id)).isNull());
    QTRY_VERIFY(windowsTitled(QStringLiteral("1 Hatırlatma")).isEmpty());
    // Nothing falls due again from what was dismissed.
    QTest::qWait(1500);
    QCOMPARE(report().filter(QStringLiteral("reminder-due ")).size(), 2);
    QCOMPARE(companion->state(), QProcess::Running);
}

void TestTrayProcess::noServiceManagerToAsk()
{
    // A terminal of this machine's own server, on a machine where nothing answers for its services:
    // no systemctl on the companion's PATH. The server is not started by this folder.
    QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("IniFile"))));
    QFile client(m_folder.filePath(QStringLiteral("IniFile/Client.ini")));
    QVERIFY(client.open(QIODevice::WriteOnly));
    client.write("[CLIENT]\nDURUM=1\nIP=127.0.0.1\nYOL=" + m_folder.path().toUtf8() + "\n");
    client.close();
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    QProcess *companion = startCompanion();
    qputenv("PATH", path);
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("service-error Durum Alınamadı")), 30000);
    // It stays, without a database, until the user ends it.
    QTest::qWait(500);
    QCOMPARE(companion->state(), QProcess::Running);
    QVERIFY(!reported(QStringLiteral("ready")));
    QVERIFY(!reported(QStringLiteral("connect-failed")));
    QFile::remove(m_folder.filePath(QStringLiteral("IniFile/Client.ini")));
}

QTEST_GUILESS_MAIN(TestTrayProcess)
#include "tst_trayprocess.moc"
