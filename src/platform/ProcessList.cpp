/*
 * Finds processes by reading the exe link of each numeric /proc entry and comparing its file name,
 * with only a to z folded to upper case. isProcessRunning and terminateProcessesByName both build
 * on that search, and the latter signals only the current user's matches. startDetached stands
 * apart: it checks a path and launches it through QProcess.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace lorvan::platform {

namespace {

// Folds only a to z, so letters such as 'é' and 'É' stay different. Each character maps to exactly
// one character, so string lengths never change.
QChar asciiUpper(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 'a' + 'A') : c;
}

// The file name of a process's executable; empty when it cannot be read.
QString executableName(const QString &pid)
{
    // Empty when the link cannot be read; find then skips that process.
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/") + pid + QStringLiteral("/exe"));
    if (target.isEmpty())
        return {};
    // An executable replaced while it runs (a new build) still names the program.
    const QString deleted = QStringLiteral(" (deleted)");
    // For example "/usr/bin/app (deleted)" becomes "/usr/bin/app" and then "app".
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    // Without any '/', lastIndexOf gives -1 and mid(0) returns the whole target.
    return target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

bool ProcessList::sameFileName(const QString &a, const QString &b)
{
    // Unequal lengths can never match, because the fold maps one character to one.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpper(a.at(i)) != asciiUpper(b.at(i)))
            return false;
    return true;
}

QList<qint64> ProcessList::find(const QString &fileName)
{
    QList<qint64> ids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Skips entries such as "self" that are not process ids.
        if (!number)
            continue;
        const QString name = executableName(entry);
        if (!name.isEmpty() && sameFileName(name, fileName))
            ids.append(pid);
    }
    return ids;
}

bool ProcessList::isProcessRunning(const QString &fileName) { return !find(fileName).isEmpty(); }

int ProcessList::terminateProcessesByName(const QString &fileName)
{
    const uid_t me = getuid();
    int asked = 0;
    for (qint64 pid : find(fileName)) {
        // Only our own: the owner of /proc/<pid> is the process's real user.
        struct stat st { };
        // A process that ended since find fails stat and is skipped.
        if (stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) != 0 || st.st_uid != me)
            continue;
        // Never signals the calling process, even when its own executable has that name.
        if (pid == getpid())
            continue;
        // Counts signals the kernel accepted, not processes that actually ended.
        if (::kill(static_cast<pid_t>(pid), SIGTERM) == 0)
            ++asked;
    }
    return asked;
}

bool ProcessList::startDetached(const QString &program)
{
    const QFileInfo info(program);
    // Folders and non-executable files are refused before QProcess is asked.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QProcess p;
    p.setProgram(info.absoluteFilePath());
    p.setWorkingDirectory(info.absolutePath());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    return p.startDetached();
}

} // namespace lorvan::platform
