/*
 * Tests IniFile, the reader and writer of settings files, against files it writes itself and
 * against files written by others. Section and key lookups ignore case only for ASCII letters, the
 * first of two equal keys wins, and a repeated section merges into the first. save writes UTF-8
 * names as they are and keeps insertion order. load treats a missing file as empty and refuses an
 * oversized one without reading it, while a failed save leaves no new file and keeps the old one.
 * ReadOnlyFolder lives in a std::optional so the read-only state can end right after save, before
 * the checks run.
 */
#include "core/settings/IniFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTest>

#include <optional>

using lorvan::settings::IniFile;
using lorvan::test::ReadOnlyFolder;
using lorvan::test::TempProgramFolder;

class TstIniFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsNamesAndOrder();
    void readsWhatOthersWrite_data();
    void readsWhatOthersWrite();
    void lookupsIgnoreAsciiCaseOnly();
    void missingFileIsEmpty();
    void oversizedFileIsRefusedUnread();
    void saveRefusesFolder_data();
    void saveRefusesFolder();
    void failedSaveKeepsOldFile();
    void permissions();
};

void TstIniFile::roundTripKeepsNamesAndOrder()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    // The path is given at construction, so save needs no argument.
    IniFile ini(path);
    ini.setValue(u"Kişi Kartı"_qs, u"Zeta"_qs, u"1"_qs);
    ini.setValue(u"Kişi Kartı"_qs, u"Alfa"_qs, u"İstanbul = şehir"_qs);
    ini.setValue(u"Ana Form"_qs, u"Görünür"_qs, u"True"_qs);
    // A newline inside a value is saved as a space, so the value stays on one line of the file.
    ini.setValue(u"Kişi Kartı"_qs, u"Mavi"_qs, u"çok\nsatırlı"_qs);
    QVERIFY(ini.save().ok());

    // Literal UTF-8 names, keys in insertion order, no escaping.
    QCOMPARE(
        folder.readFile(u"IniFile/Formlar.ini"_qs),
        u"[Kişi Kartı]\nZeta=1\nAlfa=İstanbul = şehir\nMavi=çok satırlı\n\n[Ana Form]\nGörünür=True\n"_qs.toUtf8());

    // Loaded into a fresh object, so everything checked comes from the saved bytes.
    IniFile back;
    QVERIFY(back.load(path).ok());
    QCOMPARE(back.sections(), (QStringList{u"Kişi Kartı"_qs, u"Ana Form"_qs}));
    QCOMPARE(back.keys(u"Kişi Kartı"_qs), (QStringList{u"Zeta"_qs, u"Alfa"_qs, u"Mavi"_qs}));
    QCOMPARE(back.value(u"Kişi Kartı"_qs, u"Alfa"_qs), u"İstanbul = şehir"_qs);

    back.removeSection(u"KİŞİ KARTI"_qs); // İ, Ş and I are not the capitals of i, ş and ı here
    QCOMPARE(back.sections().size(), 2);
    back.removeSection(u"KIşI KARTı"_qs); // only ASCII letters changed case: the same section
    QCOMPARE(back.sections(), QStringList{u"Ana Form"_qs});
}

