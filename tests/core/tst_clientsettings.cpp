/*
 * Checks the reading and writing of the client settings file and the server login file, and the
 * paths the program folder hands out. Most cases write raw bytes under IniFile/ in a fresh
 * TempProgramFolder and read them through ClientSettings::read or ServerSettings::read, which give
 * defaults for a missing file or missing keys. Writes are checked byte for byte or reloaded
 * through IniFile, to show that sections and keys the settings do not own survive. programFolder
 * sets the global ProgramFolder path and clears it again at the end, so the application's own
 * folder is back in effect afterwards.
 */
#include "core/settings/ClientSettings.h"
#include "core/settings/IniFile.h"
#include "core/settings/ProgramFolder.h"
#include "core/settings/ServerSettings.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTest>

using lorvan::settings::ClientSettings;
using lorvan::settings::IniFile;
using lorvan::settings::ProgramFolder;
using lorvan::settings::ServerSettings;
using lorvan::test::TempProgramFolder;

class TstClientSettings : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void writeKeepsTheRest();
    void databaseName_data();
    void databaseName();
    void serverSettings_data();
    void serverSettings();
    void serverSettingsFileIsPrivate();
    void programFolder();
};

void TstClientSettings::read_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("yol");

    // With empty content no file is written, and reading a missing file gives a non-terminal
    // setting with empty IP and YOL.
    QTest::newRow("missing file") << QByteArray() << false << u""_qs << u""_qs;
    QTest::newRow("no section") << QByteArray("[BASKA]\nDURUM=1\nIP=x\n") << false << u""_qs << u""_qs;
    // Without DURUM, IP and YOL are still read; only terminal depends on DURUM.
    QTest::newRow("DURUM missing") << QByteArray("[CLIENT]\nIP=server\nYOL=/srv\n") << false << u"server"_qs
                                   << u"/srv"_qs;
    QTest::newRow("DURUM 1") << QByteArray("[CLIENT]\nDURUM=1\nIP=server\nYOL=C:\\Velmor\n") << true << u"server"_qs
                             << u"C:\\Velmor"_qs;
    // Any nonzero whole number turns terminal on, negative ones included.
    QTest::newRow("DURUM 2") << QByteArray("[CLIENT]\nDURUM=2\n") << true << u""_qs << u""_qs;
    QTest::newRow("DURUM -1") << QByteArray("[CLIENT]\nDURUM=-1\n") << true << u""_qs << u""_qs;
    QTest::newRow("DURUM 0") << QByteArray("[CLIENT]\nDURUM=0\nIP=server\n") << false << u"server"_qs << u""_qs;
    // 00 is not the text 0, yet it reads as zero and so as not terminal.
    QTest::newRow("DURUM 00") << QByteArray("[CLIENT]\nDURUM=00\n") << false << u""_qs << u""_qs;
    // Text that is not a whole number, including 1.5 and an empty value, reads as not terminal.
    QTest::newRow("DURUM abc") << QByteArray("[CLIENT]\nDURUM=abc\n") << false << u""_qs << u""_qs;
    QTest::newRow("DURUM 1.5") << QByteArray("[CLIENT]\nDURUM=1.5\n") << false << u""_qs << u""_qs;
    QTest::newRow("DURUM empty") << QByteArray("[CLIENT]\nDURUM=\n") << false << u""_qs << u""_qs;
    // A blank before the 1 is tolerated.
    QTest::newRow("DURUM blank 1") << QByteArray("[CLIENT]\nDURUM= 1\n") << true << u""_qs << u""_qs;
    // A number too large for an int still reads as terminal; it is not rejected as an overflow.
    QTest::newRow("DURUM beyond int") << QByteArray("[CLIENT]\nDURUM=99999999999999999999\n") << true << u""_qs
                                      << u""_qs;
    // Section and key names match whatever their ASCII case.
    QTest::newRow("lower-case names") << QByteArray("[client]\ndurum=1\nip=server\nyol=/d\n") << true << u"server"_qs
                                      << u"/d"_qs;
}

