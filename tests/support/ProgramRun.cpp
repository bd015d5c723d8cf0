/*
 * Runs a program with a timeout and collects its exit code and UTF-8 output; ofTool puts --folder
 * and the folder in front of the given arguments.
 */
#include "support/ProgramRun.h"

#include <QProcess>

namespace lorvan::test {

ProgramRun ProgramRun::of(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    ProgramRun run;
    const bool ended = p.waitForFinished(timeoutMs);
    // code is set only for a normal exit within the timeout; the output is read either way.
    if (ended && p.exitStatus() == QProcess::NormalExit)
        run.code = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

ProgramRun ProgramRun::ofTool(const QString &tool, const QString &folder, const QStringList &args, int timeoutMs)
{
    return of(tool, QStringList{QStringLiteral("--folder"), folder} + args, timeoutMs);
}

} // namespace lorvan::test
