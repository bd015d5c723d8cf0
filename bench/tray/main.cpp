// The tray companion's share of the way from a note committed in the main program to its window on
// the desktop: the time from the commit to the companion having shown the window, against the bare
// database event latency (commit to the event's arrival at a listener) measured in the same run on the
// same database; then the companion's CPU time over idle seconds, with nothing to do.
//
//     bench_tray [--rounds N] [--idle SECONDS]
//
// The companion runs as a process of its own (offscreen, so no display is needed) from a temporary
// program folder and reports "note-shown <id> ..." to a file the moment a window is shown; the file is
// watched through inotify. The baseline travels the same road: a listener process of its own (this
// program started again with --listener) that writes a line to a file of its own for each event, so
// that the difference is the companion's work and nothing of the reporting. Prints the medians, the
// difference, the idle CPU time and "ratio <companion / bare>" as its last line.
#include "db/Connection.h"
#include "db/EventListener.h"
#include "db/FirebirdEnvironment.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace lorvan;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// CPU time (user + system) of a process so far, in milliseconds.
double cpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool waitFor(const std::function<bool()> &done, int timeoutMs, QFileSystemWatcher *watcher = nullptr)
{
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(watcher ? 200 : 1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() > timeoutMs)
            loop.quit();
    });
    if (watcher)
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, &loop, [&] {
            if (done())
                loop.quit();
        });
    tick.start();
    if (!done())
        loop.exec();
    return done();
}

