/*
 * Queries the database service's state in a loop and asks a stopped or paused one to start,
 * waiting between tries. The loop ends when the service runs, a request fails or the shared retry
 * counter passes its limit. appliesTo decides whether the host in the connection address is this
 * machine.
 */
#include "tray/DatabaseServiceCheck.h"

#include "platform/ServiceControl.h"

#include <QHostInfo>

namespace lorvan::tray {

DatabaseServiceCheck::Report DatabaseServiceCheck::run(platform::ServiceControl &control, int &retryCounter,
                                                       const Wait &wait)
{
    using S = platform::ServiceControl;
    for (;;) {
        Result<int> state = control.queryServiceState(S::databaseServiceName());
        if (!state)
            return {Outcome::Failed, state.error()};
        // Any state not listed below, including unknown values, counts as running.
        switch (*state) {
        case S::Stopped:
        case S::StopPending:
        case S::PausePending:
        case S::Paused:
            break;
        default:
            // Running, or on its way there.
            return {Outcome::Running, {}};
        }
        if (Result<void> started = control.startDatabaseService(); !started)
            return {Outcome::Failed, started.error()};
        // The limit is checked after the start request. From 0, the twelfth request sees 11 and
        // gives up without waiting.
        if (retryCounter > kRetryLimit)
            return {Outcome::GaveUp, Error{gaveUpText(), {}}};
        ++retryCounter;
        if (wait)
            wait(kWaitMs);
    }
}

bool DatabaseServiceCheck::appliesTo(bool terminal, const QString &ip)
{
    if (!terminal)
        return false;
    // "host" or "host/port".
    const QString host = ip.section(QLatin1Char('/'), 0, 0).trimmed();
    if (host.isEmpty())
        return false;
    if (host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1")
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace lorvan::tray
