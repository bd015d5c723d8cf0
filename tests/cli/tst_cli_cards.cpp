// import-vcf and export-vcf as scripts use them, against a program folder with its own database:
// the summary before anything is written, a broken file that adds nothing, the cards in the
// database afterwards, and the exported file read back by Python's vobject.

#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace lorvan;

namespace {

using Run = test::ProgramRun;

const QByteArray kCards = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaya;İsmail;;;\r\nTEL;TYPE=CELL:0532 123 45 67\r\n"
                          "CATEGORIES:Müşteri\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=WINDOWS-1254:\xDE"
                          "en;\xC7"
                          "a\xF0la\r\n"
                          "ADR;HOME:;;;;\xDD"
                          "zmir;;\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Петров;Иван;;;\r\nEND:VCARD\r\n";

} // namespace

// Every slot shares one program folder and one database, made once in initTestCase, so the order
// of the slots matters. dryRunWritesNothing and brokenFileAddsNothing expect an empty KART table.
// importsAndExports imports only into an empty table. csvImportWithMapAndExport counts from
// whatever the earlier slots left.
class TestCliCards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dryRunWritesNothing();
    void brokenFileAddsNothing();
    void importsAndExports_data();
    void importsAndExports();
    void unknownOptionIsRefused();
    void csvImportWithMapAndExport();

private:
    // Runs the tool against this test's program folder, leaving the timeout to ProgramRun::ofTool.
    Run run(const QStringList &args);
    // Opens a fresh connection for each query. It returns -1 when the connection or the query
    // fails, so a failure never matches an expected count such as 0 or 1.
    int count(const QString &sql);

    // Lives for the whole test case, holding the database, the input files and the exported files.
    test::TempProgramFolder m_folder;
};

void TestCliCards::initTestCase()
{
    QVERIFY(m_folder.copyFirebirdRoot());
    test::useBuildFirebird();
    QVERIFY(!test::createTestDatabase(m_folder.databasePath()).isEmpty());
    QVERIFY(m_folder.writeFile(u"kartlar.vcf"_qs, kCards));
    QVERIFY(m_folder.writeFile(u"bozuk.vcf"_qs, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B;;;\r\n"));
}

Run TestCliCards::run(const QStringList &args)
{
    return Run::ofTool(QStringLiteral(LORVAN_TOOL), m_folder.path(), args);
}

int TestCliCards::count(const QString &sql)
{
    db::Connection c;
    db::ConnectionParams p;
    p.database = m_folder.databasePath();
    if (!c.open(p))
        return -1;
    db::Transaction t(&c);
    db::Statement s(&t, sql);
    // A failed query leaves v false, which the return below turns into -1.
    Result<QVariant> v = s.scalar();
    (void)t.commit();
    return v ? v.value().toInt() : -1;
}

void TestCliCards::dryRunWritesNothing()
{
    const Run r = run({u"import-vcf"_qs, m_folder.filePath(u"kartlar.vcf"_qs), u"--dry-run"_qs});
    QCOMPARE(r.code, 0);
    // Card two is written with two-letter-by-two… the summary is the whole output: two cards to
    // add and one to skip, with each character of the third card that Windows-1254 cannot hold
    // named by field.
    QCOMPARE(r.out, u"2 kart eklenecek, 1 kart atlanacak: 3. kart (satır 12) \"Иван Петров\": ADI alanındaki \"И\" "
                    "harfi Windows-1254 ile yazılamaz, SOYADI alanındaki \"П\" harfi Windows-1254 ile yazılamaz.\n"_qs);
    // The dry run leaves the table untouched.
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), 0);
}

void TestCliCards::brokenFileAddsNothing()
{
    const Run r = run({u"import-vcf"_qs, m_folder.filePath(u"bozuk.vcf"_qs)});
    // Exit code 1 marks a file the tool could read but refused. Code 2 is for arguments it
    // rejects, as in unknownOptionIsRefused.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(u"Satır 1'de başlayan kartın sonu (END:VCARD) yok."_qs), qPrintable(r.err));
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), 0);
}

void TestCliCards::importsAndExports_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("3.0") << u"3.0"_qs;
    QTest::newRow("4.0") << u"4.0"_qs;
}

void TestCliCards::importsAndExports()
{
    QFETCH(QString, version);
    // Only the first data row imports. The second finds the cards already present, so both rows
    // check the same single import.
    if (count(u"SELECT COUNT(*) FROM KART"_qs) == 0) {
        const Run r = run({u"import-vcf"_qs, m_folder.filePath(u"kartlar.vcf"_qs)});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.endsWith(u"2 kart eklendi.\n"_qs), qPrintable(r.out));
    }
    // The card given as Windows-1254 bytes arrives with its full name and its home city stored.
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART WHERE ADI_SOYADI = 'Çağla Şen' AND EV_IL = 'İzmir'"_qs), 1);
    // The CATEGORIES value of the first card becomes a group in GRUP.
    QCOMPARE(count(u"SELECT COUNT(*) FROM GRUP WHERE GRUP_ADI = 'Müşteri'"_qs), 1);

    const QString out = m_folder.filePath(u"disari.vcf"_qs);
    // --letter limits the export: of the two imported cards, exactly one is expected to match "ç".
    const Run e = run({u"export-vcf"_qs, out, u"--version"_qs, version, u"--letter"_qs, u"ç"_qs});
    QCOMPARE(e.code, 0);
    QCOMPARE(e.out, u"1 kart yazıldı: "_qs + out + u'\n');

    // An independent vCard reader parses the exported file and prints it as JSON. Each property
    // appears as an array of objects holding a "value".
    const Run read =
        Run::of(u"/usr/bin/python3"_qs, {test::sourceFolder() + u"/tests/headless/read_vcf.py"_qs, out}, 120000);
    QCOMPARE(read.code, 0);
    const QJsonArray cards = QJsonDocument::fromJson(read.out.toUtf8()).array();
    QCOMPARE(cards.size(), 1);
    const QJsonObject c = cards.at(0).toObject();
    QCOMPARE(c.value(u"VERSION"_qs).toArray().at(0).toObject().value(u"value"_qs).toString(), version);
    QCOMPARE(c.value(u"FN"_qs).toArray().at(0).toObject().value(u"value"_qs).toString(), u"Çağla Şen"_qs);
    // The address value arrives as a list of components, and the home city is expected in the one
    // at index 3.
    QCOMPARE(c.value(u"ADR"_qs).toArray().at(0).toObject().value(u"value"_qs).toArray().at(3).toString(), u"İzmir"_qs);
}

