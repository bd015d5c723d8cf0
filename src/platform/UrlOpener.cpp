/*
 * Returns the installed opener, else the desktop one built on first use; install only stores the
 * unowned pointer.
 */
#include "platform/UrlOpener.h"

#include "platform/DesktopUrlOpener.h"

namespace lorvan::platform {

namespace {
UrlOpener *g_installed = nullptr;
}

UrlOpener &UrlOpener::current()
{
    static DesktopUrlOpener desktop;
    return g_installed ? *g_installed : desktop;
}

void UrlOpener::install(UrlOpener *opener) { g_installed = opener; }

} // namespace lorvan::platform
