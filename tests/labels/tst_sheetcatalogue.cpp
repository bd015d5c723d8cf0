// The ready-made label sheets: the catalogue shipped in the program folder, and sheets imported
// from template files in the other label designer's XML format, written here by the test.

#include "core/labels/GlabelsTemplates.h"
#include "core/labels/LabelGrid.h"
#include "core/labels/SheetCatalogue.h"
#include "core/labels/TemplateChecks.h"
#include "core/settings/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::labels;

namespace {

// Linear search that returns a pointer into the list, which is valid only while that list lives.
// The first match wins, and nullptr means no sheet has the code.
const CatalogueSheet *find(const QList<CatalogueSheet> &sheets, const QString &code)
{
    for (const CatalogueSheet &s : sheets)
        if (s.code == code)
            return &s;
    return nullptr;
}

// {page width, page height, columns, rows, label width, label height, left, top, gap x, gap y, right, bottom}
using Geometry = QList<qint64>;

// Flattens a sheet into the order of the Geometry comment above, so one QCOMPARE covers the whole
// layout and a mismatch prints every field. Lengths are in hundredths of a millimetre: an A4 width
// of 210 mm is 21000.
Geometry geometryOf(const CatalogueSheet &s)
{
    return {s.sheet.pageWidth,     s.sheet.pageHeight,  s.columns,           s.rows,
            s.sheet.labelWidth,    s.sheet.labelHeight, s.sheet.leftMargin,  s.sheet.topMargin,
            s.sheet.horizontalGap, s.sheet.verticalGap, s.sheet.rightMargin, s.sheet.bottomMargin};
}

// Each template exercises one import path: point and unitless lengths (T21), a bare equiv
// reference (T21-B), inches on US-Letter, a custom page size in cm, a round label, two layouts and
// a roll size. The unitless height "108" must come out as 38.1 mm, so a bare number is read as
// points: 108 / 72 × 25.4 = 38.1.
const QByteArray kTemplates = R"(<?xml version="1.0"?>
<Glabels-templates>
  <!-- 63.5 x 38.1 mm is 180 x 108 points -->
  <Template brand="Testmarka" part="T21" size="A4" description="Adres etiketi">
    <Meta category="label"/>
    <Label-rectangle id="0" width="180pt" height="108" round="5pt">
      <Markup-margin size="5pt"/>
      <Layout nx="3" ny="7" x0="7.21mm" y0="15.15mm" dx="66.04mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Testmarka" part="T21-B" equiv="T21"/>
  <Template brand="Testmarka" part="L30" size="US-Letter">
    <Label-rectangle id="0" width="2.625in" height="1in">
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Testmarka" part="KART" size="Other" width="10cm" height="5cm">
    <Label-rectangle id="0" width="90mm" height="40mm">
      <Layout nx="1" ny="1" x0="5mm" y0="5mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Testmarka" part="YUVARLAK" size="A4">
    <Label-round id="0" radius="20mm">
      <Layout nx="4" ny="6" x0="10mm" y0="10mm" dx="45mm" dy="45mm"/>
    </Label-round>
  </Template>
  <Template brand="Testmarka" part="IKI-DUZEN" size="A4">
    <Label-rectangle id="0" width="50mm" height="20mm">
      <Layout nx="2" ny="2" x0="0mm" y0="0mm" dx="60mm" dy="25mm"/>
      <Layout nx="1" ny="1" x0="150mm" y0="0mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Testmarka" part="ROLL" size="roll">
    <Label-rectangle id="0" width="50mm" height="20mm"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

} // namespace

class TestSheetCatalogue : public QObject {
    Q_OBJECT

private slots:
    void shippedSheetsFitAndHoldTheirLabels();
    void shippedSheetsInclude_data();
    void shippedSheetsInclude();
    void refusedCatalogueLines_data();
    void refusedCatalogueLines();
    void templateFileImports();
    void malformedTemplateFileImportsNothing_data();
    void malformedTemplateFileImportsNothing();
    void templateFilesOfTheStandardFolders();

private:
    QList<CatalogueSheet> shipped();
};

// Sets ProgramFolder from LORVAN_TEST_PROGRAM_DIR only for this one read. A failed read logs its
// message and returns an empty list, so callers then fail on a size check or a missing sheet
// instead of crashing.
QList<CatalogueSheet> TestSheetCatalogue::shipped()
{
    settings::ProgramFolder::setPath(qEnvironmentVariable("LORVAN_TEST_PROGRAM_DIR"));
    auto read = SheetCatalogue::readFile(SheetCatalogue::shippedPath());
    // Cleared before the result is inspected, so the error path also leaves the folder unset.
    settings::ProgramFolder::setPath(QString());
    if (!read) {
        qWarning("%s", qPrintable(read.error().message));
        return {};
    }
    return *read;
}