void TestCliCards::unknownOptionIsRefused()
{
    // 2.1 is not accepted as an export version. The run fails with code 2 before any file is
    // created.
    const Run r = run({u"export-vcf"_qs, m_folder.filePath(u"x.vcf"_qs), u"--version"_qs, u"2.1"_qs});
    QCOMPARE(r.code, 2);
    QVERIFY(!QFile::exists(m_folder.filePath(u"x.vcf"_qs)));
}

void TestCliCards::csvImportWithMapAndExport()
{
    // A spreadsheet's Windows-1254 file with semicolons, headers of its own, a bad date.
    QVERIFY(m_folder.writeFile(u"liste.csv"_qs, "\xDD"
                                                "sim;Soyisim;GSM;Do\xF0um;Kullan\xFDlmaz\r\n"
                                                "Oya;\xDC"
                                                "n;0533 000 11 22;01.02.1990;x\r\n"
                                                "Cem;\"Demir; K\xFD"
                                                "l\xFD\xE7\";;31.02.1990;y\r\n"));
    // The map file pairs each CSV header with a card column. An empty right side, as for the last
    // header, leaves that column out of the import.
    QVERIFY(m_folder.writeFile(u"esle.txt"_qs, "İsim=ADI\nSoyisim=SOYADI\nGSM=CEP_TEL_1\nDoğum=DOGUM_TARIHI\n"
                                               "Kullanılmaz=\n"));
    // Cards from importsAndExports may already be in the table, so the counts below are checked
    // relative to this starting number.
    const int before = count(u"SELECT COUNT(*) FROM KART"_qs);
    const Run r =
        run({u"import-csv"_qs, m_folder.filePath(u"liste.csv"_qs), u"--map"_qs, m_folder.filePath(u"esle.txt"_qs)});
    QCOMPARE(r.code, 0);
    // The tool first reports the encoding and separator it detected, then previews the import,
    // then writes. The quoted field keeps its inner semicolon as part of the name. A date of 31
    // February cannot be read, so that row is skipped.
    QCOMPARE(r.out, u"Windows-1254, Noktalı virgül\n1 kart eklenecek, 1 kart atlanacak: 2. kart (satır 3) \"Cem Demir; "
                    "Kılıç\": DOGUM_TARIHI alanındaki \"31.02.1990\" tarih olarak okunamadı.\n1 kart eklendi.\n"_qs);
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), before + 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART WHERE ADI_SOYADI = 'Oya Ün' AND CEP_TEL_1 = '0533 000 11 22'"_qs), 1);

    const QString out = m_folder.filePath(u"liste-out.csv"_qs);
    // Three columns are exported, separated by tabs, for cards whose name starts with "O".
    const Run e = run({u"export-csv"_qs, out, u"--columns"_qs, u"ADI_SOYADI,CEP_TEL_1,DOGUM_TARIHI"_qs,
                       u"--separator"_qs, u"tab"_qs, u"--letter"_qs, u"O"_qs});
    QCOMPARE(e.code, 0);
    // The file is read as utf-8-sig, which accepts a leading byte-order mark. The first row is
    // expected to hold the columns' display names, not their field names.
    const Run read =
        Run::of(u"/usr/bin/python3"_qs,
                {test::sourceFolder() + u"/tests/headless/read_csv.py"_qs, out, u"utf-8-sig"_qs, u"tab"_qs}, 60000);
    QCOMPARE(read.code, 0);
    QCOMPARE(QJsonDocument::fromJson(read.out.toUtf8()).array(),
             (QJsonArray{QJsonArray{u"Adı Soyadı"_qs, u"Cep Tel 1"_qs, u"Doğum Tarihi"_qs},
                         QJsonArray{u"Oya Ün"_qs, u"0533 000 11 22"_qs, u"01.02.1990"_qs}}));

    // A map that names no column of the card: nothing goes in.
    QVERIFY(m_folder.writeFile(u"esle2.txt"_qs, "İsim=RESIM\n"));
    // A map that names a column the card does not have is refused with code 1. The card count
    // stays where the previous import left it.
    const Run bad =
        run({u"import-csv"_qs, m_folder.filePath(u"liste.csv"_qs), u"--map"_qs, m_folder.filePath(u"esle2.txt"_qs)});
    QCOMPARE(bad.code, 1);
    QVERIFY2(bad.err.contains(u"RESIM diye bir kart alanı yok."_qs), qPrintable(bad.err));
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), before + 1);
}

QTEST_GUILESS_MAIN(TestCliCards)
#include "tst_cli_cards.moc"
