#pragma once

#include <QString>

namespace lorvan::platform {

// Whether the machine has a working network connection of any kind. The program uses the one
// installed check; tests install their own.
class InternetCheck {
public:
    virtual ~InternetCheck() = default;

    virtual bool connected() = 0;

    // The installed check; the system's own unless a test installed another.
    static InternetCheck &current();
    // Installs a check (not owned); nullptr goes back to the system's.
    static void install(InternetCheck *check);
};

} // namespace lorvan::platform