void TstClientSettings::read()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, terminal);
    QFETCH(QString, ip);
    QFETCH(QString, yol);
    TempProgramFolder folder;
    if (!content.isEmpty())
        QVERIFY(folder.writeFile(u"IniFile/Client.ini"_qs, content));
    const auto s = ClientSettings::read(folder.filePath(u"IniFile/Client.ini"_qs));
    QCOMPARE(s.terminal, terminal);
    QCOMPARE(s.ip, ip);
    QCOMPARE(s.yol, yol);
}

void TstClientSettings::writeKeepsTheRest()
{
    TempProgramFolder folder;
    // The file holds another section, a key NOT of its own in CLIENT, and a DURUM of 7 that write
    // must replace.
    QVERIFY(folder.writeFile(u"IniFile/Client.ini"_qs, "[Başka]\nAnahtar=değer\n[CLIENT]\nNOT=kalsın\nDURUM=7\n"));
    const QString path = folder.filePath(u"IniFile/Client.ini"_qs);
    ClientSettings s;
    s.terminal = true;
    s.ip = u"  server/3050 "_qs;
    s.yol = u" C:\\Velmor\\Lorvan20\\VMData\t"_qs;
    QVERIFY(s.write(path).ok());
    // The other section stays first, and a blank line now separates the sections. NOT keeps its
    // place, DURUM becomes 1, and IP and YOL are written without their surrounding blanks and tab.
    QCOMPARE(
        folder.readFile(u"IniFile/Client.ini"_qs),
        u"[Başka]\nAnahtar=değer\n\n[CLIENT]\nNOT=kalsın\nDURUM=1\nIP=server/3050\nYOL=C:\\Velmor\\Lorvan20\\VMData\n"_qs
            .toUtf8());
    // Writing again with terminal off stores DURUM=0, which the raw IniFile check below confirms.
    s.terminal = false;
    QVERIFY(s.write(path).ok());
    const auto back = ClientSettings::read(path);
    QVERIFY(!back.terminal);
    QCOMPARE(back.ip, u"server/3050"_qs);
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    QCOMPARE(ini.value(u"CLIENT"_qs, u"DURUM"_qs), u"0"_qs);

    // No folder to write into: a Turkish message, not a silent loss.
    const auto failed = s.write(folder.filePath(u"Yok/Client.ini"_qs));
    QVERIFY(!failed.ok());
    QVERIFY(failed.error().message.contains(u"kaydedilemedi"_qs));
}

void TstClientSettings::databaseName_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("yol");
    QTest::addColumn<QString>("expected"); // %1 = program folder

    // A terminal name is IP, a colon, YOL, a separator and the database file name. The separator
    // is a backslash only in rows whose YOL holds backslashes and no forward slash; any forward
    // slash or an empty YOL gives /.
    QTest::newRow("Windows path") << true << u"server"_qs << u"C:\\Velmor\\Lorvan20\\VMData"_qs
                                  << u"server:C:\\Velmor\\Lorvan20\\VMData\\Lorvan20.fdb"_qs;
    // A YOL that already ends in a separator does not get a second one.
    QTest::newRow("Windows path ending in separator")
        << true << u"server"_qs << u"C:\\Data\\"_qs << u"server:C:\\Data\\Lorvan20.fdb"_qs;
    QTest::newRow("port and Unix path") << true << u"127.0.0.1/3059"_qs << u"/srv/data"_qs
                                        << u"127.0.0.1/3059:/srv/data/Lorvan20.fdb"_qs;
    QTest::newRow("Unix path ending in separator")
        << true << u"h"_qs << u"/srv/data/"_qs << u"h:/srv/data/Lorvan20.fdb"_qs;
    QTest::newRow("mixed separators") << true << u"h"_qs << u"C:/a\\b"_qs << u"h:C:/a\\b/Lorvan20.fdb"_qs;
    // Even with both fields empty the name is still built: a colon, a slash and the file name.
    QTest::newRow("empty IP and YOL") << true << u""_qs << u""_qs << u":/Lorvan20.fdb"_qs;
    // When not terminal, IP and YOL are ignored and the name is built under the program folder
    // passed in.
    QTest::newRow("not terminal") << false << u"server"_qs << u"C:\\x"_qs << u"%1/VMData/Lorvan20.fdb"_qs;
}

