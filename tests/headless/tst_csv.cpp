// CSV files in and out: how fields with separators, quotes and line ends are read, how the
// encoding and separator are told from the bytes, the column mapping and its map file, and files
// we write read back by Python's csv module in both encodings with all three separators.

#include "headless/cardio/CsvFile.h"
#include "headless/cardio/CsvMapping.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::cardio;

using Rows = QList<QStringList>;

class TestCsv : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void openQuoteIsRefused();
    void detects_data();
    void detects();
    void guessesColumns();
    void exportedHeaderIsReadBack_data();
    void exportedHeaderIsReadBack();
    void mapFile();
    void recordsWithFaults();
    void pythonReadsWhatWeWrite_data();
    void pythonReadsWhatWeWrite();
    void windows1254RefusesWhatItCannotHold();
};

void TestCsv::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<int>>("lines");
    // Each row gives the expected fields and the line where the row begins, which is what error
    // messages and record faults refer to.
    QTest::newRow("plain, CRLF") << u"a,b\r\nc,d\r\n"_qs << u","_qs << Rows{{u"a"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs}}
                                 << QList<int>{1, 2};
    QTest::newRow("no final line end") << u"a;b\nc;d"_qs << u";"_qs << Rows{{u"a"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs}}
                                       << QList<int>{1, 2};
    QTest::newRow("quoted separator, quote and line end")
        << u"\"Öz, Gıda\";\"O\"\"Neil\";\"iki\r\nsatır\"\nson;;\n"_qs << u";"_qs
        << Rows{{u"Öz, Gıda"_qs, u"O\"Neil"_qs, u"iki\r\nsatır"_qs}, {u"son"_qs, u""_qs, u""_qs}} << QList<int>{1, 3};
    QTest::newRow("tab, empty fields, blank line skipped")
        << u"a\t\tc\n\n\t\t\n"_qs << u"\t"_qs << Rows{{u"a"_qs, u""_qs, u"c"_qs}, {u""_qs, u""_qs, u""_qs}}
        << QList<int>{1, 3};
}

void TestCsv::parses()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(Rows, rows);
    QFETCH(QList<int>, lines);
    // Only the first character of the separator string is passed.
    Result<QList<CsvFile::Row>> got = CsvFile::parse(text, separator.at(0));
    QVERIFY(got.ok());
    Rows fields;
    QList<int> starts;
    for (const CsvFile::Row &r : got.value()) {
        fields << r.fields;
        starts << r.line;
    }
    QCOMPARE(fields, rows);
    QCOMPARE(starts, lines);
}

void TestCsv::openQuoteIsRefused()
{
    // The quote opened before "d" is never closed, so the whole parse fails instead of returning
    // the rows read so far.
    Result<QList<CsvFile::Row>> got = CsvFile::parse(u"a,b\nc,\"d\ne\n"_qs, QLatin1Char(','));
    QVERIFY(!got);
    // The error names the line where the quote was opened.
    QCOMPARE(got.error().message, u"Satır 2'de açılan tırnak kapanmamış."_qs);
}

void TestCsv::detects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("separator");
    // The UTF-8 BOM is written as its own string literal, split from the text.
    QTest::newRow("UTF-8 with BOM, semicolon") << QByteArray("\xEF\xBB\xBF"
                                                             "Adı;Soyadı\r\nŞule;Ak\r\n")
                                               << true << u";"_qs;
    // These non-ASCII bytes are not valid UTF-8, and the test expects them to be read as
    // Windows-1254. The literal is split so that "\xDE" is not read together with the letters
    // after it.
    QTest::newRow("Windows-1254, comma") << QByteArray("Ad\xFD,Soyad\xFD\r\n\xDE"
                                                       "ule,Ak\r\n")
                                         << false << u","_qs;
    // Two tabs against one comma on the line: the test expects the tab.
    QTest::newRow("tab") << QByteArray("a\tb\tc,d\n") << true << u"\t"_qs;
    // The semicolons inside quotes are not counted, leaving the one comma outside them.
    QTest::newRow("separators in quotes do not count") << QByteArray("\"a;b;c\",d\n") << true << u","_qs;
}

void TestCsv::detects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, separator);
    const CsvFile::Format f = CsvFile::detect(bytes);
    QCOMPARE(f.encoding == CsvFile::Encoding::Utf8, utf8);
    QCOMPARE(QString(f.separator), separator);
    // And decoded with it, the first field is the header's "Adı" where there is one.
    if (bytes.contains("Ad"))
        QVERIFY(CsvFile::decode(bytes, f.encoding).startsWith(u"Adı"_qs));
}