void TstIniFile::readsWhatOthersWrite_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedValue"); // of [CLIENT] IP
    QTest::addColumn<QStringList>("sections");

    // Carriage returns at line ends are dropped.
    QTest::newRow("CRLF") << QByteArray("[CLIENT]\r\nDURUM=1\r\nIP=server\r\n") << u"server"_qs
                          << QStringList{u"CLIENT"_qs};
    // The byte order mark does not become part of the first section name.
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF[CLIENT]\nIP=server\n") << u"server"_qs
                         << QStringList{u"CLIENT"_qs};
    // Blanks around the brackets, the section name, the key and the value are all trimmed.
    QTest::newRow("blanks around") << QByteArray("  [ CLIENT ]  \n  IP =  server  \n") << u"server"_qs
                                   << QStringList{u"CLIENT"_qs};
    // A key before any section, an unclosed header, control bytes, an empty key, a ; line and a
    // line without = are all skipped. The IP=lost under the broken header lands in no section,
    // since otherwise it would win as the first key.
    QTest::newRow("garbage lines") << QByteArray("no section=1\n[broken\nIP=lost\n\x01\x02garbage\n=nokey\n;x=y\n"
                                                 "[CLIENT]\njunk line\nIP=server\n")
                                   << u"server"_qs << QStringList{u"CLIENT"_qs};
    // ip is the same key as IP when ASCII case is ignored, so the first value stays.
    QTest::newRow("first key wins") << QByteArray("[CLIENT]\nIP=first\nip=second\n") << u"first"_qs
                                    << QStringList{u"CLIENT"_qs};
    // [client] reopens CLIENT, which keeps its first spelling and its first place in sections().
    QTest::newRow("repeated section merges") << QByteArray("[CLIENT]\nDURUM=1\n[Other]\n[client]\nIP=server\n")
                                             << u"server"_qs << QStringList{u"CLIENT"_qs, u"Other"_qs};
    // These bytes are not valid UTF-8 and are read through a single-byte code page; the expected
    // value shows how the two high bytes map.
    QTest::newRow("old code page file") << QByteArray("[CLIENT]\nIP=\xDDzm\xFDr\n") << u"İzmır"_qs
                                        << QStringList{u"CLIENT"_qs};
    QTest::newRow("empty value") << QByteArray("[CLIENT]\nIP=\n") << u""_qs << QStringList{u"CLIENT"_qs};
    // The length 9 is passed so the embedded zero bytes stay in the data. Such content yields no
    // sections at all, so the default comes back.
    QTest::newRow("binary") << QByteArray("\x00\xFF\xFE[\x00]=\n", 9) << u"yok"_qs << QStringList{};
}

void TstIniFile::readsWhatOthersWrite()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedValue);
    QFETCH(QStringList, sections);
    TempProgramFolder folder;
    QVERIFY(folder.writeFile(u"IniFile/Client.ini"_qs, content));
    IniFile ini;
    QVERIFY(ini.load(folder.filePath(u"IniFile/Client.ini"_qs)).ok());
    // The third argument is returned when the key is missing.
    QCOMPARE(ini.value(u"CLIENT"_qs, u"IP"_qs, u"yok"_qs), expectedValue);
    QCOMPARE(ini.sections(), sections);
}

void TstIniFile::lookupsIgnoreAsciiCaseOnly()
{
    IniFile ini;
    ini.setValue(u"Kişi"_qs, u"Şehir"_qs, u"x"_qs);
    QVERIFY(ini.contains(u"KIşI"_qs, u"ŞEHIR"_qs)); // i/I and e/E, h/H, r/R are ASCII
    QVERIFY(!ini.contains(u"KİŞİ"_qs, u"Şehir"_qs)); // İ is not i, Ş is not ş
    QVERIFY(!ini.contains(u"Kişi"_qs, u"şehir"_qs));
    // kişi differs from Kişi only in an ASCII letter, so no section is added. ŞEHİR differs from
    // Şehir in the non-ASCII İ, so it becomes a second key.
    ini.setValue(u"kişi"_qs, u"ŞEHİR"_qs, u"y"_qs);
    QCOMPARE(ini.sections(), QStringList{u"Kişi"_qs});
    QCOMPARE(ini.keys(u"Kişi"_qs), (QStringList{u"Şehir"_qs, u"ŞEHİR"_qs}));
    // ş is not ASCII, so şehir matches neither key and the default comes back.
    QCOMPARE(ini.value(u"KIşI"_qs, u"şehir"_qs, u"yok"_qs), u"yok"_qs);
}

void TstIniFile::missingFileIsEmpty()
{
    TempProgramFolder folder;
    IniFile ini;
    // This content, set before load, must be gone afterwards: load replaces what was there rather
    // than merging into it.
    ini.setValue(u"old"_qs, u"k"_qs, u"v"_qs);
    QVERIFY(ini.load(folder.filePath(u"IniFile/Yok.ini"_qs)).ok());
    QVERIFY(ini.sections().isEmpty());
    QCOMPARE(ini.value(u"a"_qs, u"b"_qs, u"varsayılan"_qs), u"varsayılan"_qs);
}

