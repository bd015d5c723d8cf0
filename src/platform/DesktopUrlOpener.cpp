#include "platform/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace lorvan::platform {

bool DesktopUrlOpener::open(const QString &url)
{
    // TolerantMode keeps "www.ornek.com.tr" and addresses with blanks as the user typed them.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

} // namespace lorvan::platform