void TestCsv::guessesColumns()
{
    // Matching ignores case and the blanks, dashes and dots in captions. An unknown header maps to
    // an empty field. A second "Adı" after "ADI" also maps to empty, so no field gets two columns.
    QCOMPARE(CsvMapping::guess(QStringList{u"ADI"_qs, u"soyadı"_qs, u"Cep Tel 1"_qs, u"E-MAIL"_qs, u"Doğum Tarihi"_qs,
                                           u"İş İl"_qs, u"Bilinmeyen"_qs, u"Adı"_qs, u"T.C. Kimlik No"_qs}),
             (QStringList{u"ADI"_qs, u"SOYADI"_qs, u"CEP_TEL_1"_qs, u"MAIL"_qs, u"DOGUM_TARIHI"_qs, u"IS_IL"_qs, u""_qs,
                          u""_qs, u"TCKIMLIK"_qs}));
}

void TestCsv::exportedHeaderIsReadBack_data()
{
    QTest::addColumn<QString>("column");
    // One data row per exportable column, so a caption that cannot be read back fails by name.
    for (const QString &column : CsvMapping::columns())
        QTest::newRow(qPrintable(column)) << column;
}

void TestCsv::exportedHeaderIsReadBack()
{
    // A file we write heads each column with its caption; read in again, the header names the same column.
    QFETCH(QString, column);
    // With no records, exportRows yields only the header row.
    const QStringList header = CsvMapping::exportRows({}, {column}).first();
    QCOMPARE(CsvMapping::guess(header), QStringList{column});
}

void TestCsv::mapFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"esle.txt"_qs);
    // Overwrites the map file on each call; the QFile closes when the lambda returns, so the bytes
    // are on disk before readMapFile reads them.
    auto write = [&](const QByteArray &content) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    const QStringList headers{u"İsim"_qs, u"Telefon"_qs, u"Boş"_qs};
    // Lines starting with # are ignored, field names are matched without regard to case, and an
    // empty right-hand side means the column is not imported.
    write("# yorum\nİsim=ADI\nTelefon=cep_tel_1\nBoş=\n");
    Result<QStringList> fields = CsvMapping::readMapFile(path, headers);
    QVERIFY(fields.ok());
    QCOMPARE(fields.value(), (QStringList{u"ADI"_qs, u"CEP_TEL_1"_qs, u""_qs}));
    // Writing the mapping back drops the comment and gives the canonical upper-case field names.
    QCOMPARE(CsvMapping::mapFileText(headers, fields.value()), u"İsim=ADI\nTelefon=CEP_TEL_1\nBoş=\n"_qs);

    // KART_RESMI is refused as a mapping target; the message names the line.
    write("İsim=ADI\nTelefon=KART_RESMI\nBoş=\n");
    QVERIFY(CsvMapping::readMapFile(path, headers)
                .error()
                .message.endsWith(u"satır 2: KART_RESMI diye bir kart alanı yok."_qs));
    // Two columns mapped to one field are refused, as guess avoids doing.
    write("İsim=ADI\nTelefon=ADI\nBoş=\n");
    QVERIFY(
        CsvMapping::readMapFile(path, headers).error().message.endsWith(u"ADI alanına iki sütun eşleştirilmiş."_qs));
    // Every header in the file being read must have a line in the map file.
    write("İsim=ADI\n");
    QVERIFY(CsvMapping::readMapFile(path, headers)
                .error()
                .message.endsWith(u"\"Telefon\" sütunu eşleştirme dosyasında yok."_qs));
}

void TestCsv::recordsWithFaults()
{
    // Each row is given its fields and the line number it came from.
    const QList<CsvFile::Row> rows = {{{u"Ali"_qs, u"14.03.1970"_qs, u"F"_qs}, 2},
                                      {{u"Veli"_qs, u"31.02.1970"_qs, u"Şahıs"_qs}, 3},
                                      {{u"Can"_qs, u""_qs, u"X"_qs, u"fazla"_qs}, 4}};
    const QList<CardRecord> r = CsvMapping::records(rows, {u"ADI"_qs, u"DOGUM_TARIHI"_qs, u"FIRMA_SAHIS"_qs});
    QCOMPARE(r.size(), 3);
    // Dates are read as day.month.year.
    QCOMPARE(r.at(0).fields.value(u"DOGUM_TARIHI"_qs).toDate(), QDate(1970, 3, 14));
    // F is stored as given.
    QCOMPARE(r.at(0).text(u"FIRMA_SAHIS"_qs), u"F"_qs);
    QCOMPARE(r.at(0).faults, QStringList());
    // An impossible date is a fault, but the record is still returned with its other fields.
    QCOMPARE(r.at(1).faults, QStringList{u"DOGUM_TARIHI alanındaki \"31.02.1970\" tarih olarak okunamadı"_qs});
    // The word "Şahıs" is shortened to S.
    QCOMPARE(r.at(1).text(u"FIRMA_SAHIS"_qs), u"S"_qs);
    // Faults list the extra column first, then the bad field value.
    QCOMPARE(r.at(2).faults, (QStringList{u"4. sütun başlıkta yok (\"fazla\")"_qs,
                                          u"FIRMA_SAHIS alanı S ya da F olmalı, \"X\" var"_qs}));
    QCOMPARE(r.at(2).sourceLine, 4);
}

