#include "platform/SystemInternetCheck.h"

#include <QFile>
#include <QNetworkInformation>

namespace lorvan::platform {

namespace {

QByteArray readSmall(const char *path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(1 << 20); // routing tables of a desktop are a few lines
}

constexpr unsigned kRouteUp = 0x1;

} // namespace

bool SystemInternetCheck::hasDefaultRoute(const QByteArray &ipv4Table, const QByteArray &ipv6Table)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...   (first line is the heading)
    const QList<QByteArray> v4 = ipv4Table.split('\n');
    for (qsizetype i = 1; i < v4.size(); ++i) {
        const QList<QByteArray> f = v4.at(i).simplified().split(' ');
        if (f.size() < 8 || f.at(0) == "lo")
            continue;
        bool ok = false;
        const unsigned flags = f.at(3).toUInt(&ok, 16);
        if (ok && f.at(1) == "00000000" && f.at(7) == "00000000" && (flags & kRouteUp))
            return true;
    }
    // dest(32) prefix src(32) prefix nexthop metric refcnt use flags iface
    for (const QByteArray &line : ipv6Table.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10 || f.at(9) == "lo")
            continue;
        bool ok = false;
        const unsigned flags = f.at(8).toUInt(&ok, 16);
        if (ok && f.at(0) == QByteArray(32, '0') && f.at(1) == "00" && (flags & kRouteUp))
            return true;
    }
    return false;
}

bool SystemInternetCheck::connected()
{
    if (QNetworkInformation::instance()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        switch (QNetworkInformation::instance()->reachability()) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Local:
            return true;
        case QNetworkInformation::Reachability::Disconnected:
            return false;
        case QNetworkInformation::Reachability::Unknown:
            break; // the backend does not know (no NetworkManager running, say): ask the kernel
        }
    }
    return hasDefaultRoute(readSmall("/proc/net/route"), readSmall("/proc/net/ipv6_route"));
}

} // namespace lorvan::platform
