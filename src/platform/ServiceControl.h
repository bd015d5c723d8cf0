#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::platform {

// The database server as a service of this machine: its state and a start request. The companion
// uses the installed control; tests install their own to play every state and failure.
// Errors come back with the Turkish texts the companion shows.
class ServiceControl {
public:
    // The states a service reports.
    enum State {
        Stopped = 1,
        StartPending = 2,
        StopPending = 3,
        Running = 4,
        ContinuePending = 5,
        PausePending = 6,
        Paused = 7,
    };

    virtual ~ServiceControl() = default;

    // The service's current state. Errors: "Yetersiz ayrıcalıklar", "Geçersiz Handle",
    // "Servis Bulunamadı", "Servis bulunamadı", "Durum Alınamadı" (also where no service manager can
    // be asked at all: no systemctl, no systemd, no bus), "HATA".
    virtual Result<int> queryServiceState(const QString &serviceName) = 0;
    // Asks for the database server's start and waits (within a time limit) until it runs or
    // stopped again; a server that already runs is no error.
    virtual Result<void> startDatabaseService() = 0;

    // The installed control; the system's own unless a test installed another.
    static ServiceControl &current();
    // Installs a control (not owned); nullptr goes back to the system's.
    static void install(ServiceControl *control);

    static QString databaseServiceName();
};

} // namespace lorvan::platform
