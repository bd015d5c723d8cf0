// The real LorvanTray as a separate process under a real X server with a real tray host (trayer),
// while this test changes the database as the main program does. What the companion does is read
// from X (its windows, by title and place, through xwininfo) and from the lines it writes to the file
// named by LORVAN_TRAY_REPORT; FormNot.ini is read back with QSettings.

#include "MainProgramSide.h"
#include "support/TempProgramFolder.h"

#include "db/FirebirdEnvironment.h"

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

} // namespace

class TestTrayProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsTheMainProgram();

private:
    QStringList report() const;
    bool reported(const QString &line) const { return report().contains(line); }
    QProcess *startCompanion();

    test::TempProgramFolder m_folder;
    QTemporaryDir m_runtime;
    QProcess m_trayHost;
    QList<QProcess *> m_companions;
};

void TestTrayProcess::initTestCase()
{
    // The companion finds everything beside its executable: a folder of its own with a copy of it.
    const QString program = m_folder.filePath(QStringLiteral("LorvanTray"));
    QVERIFY(QFile::copy(QStringLiteral(LORVANTRAY_PATH), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(QStringLiteral(LORVANTRAY_PATH))));
    QVERIFY(QFile::copy(test::buildProgramFolder() + QStringLiteral("/Reminder.wav"),
                        m_folder.filePath(QStringLiteral("Reminder.wav"))));
    const QDir from(test::buildProgramFolder() + QStringLiteral("/Firebird"));
    const QDir to(m_folder.filePath(QStringLiteral("Firebird")));
    QVERIFY(QDir().mkpath(to.filePath(QStringLiteral("intl"))));
    for (const QString &name :
         {QStringLiteral("firebird.conf"), QStringLiteral("firebird.msg"), QStringLiteral("server.conf"),
          QStringLiteral("intl/fbintl.conf"), QStringLiteral("intl/libfbintl.so")})
        QVERIFY(!QFile::exists(from.filePath(name)) || QFile::copy(from.filePath(name), to.filePath(name)));
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QStringLiteral(LORVAN_TOOL),
               {QStringLiteral("--folder"), m_folder.path(), QStringLiteral("init-db"), m_folder.databasePath()});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    // This test plays the main program: the same engine root and lock folder as the companion.
    db::FirebirdEnvironment::useProgramFolder(m_folder.path());

    m_trayHost.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_trayHost.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"),
                                                QStringLiteral("--widthtype"), QStringLiteral("request")});
    QVERIFY2(m_trayHost.waitForStarted(), "trayer is needed (scripts/install-deps.sh)");
    QTRY_VERIFY(!windowsTitled(QStringLiteral("panel")).isEmpty());
}

void TestTrayProcess::cleanupTestCase()
{
    for (QProcess *p : std::as_const(m_companions)) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
        delete p;
    }
    m_trayHost.terminate();
    m_trayHost.waitForFinished(5000);
}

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
    env.insert(QStringLiteral("LORVAN_TRAY_REPORT"), m_folder.filePath(QStringLiteral("report.txt")));
    // The one-companion-per-user lock lives here, away from a companion the user may run.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(m_folder.filePath(QStringLiteral("LorvanTray")), {});
    return p;
}

void TestTrayProcess::followsTheMainProgram()
{
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_folder.databasePath()));
    const int first = mainProgram.addNote(QStringLiteral("Önceden yazılmış"), QStringLiteral("Eski"), 0);
    QVERIFY(first);

    QProcess *companion = startCompanion();
    QVERIFY(companion->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("ready")), 30000);
    // The icon went into the tray host's notification area.
    QVERIFY(reported(QStringLiteral("tray-available 1")));
    QTRY_COMPARE(windowsTitled(QStringLiteral("AsNotForm")), QList<QRect>{QRect(569, 231, 152, 151)});

    // A second companion of the same user says so and ends; one set of notes stays.
    QProcess *second = startCompanion();
    QVERIFY(second->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("already-running")), 20000);
    ::kill(static_cast<pid_t>(second->processId()), SIGTERM); // it waits in its message box
    QVERIFY(second->waitForFinished(10000));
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

QTEST_GUILESS_MAIN(TestTrayProcess)
#include "tst_trayprocess.moc"
