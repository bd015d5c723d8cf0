// Internet.ini: what a missing, shipped or broken file gives. A value that could carry a second
// header or recipient never gets through.

#include "core/settings/InternetSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using lorvan::settings::InternetSettings;

class TestInternetSettings : public QObject {
    Q_OBJECT

private slots:
    void shippedFileHoldsOnlyPlaceholders();
    void read_data();
    void read();
};

// Reads the Internet.ini shipped under install/IniFile, found through the LORVAN_TEST_SOURCE_DIR
// environment variable, and requires every field to equal a default-constructed InternetSettings.
// It also requires the four host and address fields to end in the reserved ".invalid" domain, so
// the shipped file cannot point mail or requests at a real host.
void TestInternetSettings::shippedFileHoldsOnlyPlaceholders()
{
    const auto shipped =
        InternetSettings::read(qEnvironmentVariable("LORVAN_TEST_SOURCE_DIR") + u"/install/IniFile/Internet.ini"_qs);
    const InternetSettings defaults;
    QCOMPARE(shipped.smtpServer, defaults.smtpServer);
    // The port is pinned to the literal 25, the same value the "no file" row of read_data expects,
    // rather than to the default object's field.
    QCOMPARE(shipped.smtpPort, 25);
    QCOMPARE(shipped.sender, defaults.sender);
    QCOMPARE(shipped.replyTo, defaults.replyTo);
    QCOMPARE(shipped.recipient, defaults.recipient);
    QCOMPARE(shipped.webSite, defaults.webSite);
    QCOMPARE(shipped.bannerServer, defaults.bannerServer);
    QCOMPARE(shipped.infoMail, defaults.infoMail);
    for (const QString &v : {shipped.smtpServer, shipped.sender, shipped.recipient, shipped.infoMail})
        QVERIFY2(v.endsWith(u".invalid"_qs), qPrintable(v));
}

void TestInternetSettings::read_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("banners");
    // Each rejected row expects the same values as this default object, so a bad value falls back
    // to its default instead of being shortened to a part that looks valid.
    const InternetSettings d;
    QTest::newRow("no file") << QByteArray() << d.smtpServer << 25 << d.recipient << d.bannerServer;
    QTest::newRow("set") << QByteArray("[POSTA]\nSUNUCU=posta.ornek.com.tr\nPORT=587\nALICI=a@ornek.com.tr\n"
                                       "[WEB]\nREKLAM_SUNUCUSU=http://ornek.com.tr/reklam\n")
                         << u"posta.ornek.com.tr"_qs << 587 << u"a@ornek.com.tr"_qs << u"http://ornek.com.tr/reklam"_qs;
    QTest::newRow("port not a number") << QByteArray("[POSTA]\nPORT=yirmibeş\n") << d.smtpServer << 25 << d.recipient
                                       << d.bannerServer;
    // 70000 is above 65535, the largest TCP port, so it is refused and the port stays 25.
    QTest::newRow("port out of range") << QByteArray("[POSTA]\nPORT=70000\n") << d.smtpServer << 25 << d.recipient
                                       << d.bannerServer;
    // The ">,<" would end the address and start a second one; the whole value is refused, not cut
    // at the first address.
    QTest::newRow("second recipient smuggled in") << QByteArray("[POSTA]\nALICI=a@ornek.com.tr>,<b@baska.com\n")
                                                  << d.smtpServer << 25 << d.recipient << d.bannerServer;
    QTest::newRow("address with a blank")
        << QByteArray("[POSTA]\nALICI=a b@ornek.com.tr\n") << d.smtpServer << 25 << d.recipient << d.bannerServer;
    QTest::newRow("server name with a path")
        << QByteArray("[POSTA]\nSUNUCU=posta.ornek.com/x?y\n") << d.smtpServer << 25 << d.recipient << d.bannerServer;
    QTest::newRow("banner server not http")
        << QByteArray("[WEB]\nREKLAM_SUNUCUSU=file:///etc\n") << d.smtpServer << 25 << d.recipient << d.bannerServer;
    // Passing a length keeps the leading NUL byte, which the constructor without a length would
    // take as the end of the text.
    QTest::newRow("binary rubbish") << QByteArray("\x00\xff[POSTA\n=\n\xfe", 10) << d.smtpServer << 25 << d.recipient
                                    << d.bannerServer;
}

void TestInternetSettings::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, server);
    QFETCH(int, port);
    QFETCH(QString, recipient);
    QFETCH(QString, banners);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Internet.ini"_qs);
    // An empty row writes nothing, so read is handed a path that does not exist; QTemporaryDir
    // removes the folder when the test ends.
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const auto s = InternetSettings::read(path);
    QCOMPARE(s.smtpServer, server);
    QCOMPARE(s.smtpPort, port);
    QCOMPARE(s.recipient, recipient);
    QCOMPARE(s.bannerServer, banners);
}

QTEST_GUILESS_MAIN(TestInternetSettings)
#include "tst_internetsettings.moc"