void TestSheetCatalogue::shippedSheetsFitAndHoldTheirLabels()
{
    const QList<CatalogueSheet> sheets = shipped();
    // The shipped catalogue must hold at least 40 sheets, and, checked after the loop, at least 10
    // on Letter paper.
    QVERIFY(sheets.size() >= 40);
    int letter = 0;
    for (const CatalogueSheet &s : sheets) {
        const QString what = s.title();
        // A shipped sheet may not carry an unsupported reason; every one of them must be
        // printable.
        QVERIFY2(s.unsupported.isEmpty(), qPrintable(what));
        const LabelTemplate t = s.toTemplate();
        // Both checks run on the template derived from the sheet, and a failure names the sheet by
        // its title.
        QVERIFY2(TemplateChecks::firstPage(t).ok(), qPrintable(what));
        QVERIFY2(TemplateChecks::printable(t).ok(), qPrintable(what));
        // The label grid puts exactly the sheet's labels on it, the last row included.
        QVERIFY2(LabelGrid(t).rowsPerPage() == s.rows, qPrintable(what));
        // These margins are derived from the layout (see the T21 numbers below), so a negative one
        // means the labels and gaps run past the page.
        QVERIFY2(s.sheet.rightMargin >= 0 && s.sheet.bottomMargin >= 0, qPrintable(what));
        letter += s.paper == QLatin1String("Letter") ? 1 : 0;
    }
    QVERIFY(letter >= 10);
}

void TestSheetCatalogue::shippedSheetsInclude_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    // Titles follow one pattern: maker and code, label count, size in millimetres with a decimal
    // comma, the paper in brackets, then the description.
    QTest::newRow("21 x 63.5 x 38.1") << "L7160"
                                      << "Avery L7160 - 21 etiket, 63,5 x 38,1 mm (A4), Adres etiketi";
    QTest::newRow("24 x 70 x 37") << "3474"
                                  << "Avery Zweckform 3474 - 24 etiket, 70 x 37 mm (A4), Çok amaçlı etiket";
    QTest::newRow("14 x 99.1 x 38.1") << "L7163"
                                      << "Avery L7163 - 14 etiket, 99,1 x 38,1 mm (A4), Adres etiketi";
    QTest::newRow("8 x 99.1 x 67.7") << "L7165"
                                     << "Avery L7165 - 8 etiket, 99,1 x 67,7 mm (A4), Koli etiketi";
    QTest::newRow("65 x 38.1 x 21.2") << "L7651"
                                      << "Avery L7651 - 65 etiket, 38,1 x 21,2 mm (A4), Mini etiket";
    QTest::newRow("16 x 99.1 x 34") << "4678"
                                    << "Herma 4678 - 16 etiket, 99,1 x 34 mm (A4), Adres etiketi";
    // Inch sizes appear in millimetres: 2 5/8 in = 66.675 mm, shown as "66,68", and 1 in = 25.4
    // mm.
    QTest::newRow("Letter 30 x 2 5/8 x 1 in") << "5160"
                                              << "Avery 5160 - 30 etiket, 66,68 x 25,4 mm (Letter), Adres etiketi";
}

void TestSheetCatalogue::shippedSheetsInclude()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    // The shipped file is read again for each row.
    const QList<CatalogueSheet> sheets = shipped();
    const CatalogueSheet *sheet = find(sheets, code);
    QVERIFY(sheet);
    QCOMPARE(sheet->title(), title);
}

void TestSheetCatalogue::refusedCatalogueLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    // A line needs 14 semicolon-separated fields; this one has 13, and the message gives both
    // counts.
    QTest::newRow("a field missing") << QByteArray("M ; 1 ; A4 ; 210 ; 297 ; 3 ; 7 ; 63.5 ; 38.1 ; 7 ; 15 ; 2.54 ; 0")
                                     << "14 alan olmalı, 13 var.";
    // Lengths must use a dot; "63,5" is refused even though titles print commas.
    QTest::newRow("not a length") << QByteArray("M ; 1 ; A4 ; 210 ; 297 ; 3 ; 7 ; 63,5 ; 38.1 ; 7 ; 15 ; 2.54 ; 0 ; x")
                                  << "\"63,5\" bir uzunluk değil.";
    // Zero columns falls outside the 1 to 1000 range that the message names.
    QTest::newRow("no columns") << QByteArray("M ; 1 ; A4 ; 210 ; 297 ; 0 ; 7 ; 63.5 ; 38.1 ; 7 ; 15 ; 2.54 ; 0 ; x")
                                << "kolon ve satır sayısı 1 ile 1000 arasında olmalı.";
    // Three 70 mm labels already fill the 210 mm width before the 7 mm margin and the two 2.54 mm
    // gaps are added, 222.08 mm in all.
    QTest::newRow("labels wider than the page")
        << QByteArray("M ; 1 ; A4 ; 210 ; 297 ; 3 ; 7 ; 70 ; 38.1 ; 7 ; 15 ; 2.54 ; 0 ; x")
        << "etiketler sayfaya sığmıyor.";
}

