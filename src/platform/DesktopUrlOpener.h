#pragma once

#include "platform/UrlOpener.h"

namespace lorvan::platform {

// The Linux desktop's handler through QDesktopServices (xdg-open and friends).
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString &url) override;
};

} // namespace lorvan::platform