void TestCsv::pythonReadsWhatWeWrite_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("separator");
    // Six rows: both encodings with each of the three separators.
    for (bool utf8 : {true, false})
        for (const QString &sep : {u","_qs, u";"_qs, u"\t"_qs})
            QTest::addRow("%s, %s", utf8 ? "UTF-8" : "Windows-1254", qPrintable(CsvFile::separatorName(sep.at(0))))
                << utf8 << sep;
}

void TestCsv::pythonReadsWhatWeWrite()
{
    QFETCH(bool, utf8);
    QFETCH(QString, separator);
    CardRecord a;
    // The values hold a quote, both the other separators, CRLF and a tab, so each separator case
    // has a field that needs quoting.
    a.fields = {{u"ADI"_qs, u"İsmail"_qs},
                {u"SOYADI"_qs, u"O\"Neil; Işık, Çağ"_qs},
                {u"NOTLAR"_qs, u"iki\r\nsatır\tsekme"_qs},
                {u"DOGUM_TARIHI"_qs, QDate(1970, 3, 14)},
                {u"UNVANI"_qs, u" baştaki boşluk"_qs}};
    CardRecord b;
    b.fields = {{u"ADI"_qs, u"Şule"_qs}};
    const QStringList fields{u"ADI"_qs, u"SOYADI"_qs, u"UNVANI"_qs, u"DOGUM_TARIHI"_qs, u"NOTLAR"_qs};
    const Rows rows = CsvMapping::exportRows({a, b}, fields);
    const CsvFile::Format format{utf8 ? CsvFile::Encoding::Utf8 : CsvFile::Encoding::Windows1254, separator.at(0)};
    Result<QByteArray> bytes = CsvFile::encode(rows, format);
    QVERIFY(bytes.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kartlar.csv"_qs);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.value());
    }
    const test::ProgramRun reader =
        test::ProgramRun::of(u"/usr/bin/python3"_qs,
                             {test::sourceFolder() + u"/tests/headless/read_csv.py"_qs, path,
                              utf8 ? u"utf-8-sig"_qs : u"cp1254"_qs, separator == u"\t"_qs ? u"tab"_qs : separator},
                             60000);
    // The script prints the rows as JSON on standard output; a non-zero exit fails before that is
    // parsed.
    QCOMPARE(reader.code, 0);
    const QJsonArray read = QJsonDocument::fromJson(reader.out.toUtf8()).array();
    Rows back;
    for (const QJsonValue &row : read) {
        QStringList r;
        for (const QJsonValue &f : row.toArray())
            r << f.toString();
        back << r;
    }
    // The header row holds the Turkish captions, and the date is written as day.month.year. The
    // second record's missing fields come out empty, not dropped.
    QCOMPARE(back, (Rows{{u"Adı"_qs, u"Soyadı"_qs, u"Ünvanı"_qs, u"Doğum Tarihi"_qs, u"Notlar"_qs},
                         {u"İsmail"_qs, u"O\"Neil; Işık, Çağ"_qs, u" baştaki boşluk"_qs, u"14.03.1970"_qs,
                          u"iki\r\nsatır\tsekme"_qs},
                         {u"Şule"_qs, u""_qs, u""_qs, u""_qs, u""_qs}}));

    // And our own reader, from the bytes with what it detects, gives the same cards.
    const CsvFile::Format detected = CsvFile::detect(bytes.value());
    // Detection must recover the format that was written, or reading our own exports would need
    // manual settings.
    QCOMPARE(detected.encoding, format.encoding);
    QCOMPARE(detected.separator, format.separator);
    Result<QList<CsvFile::Row>> parsed =
        CsvFile::parse(CsvFile::decode(bytes.value(), detected.encoding), detected.separator);
    QVERIFY(parsed.ok());
    const QList<CardRecord> cards =
        CsvMapping::records(parsed.value().mid(1), CsvMapping::guess(parsed.value().first().fields));
    QCOMPARE(cards.size(), 2);
    // The importer gives a card with no FIRMA_SAHIS the value S, so the expected fields must
    // include it too.
    a.set(u"FIRMA_SAHIS"_qs, u"S"_qs);
    QCOMPARE(cards.at(0).fields, a.fields);
}

void TestCsv::windows1254RefusesWhatItCannotHold()
{
    // The first row encodes fine; the Cyrillic name in row 2 cannot be held by Windows-1254.
    Result<QByteArray> bytes = CsvFile::encode({{u"a"_qs, u"b"_qs}, {u"Иван"_qs, u"Ok"_qs}},
                                               {CsvFile::Encoding::Windows1254, QLatin1Char(',')});
    QVERIFY(!bytes);
    // Encoding fails as a whole, naming the first row and column it cannot write.
    QCOMPARE(bytes.error().message, u"Satır 2, sütun 1: \"Иван\" Windows-1254 ile yazılamaz."_qs);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
