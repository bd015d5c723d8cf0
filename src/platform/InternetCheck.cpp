/*
 * Returns the installed check, or a SystemInternetCheck built on first use when none is installed;
 * install only swaps a raw pointer.
 */
#include "platform/InternetCheck.h"

#include "platform/SystemInternetCheck.h"

namespace lorvan::platform {

namespace {
InternetCheck *g_installed = nullptr;
}

InternetCheck &InternetCheck::current()
{
    static SystemInternetCheck system;
    return g_installed ? *g_installed : system;
}

void InternetCheck::install(InternetCheck *check) { g_installed = check; }

} // namespace lorvan::platform