void TestSheetCatalogue::refusedCatalogueLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    auto parsed =
        SheetCatalogue::parse("# başlık\n\nM ; 2 ; A4 ; 210 ; 297 ; 1 ; 1 ; 100 ; 100 ; 0 ; 0 ; 0 ; 0 ; x\n" + line,
                              QStringLiteral("deneme.txt"));
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.error().message,
             QStringLiteral("Etiket sayfaları dosyası okunamadı (deneme.txt, satır 4): ") + reason);
}

void TestSheetCatalogue::templateFileImports()
{
    auto parsed = GlabelsTemplates::parse(kTemplates, QStringLiteral("deneme-templates.xml"));
    QVERIFY2(parsed.ok(), qPrintable(parsed.error().message));
    const QList<CatalogueSheet> &sheets = *parsed;
    // All seven templates are listed, the three unprintable ones included.
    QCOMPARE(sheets.size(), 7);

    // In hundredths: 180pt = 63.5 mm → 6350, and the gap is dx minus width, 6604 − 6350 = 254.
    // Since dy equals the height, the vertical gap is 0. Right margin = 21000 − 721 − 3×6350 −
    // 2×254 = 721, and bottom margin = 29700 − 1515 − 7×3810 = 1515.
    const Geometry sheet21{21000, 29700, 3, 7, 6350, 3810, 721, 1515, 254, 0, 721, 1515};
    // T21-B defines only equiv="T21" and must inherit the layout, maker, paper and description
    // from it.
    for (const char *code : {"T21", "T21-B"}) {
        const CatalogueSheet *s = find(sheets, QLatin1String(code));
        QVERIFY(s);
        QCOMPARE(geometryOf(*s), sheet21);
        QCOMPARE(s->maker, QStringLiteral("Testmarka"));
        QCOMPARE(s->paper, QStringLiteral("A4"));
        QCOMPARE(s->description, QStringLiteral("Adres etiketi"));
        QVERIFY(s->unsupported.isEmpty());
        QVERIFY(TemplateChecks::firstPage(s->toTemplate()).ok());
        // 3 columns × 7 rows = 21.
        QCOMPARE(LabelGrid(s->toTemplate()).labelsPerPage(), qint64(21));
    }
    const CatalogueSheet *letter = find(sheets, QStringLiteral("L30"));
    QVERIFY(letter);
    // Each inch value is rounded on its own: 66.675 mm → 6668 and 4.7625 mm → 476. The gap is the
    // rounded dx minus the rounded width, 6985 − 6668 = 317. Right margin = 21590 − 476 − 3×6668 −
    // 2×317 = 476. The paper "US-Letter" is listed as "Letter".
    QCOMPARE(geometryOf(*letter), (Geometry{21590, 27940, 3, 10, 6668, 2540, 476, 1270, 317, 0, 476, 1270}));
    QCOMPARE(letter->paper, QStringLiteral("Letter"));
    const CatalogueSheet *card = find(sheets, QStringLiteral("KART"));
    QVERIFY(card);
    // A size="Other" page takes its own width and height, 10 cm × 5 cm → 10000 × 5000, and the
    // paper is named by its size in millimetres. With a single label and no dx or dy, both gaps
    // are 0.
    QCOMPARE(geometryOf(*card), (Geometry{10000, 5000, 1, 1, 9000, 4000, 500, 500, 0, 0, 500, 500}));
    QCOMPARE(card->paper, QStringLiteral("100 x 50 mm"));

    // Listed, but not to be printed.
    QCOMPARE(find(sheets, QStringLiteral("YUVARLAK"))->unsupported, QStringLiteral("dikdörtgen olmayan etiket"));
    // Each unsupported sheet keeps its reason, and the roll reason quotes the size value as it
    // appears in the file.
    QCOMPARE(find(sheets, QStringLiteral("IKI-DUZEN"))->unsupported,
             QStringLiteral("sayfada birden çok etiket düzeni"));
    QCOMPARE(find(sheets, QStringLiteral("ROLL"))->unsupported, QStringLiteral("kağıt boyu bilinmiyor (roll)"));
    // The title ends with the reason in brackets.
    QVERIFY(find(sheets, QStringLiteral("YUVARLAK"))
                ->title()
                .endsWith(QStringLiteral("[basılamaz: dikdörtgen olmayan etiket]")));
}

