#pragma once

#include <QString>

namespace lorvan::platform {

// Hands a web address or a "mailto:" link to the desktop's default handler. The program uses the
// one installed opener; tests install their own to see what would have been opened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // The text goes to the desktop as it is (a web address without a scheme included). Returns
    // false when the desktop refused it; callers do not report that.
    virtual bool open(const QString &url) = 0;

    // The installed opener; the desktop's own unless a test installed another.
    static UrlOpener &current();
    // Installs an opener (not owned); nullptr goes back to the desktop's.
    static void install(UrlOpener *opener);
};

} // namespace lorvan::platform
