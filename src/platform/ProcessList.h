#pragma once

#include <QList>
#include <QString>

namespace lorvan::platform {

// The running processes of this machine by executable file name, through /proc.
class ProcessList {
public:
    // The ids of the processes whose executable's file name (the part after the last "/") equals
    // the name, letters A to Z compared without case. Processes whose executable cannot be read
    // (another user's) are left out.
    static QList<qint64> find(const QString &fileName);
    static bool isProcessRunning(const QString &fileName);

    // Asks every process of the current user with that file name to end (SIGTERM), so that it
    // closes in order. Returns how many were asked.
    static int terminateProcessesByName(const QString &fileName);

    // Starts the program as a process of its own, detached from this one, in its own folder.
    // False when it could not be started.
    static bool startDetached(const QString &program);

    // True when the names are equal with the letters A to Z taken without case.
    static bool sameFileName(const QString &a, const QString &b);
};

} // namespace lorvan::platform