void TestSheetCatalogue::malformedTemplateFileImportsNothing_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("problem");
    // Only the line prefix is checked for an unclosed file, so the rest of the message may vary.
    QTest::newRow("not closed") << QByteArray("<Glabels-templates>\n<Template brand=\"A\" part=\"1\" size=\"A4\">")
                                << "satır 2: ";
    // A well-formed file with another root element is refused, and the message names that root.
    QTest::newRow("another kind of file")
        << QByteArray("<html><body/></html>") << "satır 1: gLabels şablon dosyası değil (kök öğe \"html\").";
    // A length that is not a number is refused, and the message quotes the attribute and its
    // value.
    QTest::newRow("a width that is no length")
        << QByteArray("<Glabels-templates>\n<Template brand=\"A\" part=\"1\" size=\"A4\">\n"
                      "<Label-rectangle width=\"geniş\" height=\"10mm\"/></Template></Glabels-templates>")
        << "satır 3: \"width\" değeri bir uzunluk değil: \"geniş\"";
    // A template needs both brand and part.
    QTest::newRow("no maker or part") << QByteArray("<Glabels-templates>\n<Template size=\"A4\"/></Glabels-templates>")
                                      << "satır 2: şablonun \"brand\" ve \"part\" değerleri yok.";
    QTest::newRow("a template without a label")
        << QByteArray("<Glabels-templates>\n<Template brand=\"A\" part=\"1\" size=\"A4\"/>\n</Glabels-templates>")
        << "satır 2: \"1\" şablonunda etiket tanımı yok.";
    QTest::newRow("no labels in a row") << QByteArray(
        "<Glabels-templates><Template brand=\"A\" part=\"1\" size=\"A4\">\n<Label-rectangle width=\"1mm\" "
        "height=\"1mm\"><Layout nx=\"0\" ny=\"1\" x0=\"0\" y0=\"0\"/></Label-rectangle></Template>"
        "</Glabels-templates>") << "satır 2: \"nx\" ve \"ny\" 1 ile 1000 arasında olmalı.";
    // Empty input is refused too. Its empty problem leaves only the common prefix to match.
    QTest::newRow("empty") << QByteArray() << "";
}

void TestSheetCatalogue::malformedTemplateFileImportsNothing()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, problem);
    auto parsed = GlabelsTemplates::parse(xml, QStringLiteral("bozuk.xml"));
    QVERIFY(!parsed.ok());
    const QString message = parsed.error().message;
    // Every problem fails the whole parse, so none of the file's templates is returned, and the
    // message begins with the file name.
    QVERIFY2(message.startsWith(QStringLiteral("gLabels şablon dosyası okunamadı (bozuk.xml): ") + problem),
             qPrintable(message));
}

void TestSheetCatalogue::templateFilesOfTheStandardFolders()
{
    // HOME points at an empty temporary folder, so the user's .glabels folder holds only the two
    // files written here.
    QTemporaryDir home;
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".glabels"))));
    QFile good(home.filePath(QStringLiteral(".glabels/benim.template")));
    QVERIFY(good.open(QIODevice::WriteOnly) && good.write(kTemplates) > 0);
    good.close();
    QFile bad(home.filePath(QStringLiteral(".glabels/bozuk.template")));
    // Holds only an unclosed root element.
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("<Glabels-templates>") > 0);
    bad.close();
    QStringList problems;
    // Problems are collected per file instead of ending the read: the bad file adds a message, and
    // the good file's sheets are still returned.
    const QList<CatalogueSheet> sheets = GlabelsTemplates::readStandardFolders(&problems);
    // Restored before the checks below, so a failing check there leaves HOME as it was.
    qputenv("HOME", previous);
    QVERIFY(find(sheets, QStringLiteral("T21")));
    // Exactly one problem, so the good file added none.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("bozuk.template")), qPrintable(problems.first()));
}

QTEST_GUILESS_MAIN(TestSheetCatalogue)
#include "tst_sheetcatalogue.moc"