void TstClientSettings::databaseName()
{
    QFETCH(bool, terminal);
    QFETCH(QString, ip);
    QFETCH(QString, yol);
    QFETCH(QString, expected);
    // The space in this folder shows that the path is used exactly as given.
    const QString program = u"/opt/Lorvan 20"_qs;
    ClientSettings s;
    s.terminal = terminal;
    s.ip = ip;
    s.yol = yol;
    // Only rows containing %1 need the program folder filled in; the others are compared as
    // written.
    QCOMPARE(s.databaseName(program), expected.contains(u"%1"_qs) ? expected.arg(program) : expected);
    // testDatabaseName takes IP and YOL alone and must agree with databaseName in every terminal
    // row.
    if (terminal)
        QCOMPARE(ClientSettings::testDatabaseName(ip, yol), expected);
}

void TstClientSettings::serverSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // A missing file, or a file without the keys, gives the default user and password.
    QTest::newRow("missing file") << QByteArray() << u"SYSDBA"_qs << u"masterkey"_qs;
    QTest::newRow("no keys") << QByteArray("[SUNUCU]\n") << u"SYSDBA"_qs << u"masterkey"_qs;
    // Only the first = splits key from value, so the value may itself contain =.
    QTest::newRow("set") << QByteArray("[SUNUCU]\nKULLANICI=YONETICI\nSIFRE=gizli=şifre\n") << u"YONETICI"_qs
                         << u"gizli=şifre"_qs;
}

void TstClientSettings::serverSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, user);
    QFETCH(QString, password);
    TempProgramFolder folder;
    if (!content.isEmpty())
        QVERIFY(folder.writeFile(u"IniFile/Sunucu.ini"_qs, content));
    const auto s = ServerSettings::read(folder.filePath(u"IniFile/Sunucu.ini"_qs));
    QCOMPARE(s.user, user);
    QCOMPARE(s.password, password);
}

void TstClientSettings::serverSettingsFileIsPrivate()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Sunucu.ini"_qs);
    QVERIFY(folder.writeFile(u"IniFile/Sunucu.ini"_qs, "[SUNUCU]\nSIFRE=eski\n[DIGER]\nx=1\n"));
    // Group and other read bits are added first, so the check after write shows that write removes
    // them.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    ServerSettings s;
    s.user = u"SYSDBA"_qs;
    s.password = u"yeni şifre"_qs;
    QVERIFY(s.write(path).ok());
    // ReadUser and WriteUser depend on who runs the test, so they are masked out; what remains
    // must be exactly owner read and write.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto back = ServerSettings::read(path);
    QCOMPARE(back.password, u"yeni şifre"_qs);
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    // The other section survives the rewrite.
    QCOMPARE(ini.value(u"DIGER"_qs, u"x"_qs), u"1"_qs);
}

void TstClientSettings::programFolder()
{
    TempProgramFolder folder;
    // The trailing slash given here does not show up doubled in any of the paths checked below.
    ProgramFolder::setPath(folder.path() + u"/"_qs);
    QCOMPARE(ProgramFolder::iniFile(u"Client.ini"_qs), folder.filePath(u"IniFile/Client.ini"_qs));
    QCOMPARE(ClientSettings::defaultPath(), folder.filePath(u"IniFile/Client.ini"_qs));
    QCOMPARE(ServerSettings::defaultPath(), folder.filePath(u"IniFile/Sunucu.ini"_qs));
    QCOMPARE(ProgramFolder::dataFolder(), folder.dataFolder());
    QCOMPARE(ProgramFolder::reportFolder(), folder.reportFolder());
    QCOMPARE(ProgramFolder::firebirdRoot(), folder.filePath(u"Firebird"_qs));
    // An empty path falls back to the application's own folder; without this, the temporary folder
    // would stay set after the test.
    ProgramFolder::setPath({});
    QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath());
}

QTEST_GUILESS_MAIN(TstClientSettings)
#include "tst_clientsettings.moc"
