// The kernel's routing tables as the internet test reads them where Qt has no network backend.

#include "platform/SystemInternetCheck.h"

#include <QTest>

using lorvan::platform::SystemInternetCheck;

namespace {

// The heading of the IPv4 table. The rows below use its tab-separated columns, with the Flags
// column fourth.
const QByteArray kV4Heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A single IPv6 row on lo. In "only the local network" it is present and the result is still
// false.
const QByteArray kV6Local = "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
                            "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";

} // namespace

class TestInternetCheck : public QObject {
    Q_OBJECT

private slots:
    void defaultRoute_data();
    void defaultRoute();
};

void TestInternetCheck::defaultRoute_data()
{
    QTest::addColumn<QByteArray>("ipv4");
    QTest::addColumn<QByteArray>("ipv6");
    QTest::addColumn<bool>("connected");

    // A default-destination row on eth0, next to a local network row, is enough to count as
    // connected.
    QTest::newRow("default route over eth0") << kV4Heading
                                                    + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                                      "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                                             << kV6Local << true;
    // Only a network row with a mask is present, so there is no default route and the result is
    // false.
    QTest::newRow("only the local network")
        << kV4Heading + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        << kV6Local << false;
    // The destination is the default one, but this Flags value gives false. The empty IPv6 table
    // adds nothing.
    QTest::newRow("default route that is down")
        << kV4Heading + "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n"
        << QByteArray() << false;
    // A default-destination row on lo does not count.
    QTest::newRow("default route on loopback")
        << kV4Heading + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"
        << QByteArray() << false;
    // With nothing in the IPv4 table but its heading, a default IPv6 row on eth0 alone gives true.
    QTest::newRow("IPv6 default route only")
        << kV4Heading
        << kV6Local
               + "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                 "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n"
        << true;
    // An IPv6 prefix route on eth0 is not a default route.
    QTest::newRow("IPv6 on-link prefix only")
        << kV4Heading
        << QByteArray("20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
                      "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n")
        << false;
    QTest::newRow("unreadable tables") << QByteArray() << QByteArray() << false;
    // Unparsable input gives false rather than an error or a crash.
    QTest::newRow("garbage") << QByteArray("\x01\x02 00000000 zz\n\n") << QByteArray("x y z\n") << false;
}

void TestInternetCheck::defaultRoute()
{
    QFETCH(QByteArray, ipv4);
    QFETCH(QByteArray, ipv6);
    QFETCH(bool, connected);
    // hasDefaultRoute takes the tables as text, so no real routing table is read here.
    QCOMPARE(SystemInternetCheck::hasDefaultRoute(ipv4, ipv6), connected);
}

QTEST_GUILESS_MAIN(TestInternetCheck)
#include "tst_internetcheck.moc"
