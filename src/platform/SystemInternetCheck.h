#pragma once

#include "platform/InternetCheck.h"

#include <QByteArray>

namespace lorvan::platform {

// Qt's network information where a backend answers (NetworkManager, GLib's network monitor);
// where none does, a default route in the kernel's routing tables counts as a connection.
class SystemInternetCheck : public InternetCheck {
public:
    bool connected() override;

    // The tables as /proc/net/route and /proc/net/ipv6_route print them: a route to everywhere
    // (destination and mask 0, IPv6 ::/0) over an interface other than loopback, and up.
    static bool hasDefaultRoute(const QByteArray &ipv4Table, const QByteArray &ipv6Table);
};

} // namespace lorvan::platform
