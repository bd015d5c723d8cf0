#include "platform/SystemdServiceControl.h"

#include "core/settings/ProgramFolder.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace lorvan::platform {

SystemdServiceControl::Run SystemdServiceControl::systemctl(const QStringList &arguments, int timeoutMs)
{
    Run run;
    QProcess p;
    p.start(QStringLiteral("systemctl"), arguments);
    if (!p.waitForStarted(5000))
        return run;
    run.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        run.timedOut = true;
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return run;
}

Result<int> SystemdServiceControl::stateFromShow(const QString &output)
{
    QString load;
    QString active;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("LoadState"))
            load = value;
        else if (key == QLatin1String("ActiveState"))
            active = value;
    }
    if (load == QLatin1String("not-found"))
        return Error{QStringLiteral("Servis bulunamadı"), {}};
    if (load.isEmpty() || active.isEmpty())
        return Error{QStringLiteral("Durum Alınamadı"), {}};
    if (active == QLatin1String("active") || active == QLatin1String("reloading"))
        return int(Running);
    if (active == QLatin1String("activating"))
        return int(StartPending);
    if (active == QLatin1String("deactivating"))
        return int(StopPending);
    if (active == QLatin1String("inactive") || active == QLatin1String("failed"))
        return int(Stopped);
    return Error{QStringLiteral("Durum Alınamadı"), {}};
}

bool SystemdServiceControl::folderServerRuns(const QString &programFolder)
{
    QFile pidFile(programFolder + QStringLiteral("/Firebird/server.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 pid = pidFile.read(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

Result<int> SystemdServiceControl::queryServiceState(const QString &serviceName)
{
    // The host's own server started from the program folder (scripts/fbserver.sh) is not a unit.
    if (folderServerRuns(settings::ProgramFolder::path()))
        return int(Running);
    const Run run = systemctl(
        {QStringLiteral("show"), QStringLiteral("-p"), QStringLiteral("LoadState,ActiveState"), serviceName}, 10000);
    // No systemctl on this machine, or no service manager it could reach (no systemd, no bus): the
    // state cannot be had, which is not the same as a server that is not there.
    if (!run.started)
        return Error{QStringLiteral("Durum Alınamadı"), {}};
    if (run.exitCode != 0) {
        // A bus that refuses the connection is a manager that cannot be asked, not a refused query.
        if (run.errors.contains(QLatin1String("denied"), Qt::CaseInsensitive)
            && !run.errors.contains(QLatin1String("connect to bus"), Qt::CaseInsensitive))
            return Error{QStringLiteral("Yetersiz ayrıcalıklar"), {}};
        return Error{QStringLiteral("Durum Alınamadı"), {}};
    }
    return stateFromShow(run.output);
}

Result<void> SystemdServiceControl::startDatabaseService()
{
    // systemctl start returns once the unit runs or its start failed; the limit keeps a hanging
    // start from blocking the companion for good.
    const Run run = systemctl({QStringLiteral("start"), databaseServiceName()}, kStartLimitMs);
    if (!run.started)
        return Error{QStringLiteral("Servis Yöneticisi Açılamadı. Hata: ") + QStringLiteral("systemctl çalışmıyor"),
                     {}};
    if (run.timedOut)
        return success();
    if (run.exitCode != 0)
        return Error{QStringLiteral("Interbase Servisi Başlatılamadı. Hata:") + run.errors.trimmed(), {}};
    return success();
}

} // namespace lorvan::platform
