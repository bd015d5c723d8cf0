#pragma once

#include "core/Result.h"

#include <QString>

#include <functional>

namespace lorvan::platform {
class ServiceControl;
}

namespace lorvan::tray {

// Makes sure the database server runs before the companion connects: a stopped, stopping, pausing
// or paused server is asked to start, once a second, and after more than ten retries the companion
// gives up (twelve start requests, eleven waits). A failing query or start request ends the check
// with its text.
class DatabaseServiceCheck {
public:
    enum class Outcome { Running, GaveUp, Failed };

    struct Report {
        Outcome outcome = Outcome::Running;
        Error error; // Failed: the text to show
    };

    using Wait = std::function<void(int ms)>;

    // retryCounter lives for the whole run and is never reset.
    static Report run(platform::ServiceControl &control, int &retryCounter, const Wait &wait);

    // Only a server on this machine is a service the companion can start: a local file is opened by
    // the shared embedded engine, a host elsewhere is that host's business.
    static bool appliesTo(bool terminal, const QString &ip);

    static QString gaveUpText() { return QStringLiteral("Firebird Servisi Çalışıtırılamıyor.."); }
    static constexpr int kRetryLimit = 10;
    static constexpr int kWaitMs = 1000;
};

} // namespace lorvan::tray
