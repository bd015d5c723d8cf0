#pragma once

#include "platform/ServiceControl.h"

#include <QStringList>

namespace lorvan::platform {

// The database server of this machine: the program folder's own server when it runs, otherwise the
// systemd unit, asked through systemctl.
class SystemdServiceControl : public ServiceControl {
public:
    Result<int> queryServiceState(const QString &serviceName) override;
    Result<void> startDatabaseService() override;

    // The state of a unit from the lines of "systemctl show -p LoadState,ActiveState".
    static Result<int> stateFromShow(const QString &output);

    // True when the program folder's own server (Firebird/server.pid) runs.
    static bool folderServerRuns(const QString &programFolder);

    // How long a start may take before the start-up's own state test decides.
    static constexpr int kStartLimitMs = 30000;

private:
    struct Run {
        bool started = false;
        bool timedOut = false;
        int exitCode = -1;
        QString output;
        QString errors;
    };
    static Run systemctl(const QStringList &arguments, int timeoutMs);
};

} // namespace lorvan::platform