void TstIniFile::oversizedFileIsRefusedUnread()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    QVERIFY(folder.writeFile(u"IniFile/Formlar.ini"_qs, "[A]\nb=c\n"));
    QVERIFY(QFile::resize(path, IniFile::kMaxFileSize + 1)); // sparse: no disk is used
    IniFile ini;
    // The size alone is enough to refuse the file: the message names it, and no section is loaded.
    const auto r = ini.load(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.contains(u"çok büyük"_qs), qPrintable(r.error().message));
    QVERIFY(r.error().message.contains(u"Formlar.ini"_qs));
    QVERIFY(ini.sections().isEmpty());
}

void TstIniFile::saveRefusesFolder_data()
{
    QTest::addColumn<QString>("relative"); // below a fresh program folder, or absolute
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("missing folder") << u"YokKlasor/Formlar.ini"_qs << false;
    QTest::newRow("a file where the folder should be") << u"IniFile/Client.ini/Formlar.ini"_qs << false;
    QTest::newRow("read-only folder") << u"IniFile/Formlar.ini"_qs << true;
    QTest::newRow("folder nobody writes into") << u"/proc/Formlar.ini"_qs << false; // also refuses root
}

void TstIniFile::saveRefusesFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, readOnlyFolder);
    TempProgramFolder folder;
    QVERIFY(folder.writeFile(u"IniFile/Client.ini"_qs, "[CLIENT]\n"));
    // Only the read-only row fills this optional, and reset right after save ends the read-only
    // state before the checks.
    std::optional<ReadOnlyFolder> readOnly;
    if (readOnlyFolder) {
        readOnly.emplace(folder.iniFolder());
        QVERIFY(readOnly->isReadOnly());
    }
    // Absolute rows are used as they stand; the others are placed under the fresh folder.
    const QString path = relative.startsWith(u'/') ? relative : folder.filePath(relative);
    IniFile ini(path);
    ini.setValue(u"A"_qs, u"b"_qs, u"c"_qs);
    const auto r = ini.save();
    readOnly.reset();
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.startsWith(u"Ayar dosyası kaydedilemedi"_qs), qPrintable(r.error().message));
    QVERIFY(r.error().message.contains(u"Formlar.ini"_qs));
    // A refused save creates nothing at the path.
    QVERIFY(!QFile::exists(path));
}

void TstIniFile::failedSaveKeepsOldFile()
{
    TempProgramFolder folder;
    const QByteArray old = "[A]\nb=eski\n";
    QVERIFY(folder.writeFile(u"IniFile/Formlar.ini"_qs, old));
    IniFile ini;
    QVERIFY(ini.load(folder.filePath(u"IniFile/Formlar.ini"_qs)).ok());
    ini.setValue(u"A"_qs, u"b"_qs, u"yeni"_qs);
    // Built in place, after the file was loaded and changed in memory, so only the save meets the
    // read-only folder.
    std::optional<ReadOnlyFolder> readOnly(std::in_place, folder.iniFolder());
    QVERIFY(readOnly->isReadOnly());
    const auto r = ini.save();
    readOnly.reset();
    QVERIFY(!r.ok());
    // The old bytes are all still there, not merely a file with the same name.
    QCOMPARE(folder.readFile(u"IniFile/Formlar.ini"_qs), old);
}

void TstIniFile::permissions()
{
    TempProgramFolder folder;
    IniFile ini(folder.filePath(u"IniFile/Gizli.ini"_qs));
    ini.setValue(u"A"_qs, u"b"_qs, u"c"_qs);
    // These bits apply to the file save writes, so group and other must end up with none.
    ini.setFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(ini.save().ok());
    const auto perms = QFile::permissions(ini.path());
    QVERIFY(!(perms
              & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QVERIFY(perms & QFileDevice::ReadOwner);
}

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
