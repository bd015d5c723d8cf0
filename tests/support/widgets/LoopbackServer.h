#pragma once

// The loopback server of the test run stopped and started again by a test (the host going away), with
// the host's own script.

#include "AppFixture.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace lorvan::test {

// The loopback server of the test run, the one the CTest fixture started.
class LoopbackServer {
public:
    LoopbackServer()
    {
        const QString server = test::testServer(); // "127.0.0.1/3059"
        m_port = server.section(QLatin1Char('/'), 1);
        m_folder = test::buildProgramFolder();
    }
    // Whatever happens in the test, the other tests find the server running again.
    ~LoopbackServer()
    {
        if (m_stopped)
            (void)start();
    }
    bool stop()
    {
        m_stopped = run({QStringLiteral("stop"), QStringLiteral("--folder"), m_folder});
        return m_stopped;
    }
    bool start()
    {
        const bool started =
            // As the suite's own server: run as the test's user, and open the test's databases, which live
            // in private temporary folders outside the program folder.
            run({QStringLiteral("start"), QStringLiteral("--folder"), m_folder, QStringLiteral("--port"), m_port,
                 QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--user"),
                 QStringLiteral("current"), QStringLiteral("--allow"), QDir::tempPath()});
        if (started)
            m_stopped = false;
        return started;
    }

private:
    static bool run(QStringList arguments)
    {
        arguments.prepend(test::sourceFolder() + QStringLiteral("/scripts/fbserver.sh"));
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"), arguments);
        return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString m_port;
    QString m_folder;
    bool m_stopped = false;
};

} // namespace lorvan::test
