/*
 * Returns the installed control, else a systemd one built on first use; install stores the pointer
 * alone, so the caller keeps it alive.
 */
#include "platform/ServiceControl.h"

#include "platform/SystemdServiceControl.h"

namespace lorvan::platform {

namespace {
ServiceControl *g_installed = nullptr;
}

ServiceControl &ServiceControl::current()
{
    static SystemdServiceControl system;
    return g_installed ? *g_installed : system;
}

void ServiceControl::install(ServiceControl *control) { g_installed = control; }

QString ServiceControl::databaseServiceName() { return QStringLiteral("firebird3.0.service"); }

} // namespace lorvan::platform
