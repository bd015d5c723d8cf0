#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::test {

// A program run to its end, as a test sees it: the exit code and what it wrote on its two channels.
struct ProgramRun {
    // -1 when the program did not end by itself in time or did not exit normally (a crash, a signal).
    int code = -1;
    QString out;
    QString err;

    // Runs the program with the test's environment and working folder and waits for it; output and
    // errors are collected, not shown.
    static ProgramRun of(const QString &program, const QStringList &args, int timeoutMs);
    // The command-line tool on a program folder: "<tool> --folder <folder> <args>".
    static ProgramRun ofTool(const QString &tool, const QString &folder, const QStringList &args,
                             int timeoutMs = 120000);
};

} // namespace lorvan::test