// The baseline's listener process: "event" to the report for each delivery of YENINOT.
int runListener(const QString &folder, const QString &database, const QString &report)
{
    db::FirebirdEnvironment::useProgramFolder(folder);
    db::ConnectionParams params;
    params.database = database;
    db::Connection connection;
    if (!connection.open(params))
        return 1;
    auto line = [&](const QByteArray &text) {
        QFile f(report);
        if (f.open(QIODevice::Append))
            f.write(text);
    };
    db::EventListener listener(&connection);
    QObject::connect(&listener, &db::EventListener::eventReceived, [&](const QString &, int) { line("event\n"); });
    if (!listener.listen({QStringLiteral("YENINOT")}))
        return 1;
    // The first delivery only sets the counts.
    QTimer::singleShot(300, [&] { line("ready\n"); });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() == 5 && app.arguments().at(1) == QLatin1String("--listener"))
        return runListener(app.arguments().at(2), app.arguments().at(3), app.arguments().at(4));
    int rounds = 30;
    int idleSeconds = 60;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds"))
            rounds = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--idle"))
            idleSeconds = args.at(i + 1).toInt();
    }

    // A program folder of its own: the companion, the engine root and a fresh database.
    QTemporaryDir folder;
    const QDir dir(folder.path());
    for (const char *sub : {"IniFile", "VMData", "Firebird/intl", "Firebird/lock"})
        dir.mkpath(QString::fromLatin1(sub));
    QFile::copy(QStringLiteral(LORVANTRAY_PATH), dir.filePath(QStringLiteral("LorvanTray")));
    QFile::setPermissions(dir.filePath(QStringLiteral("LorvanTray")),
                          QFile::permissions(QStringLiteral(LORVANTRAY_PATH)));
    const QDir root(QStringLiteral(LORVAN_PROGRAM_DIR "/Firebird"));
    for (const QString &name :
         {QStringLiteral("firebird.conf"), QStringLiteral("firebird.msg"), QStringLiteral("server.conf"),
          QStringLiteral("intl/fbintl.conf"), QStringLiteral("intl/libfbintl.so")})
        QFile::copy(root.filePath(name), dir.filePath(QStringLiteral("Firebird/") + name));
    const QString database = dir.filePath(QStringLiteral("VMData/Lorvan20.fdb"));
    QProcess tool;
    tool.start(QStringLiteral(LORVAN_TOOL),
               {QStringLiteral("--folder"), folder.path(), QStringLiteral("init-db"), database});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        std::fprintf(stderr, "init-db failed\n");
        return 1;
    }
    db::FirebirdEnvironment::useProgramFolder(folder.path());

    db::ConnectionParams params;
    params.database = database;
    db::Connection writer;
    if (!writer.open(params)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return 1;
    }
    db::Transaction tr(&writer);
    auto exec = [&](const QString &sql) {
        db::Statement s(&tr, sql);
        const bool ok = s.execute().ok() && tr.commitRetaining().ok();
        if (!ok)
            std::fprintf(stderr, "failed: %s\n", qPrintable(sql));
        return ok;
    };
    int nextId = 1;
    auto addNote = [&] {
        const int id = nextId++;
        exec(QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KAYIT_TARIHI, DURUM, ACIKLAMA, KONU) "
                            "VALUES (%1, 'NOW', 0, 'Ölçüm notu', 'Ölçüm')")
                 .arg(id));
        return id;
    };
    auto hideNote = [&](int id) { exec(QStringLiteral("UPDATE NOTLAR SET DURUM = 1 WHERE NOTLAR_ID = %1").arg(id)); };

    // The bare event latency: commit to the line of a listener process.
    QList<double> bare;
    {
        const QString listenerReport = dir.filePath(QStringLiteral("listener.txt"));
        QFile(listenerReport).open(QIODevice::WriteOnly);
        QProcess listener;
        listener.setProcessChannelMode(QProcess::ForwardedChannels);
        listener.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--listener"), folder.path(), database, listenerReport});
        auto events = [&] {
            QFile f(listenerReport);
            return f.open(QIODevice::ReadOnly) ? f.readAll().count("event\n") : qsizetype(-1);
        };
        QFileSystemWatcher listenerWatcher({listenerReport});
        if (!waitFor(
                [&] {
                    QFile f(listenerReport);
                    return f.open(QIODevice::ReadOnly) && f.readAll().contains("ready\n");
                },
                30000, &listenerWatcher)) {
            std::fprintf(stderr, "the listener did not start\n");
            return 1;
        }
        for (int i = 0; i < rounds; ++i) {
            const qsizetype before = events();
            QElapsedTimer t;
            t.start();
            const int id = addNote();
            waitFor([&] { return events() > before; }, 5000, &listenerWatcher);
            bare.append(static_cast<double>(t.nsecsElapsed()) / 1e6);
            hideNote(id);
            waitFor([&] { return events() > before + 1; }, 5000, &listenerWatcher);
        }
        listener.terminate();
        if (!listener.waitForFinished(5000)) {
            listener.kill();
            listener.waitForFinished(5000);
        }
    }

    // The companion: commit to the report of the window shown.
    const QString report = dir.filePath(QStringLiteral("report.txt"));
    QFile::remove(report);
    QFile(report).open(QIODevice::WriteOnly);
    QProcess companion;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LORVAN_TRAY_REPORT"), report);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    companion.setProcessEnvironment(env);
    companion.start(dir.filePath(QStringLiteral("LorvanTray")), {});
    auto reportText = [&] {
        QFile f(report);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QFileSystemWatcher watcher({report});
    if (!waitFor([&] { return reportText().contains("ready\n"); }, 30000, &watcher)) {
        std::fprintf(stderr, "the companion did not start\n");
        return 1;
    }
    QList<double> shown;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const int id = addNote();
        const QByteArray line = "note-shown " + QByteArray::number(id) + ' ';
        waitFor([&] { return reportText().contains(line); }, 10000, &watcher);
        shown.append(static_cast<double>(t.nsecsElapsed()) / 1e6);
        hideNote(id);
        waitFor([&] { return reportText().count("note-closed " + QByteArray::number(id) + '\n') > 0; }, 10000,
                &watcher);
    }

    // Idle: nothing changes, nothing is due.
    const double cpuBefore = cpuMs(companion.processId());
    waitFor([] { return false; }, idleSeconds * 1000);
    const double cpuIdle = cpuMs(companion.processId()) - cpuBefore;

    companion.terminate();
    companion.waitForFinished(10000);

    const double bareMs = median(bare);
    const double shownMs = median(shown);
    std::printf("rounds %d\n", rounds);
    std::printf("bare event latency median %.2f ms\n", bareMs);
    std::printf("commit to note window shown median %.2f ms\n", shownMs);
    std::printf("companion adds %.2f ms (limit 50 ms)\n", shownMs - bareMs);
    std::printf("companion CPU over %d idle seconds %.1f ms\n", idleSeconds, cpuIdle);
    std::printf("ratio %.2f\n", bareMs > 0 ? shownMs / bareMs : 0.0);
    return 0;
}
