// Running layouts over rows and printing them to PDF; the PDF is read back with poppler.
#include "core/report/MemoryDataSource.h"
#include "core/report/PdfExport.h"
#include "core/report/PictureObject.h"
#include "core/report/Report.h"
#include "core/report/ReportRunner.h"
#include "core/report/TextObject.h"
#include "core/report/Units.h"
#include "support/PopplerPdf.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace lorvan::report;
using lorvan::test::PopplerPdf;

namespace {

// Converts the gap from layout units to mm, the unit poppler's word boxes are compared in;
// expected positions add it at a box's left or top edge and subtract it at the right or bottom.
constexpr double kGapXMm = 2.0 / kUnitsPerMm; // the text box's inner gap
constexpr double kGapYMm = 1.0 / kUnitsPerMm;
constexpr double kTolerance = 0.6; // mm; glyph boxes as poppler measures them

// Builds a geometry in layout units from millimetres, so the tests give positions as they would be
// measured on paper.
QRectF mm(double left, double top, double width, double height)
{
    return QRectF(mmToUnits(left), mmToUnits(top), mmToUnits(width), mmToUnits(height));
}

// A band of the given type and height in mm; the empty default dataset leaves the band without
// rows of its own.
ReportBand band(ReportBand::Type type, const QString &name, double heightMm, const QString &dataset = {})
{
    ReportBand b(type, name);
    b.setHeight(mmToUnits(heightMm));
    b.setDataset(dataset);
    return b;
}

// Adds a text box given in mm and sets its alignment; the band's addText supplies the font and
// other defaults.
TextObject *addText(ReportBand &b, const QRectF &geometryMm, const QString &text,
                    TextObject::HAlign h = TextObject::HAlign::Left, TextObject::VAlign v = TextObject::VAlign::Top)
{
    TextObject *box = b.addText(mm(geometryMm.x(), geometryMm.y(), geometryMm.width(), geometryMm.height()), text);
    box->setHAlign(h);
    box->setVAlign(v);
    return box;
}

// The card columns in a fixed order; rows may hold fewer values than there are columns, as several
// tests give only a name.
MemoryDataSource people(const QList<QVariantList> &rows)
{
    return MemoryDataSource(
        {QStringLiteral("ADI_SOYADI"), QStringLiteral("GRUP"), QStringLiteral("UNVANI"), QStringLiteral("IS_TEL_1")},
        rows);
}

// Orders words top to bottom and then left to right, as a reader would, since the order poppler
// gives need not follow the page.
QStringList textsInReadingOrder(const PopplerPdf &pdf, int page)
{
    QList<PopplerPdf::Word> words = pdf.words(page);
    std::stable_sort(words.begin(), words.end(), [](const auto &a, const auto &b) {
        // Words whose tops differ by no more than 0.5 mm count as one line, so glyph boxes of
        // different heights on one baseline are not split apart.
        if (std::abs(a.box.top() - b.box.top()) > 0.5)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const auto &word : words)
        texts << word.text;
    return texts;
}

} // namespace

// Builds layouts in code, runs them over in-memory rows and checks the printed PDF through
// poppler's words, page sizes and rendered pixels.
class ReportRenderTest : public QObject {
    Q_OBJECT

private slots:
    void textSitsWhereItIsAligned_data();
    void textSitsWhereItIsAligned();
    void paperAndMargins_data();
    void paperAndMargins();
    void pageNumbersCountAllPages();
    void titleBandPrintsCurrentRow();
    void groupsOpenAndClose();
    void groupConditionSetByScript_data();
    void groupConditionSetByScript();
    void labelsFillColumnsAndSkipPositions_data();
    void labelsFillColumnsAndSkipPositions();
    void scriptShowsAndHidesObjects();
    void variablesAreAskedOncePerRun();
    void pictureKeepsProportionInFrame();
    void wordWrapUsesSeveralLines();
    void runErrorsAreReported_data();
    void runErrorsAreReported();
    void unwritablePdfIsReported();
    void preparedReportSavesAndOpens();
    void runStopsWhenAsked();
    void overlongTextIsCutAtItsBox();

private:
    // Runs the layout and reads the PDF back; fails the test when either step fails.
    std::optional<PopplerPdf> print(const ReportRunner &runner);

    // One temporary folder holds every PDF the tests write and is removed with the test object.
    QTemporaryDir m_dir;
    // Counts the PDFs written so far; each print gets its own file name from it.
    int m_files = 0;
};

// The runner's result is written with PdfExport and then opened with poppler; on any failure a
// warning carries that step's message and an empty optional goes back, which the caller's QVERIFY
// turns into a failed test.
std::optional<PopplerPdf> ReportRenderTest::print(const ReportRunner &runner)
{
    auto prepared = runner.run();
    if (!prepared.ok()) {
        qWarning() << prepared.error().message;
        return std::nullopt;
    }
    // The first print writes rapor1.pdf, the next rapor2.pdf, so the two prints in one test keep
    // separate files.
    const QString path = m_dir.filePath(QStringLiteral("rapor%1.pdf").arg(++m_files));
    const auto written = PdfExport::write(prepared.value(), path);
    if (!written.ok()) {
        qWarning() << written.error().message;
        return std::nullopt;
    }
    PopplerPdf pdf(path);
    if (!pdf.isValid()) {
        qWarning() << pdf.error();
        return std::nullopt;
    }
    return pdf;
}

// Each row places one word in a box and gives where its aligned edge must land on the page, in mm.
void ReportRenderTest::textSitsWhereItIsAligned_data()
{
    QTest::addColumn<QRectF>("box"); // mm within a title band on A4 with 10 mm margins
    QTest::addColumn<int>("hAlign");
    QTest::addColumn<int>("vAlign");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x"); // left edge, right edge or centre of the word, by alignment
    QTest::addColumn<double>("y"); // top, bottom or middle

    using H = TextObject::HAlign;
    using V = TextObject::VAlign;
    // The title band starts at the 10 mm margins, so the box at 26, 9 puts the word's left at 36
    // mm and its top at 19 mm, plus the inner gap.
    QTest::newRow("left top") << QRectF(26, 9, 69, 5) << int(H::Left) << int(V::Top) << QStringLiteral("Gürkan")
                              << 36 + kGapXMm << 19 + kGapYMm;
    // The box ends at 165 + 25 = 190 mm in the band, 200 mm on the page, and right-aligned text
    // stops the gap short of it.
    QTest::newRow("right") << QRectF(165, 3, 25, 5) << int(H::Right) << int(V::Top) << QStringLiteral("13.12.2026")
                           << 200 - kGapXMm << 13 + kGapYMm;
    // Centred over the full 190 mm width, the word's centre falls at 10 + 95 = 105 mm.
    QTest::newRow("centred across the width")
        << QRectF(0, 1, 190, 7) << int(H::Center) << int(V::Top) << QStringLiteral("BİLGİ") << 105.0 << 11 + kGapYMm;
    // The 20 mm tall box runs from 50 to 70 mm on the page, so a vertically centred word's middle
    // sits at 60 mm, with no gap added.
    QTest::newRow("middle") << QRectF(20, 40, 50, 20) << int(H::Left) << int(V::Center) << QStringLiteral("Orta")
                            << 30 + kGapXMm << 60.0;
    // Right and bottom alignment put the word's right edge at 80 mm and its bottom at 70 mm, each
    // less the gap.
    QTest::newRow("bottom") << QRectF(20, 40, 50, 20) << int(H::Right) << int(V::Bottom) << QStringLiteral("Alt")
                            << 80 - kGapXMm << 70 - kGapYMm;
}

// Prints a single word and measures the edge its alignment pins against the expected place, within
// the poppler tolerance.
void ReportRenderTest::textSitsWhereItIsAligned()
{
    QFETCH(QRectF, box);
    // The alignments travel through the data table as ints, so no metatype needs registering for
    // the enums.
    QFETCH(int, hAlign);
    QFETCH(int, vAlign);
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);

    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &title = page.addBand(band(ReportBand::Type::ReportTitle, QStringLiteral("ReportTitle1"), 100));
    addText(title, box, text, TextObject::HAlign(hAlign), TextObject::VAlign(vAlign));
    const auto pdf = print(ReportRunner(report));
    QVERIFY(pdf);
    const auto found = pdf->find(0, text);
    // The word must be found exactly once, neither split into pieces nor printed twice.
    QCOMPARE(found.size(), 1);
    const QRectF word = found.first().box;
    // Left alignment is checked at the word's left edge, right at its right edge and centre at its
    // middle; the vertical check picks top, bottom or middle the same way.
    const double wordX = hAlign == int(TextObject::HAlign::Left)    ? word.left()
                         : hAlign == int(TextObject::HAlign::Right) ? word.right()
                                                                    : word.center().x();
    const double wordY = vAlign == int(TextObject::VAlign::Top)      ? word.top()
                         : vAlign == int(TextObject::VAlign::Bottom) ? word.bottom()
                                                                     : word.center().y();
    QVERIFY2(std::abs(wordX - x) < kTolerance, qPrintable(QStringLiteral("x %1, expected %2").arg(wordX).arg(x)));
    QVERIFY2(std::abs(wordY - y) < kTolerance, qPrintable(QStringLiteral("y %1, expected %2").arg(wordY).arg(y)));
}

// Paper as given to the page, whether it is landscape, the margins and the page size the PDF must
// show.
void ReportRenderTest::paperAndMargins_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QSizeF>("printed");

    QTest::newRow("A4") << QSizeF(210, 297) << false << QMarginsF(10, 10, 10, 10) << QSizeF(210, 297);
    // The same A4 sizes with landscape set print 297 wide and 210 tall; left and top margins
    // differ, so a swap between them would move the word.
    QTest::newRow("A4 landscape") << QSizeF(210, 297) << true << QMarginsF(15, 5, 10, 10) << QSizeF(297, 210);
    QTest::newRow("custom label sheet") << QSizeF(100, 150) << false << QMarginsF(7.5, 12, 3, 4) << QSizeF(100, 150);
    QTest::newRow("wide custom paper") << QSizeF(250, 80) << false << QMarginsF(0, 0, 0, 0) << QSizeF(250, 80);
}

// Sets paper and margins after the bands exist, as the program does, and checks the page size and
// where the corner word lands.
void ReportRenderTest::paperAndMargins()
{
    QFETCH(QSizeF, paper);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, margins);
    QFETCH(QSizeF, printed);

    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &title = page.addBand(band(ReportBand::Type::ReportTitle, QStringLiteral("ReportTitle1"), 20));
    addText(title, QRectF(0, 0, 30, 6), QStringLiteral("Köşe"));
    // The program's order: find the page, set paper, then margins.
    ReportPage *found = report.findPage(QStringLiteral("Page1"));
    found->setPaperSize(paper.width(), paper.height());
    found->setOrientation(landscape ? ReportPage::Orientation::Landscape : ReportPage::Orientation::Portrait);
    found->setTopMargin(margins.top());
    found->setLeftMargin(margins.left());
    found->setRightMargin(margins.right());
    found->setBottomMargin(margins.bottom());

    const auto pdf = print(ReportRunner(report));
    QVERIFY(pdf);
    QCOMPARE(pdf->pageCount(), 1);
    // 0.2 mm allows for rounding when the size is kept in PDF points.
    QVERIFY(std::abs(pdf->pageSizeMm(0).width() - printed.width()) < 0.2);
    QVERIFY(std::abs(pdf->pageSizeMm(0).height() - printed.height()) < 0.2);
    const auto word = pdf->find(0, QStringLiteral("Köşe"));
    QCOMPARE(word.size(), 1);
    // The word's box is at 0, 0 in the band, so it starts at the left and top margins plus the
    // inner gap.
    QVERIFY(std::abs(word.first().box.left() - (margins.left() + kGapXMm)) < kTolerance);
    QVERIFY(std::abs(word.first().box.top() - (margins.top() + kGapYMm)) < kTolerance);
}

// A multi-page run whose header shows the page number and total, a total known only once every
// page is made, and whose footer repeats the number.
void ReportRenderTest::pageNumbersCountAllPages()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &header = page.addBand(band(ReportBand::Type::PageHeader, QStringLiteral("PageHeader1"), 13));
    // The tag's letter case does not matter: "[DAtE]" prints the print time's date.
    addText(header, QRectF(0, 0, 25, 5), QStringLiteral("[DAtE]"));
    addText(header, QRectF(165, 0, 25, 5), QStringLiteral("[Page#] / [TotalPages#]"), TextObject::HAlign::Right);
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 6, "Kartlar"));
    addText(data, QRectF(0, 0, 60, 5), QStringLiteral("[ADI_SOYADI]"));
    // The phone column is read through a name qualified by the dataset, while the box before it
    // uses the bare field name.
    addText(data, QRectF(60, 0, 60, 5), QStringLiteral("[Kartlar.\"IS_TEL_1\"]"));
    ReportBand &footer = page.addBand(band(ReportBand::Type::PageFooter, QStringLiteral("PageFooter1"), 6));
    addText(footer, QRectF(0, 0, 190, 5), QStringLiteral("Sayfa [Page#]"));

    // 277 mm less header and footer leaves 258 mm: 43 lines of 6 mm per page, so 120 lines take 3 pages.
    QList<QVariantList> rows;
    for (int i = 1; i <= 120; ++i)
        rows.append({QStringLiteral("Kişi%1").arg(i, 3, 10, QLatin1Char('0')), QString(), QString(),
                     QStringLiteral("T%1").arg(i)});
    MemoryDataSource source = people(rows);
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    // A fixed print time makes the printed date known in advance: 13.12.2026.
    runner.setPrintTime(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    runner.setMemoryLimit(1); // every page goes through the temporary file
    const auto pdf = print(runner);
    QVERIFY(pdf);
    QCOMPARE(pdf->pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        // The header sits at the 10 mm top margin; date and "p / 3" share the line, so lineAt
        // gives both.
        QCOMPARE(pdf->lineAt(p, 10 + kGapYMm), QStringLiteral("13.12.2026 %1 / 3").arg(p + 1));
        // The 6 mm footer ends at the bottom margin, so it starts at 297 − 10 − 6 = 281 mm.
        QCOMPARE(pdf->lineAt(p, 297 - 10 - 6 + kGapYMm), QStringLiteral("Sayfa %1").arg(p + 1));
    }
    // Rows begin under the 13 mm header at 23 mm; page 1 held rows 1 to 43, so page 2 starts with
    // row 44.
    QCOMPARE(pdf->lineAt(1, 23 + kGapYMm), QStringLiteral("Kişi044 T44"));
    // The 43rd line of page 2, at 23 + 42 × 6 = 275 mm, holds row 86.
    QCOMPARE(pdf->lineAt(1, 23 + 42 * 6 + kGapYMm), QStringLiteral("Kişi086 T86"));
    // Page 3 holds rows 87 to 120, the last on its 34th line at 23 + 33 × 6 = 221 mm.
    QCOMPARE(pdf->lineAt(2, 23 + 33 * 6 + kGapYMm), QStringLiteral("Kişi120 T120"));
    QCOMPARE(pdf->find(2, QStringLiteral("Kişi120")).size(), 1);
    QCOMPARE(pdf->words(2).size(), 1 + 3 + 2 + 34 * 2); // date, "3 / 3", "Sayfa 3", 34 lines
}

// A title band on a page with a dataset prints once, with the row the data source is on.
void ReportRenderTest::titleBandPrintsCurrentRow()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    page.setDataset(QStringLiteral("Kartlar"));
    ReportBand &title = page.addBand(band(ReportBand::Type::ReportTitle, QStringLiteral("ReportTitle1"), 215));
    // The label ends at 25 mm and the name begins at 26 mm, so both read as one line at 19 mm.
    addText(title, QRectF(0, 9, 25, 5), QStringLiteral("Adı Soyadı :"), TextObject::HAlign::Right)->setBold(true);
    addText(title, QRectF(26, 9, 69, 5), QStringLiteral("[ADI_SOYADI]"));

    MemoryDataSource source = people({{QStringLiteral("Ayşe"), {}, {}, {}},
                                      {QStringLiteral("Şükrü"), {}, {}, {}},
                                      {QStringLiteral("Ömer"), {}, {}, {}}});
    source.setCurrentRow(1); // the card selected in the main list
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    const auto pdf = print(runner);
    QVERIFY(pdf);
    QCOMPARE(pdf->pageCount(), 1);
    QCOMPARE(pdf->lineAt(0, 19 + kGapYMm), QStringLiteral("Adı Soyadı : Şükrü"));
    // The run leaves the data source on the row it was given.
    QCOMPARE(source.currentRow(), 1);
}

// Groups open when the condition's value changes and close with a footer printed with the group's
// last row; the summary reads the data band's line count.
void ReportRenderTest::groupsOpenAndClose()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &header = page.addBand(band(ReportBand::Type::GroupHeader, QStringLiteral("GroupHeader1"), 6));
    header.setCondition(QStringLiteral("[GrupKart.\"GRUP\"]"));
    // An empty string and a null both count as false, so the rows without a group print
    // "Grupsuzlar".
    addText(header, QRectF(0, 0, 67, 5), QStringLiteral("[row.GRUP ? row.GRUP : \"Grupsuzlar\"]"))->setBold(true);
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 6, "GrupKart"));
    addText(data, QRectF(5, 0, 60, 5), QStringLiteral("[ADI_SOYADI]"));
    ReportBand &footer = page.addBand(band(ReportBand::Type::GroupFooter, QStringLiteral("GroupFooter1"), 6));
    addText(footer, QRectF(0, 0, 60, 5), QStringLiteral("Son: [ADI_SOYADI]"));
    ReportBand &summary = page.addBand(band(ReportBand::Type::ReportSummary, QStringLiteral("ReportSummary1"), 6));
    // The data band's line after the last row is the row count, 5 here.
    addText(summary, QRectF(0, 0, 60, 5), QStringLiteral("Toplam: [report.band(\"MasterData1\").line]"));

    // The first two rows, one empty and one null in the group column, fall into one group, as the
    // expected output shows a single header for both.
    MemoryDataSource source = people({{QString(), QStringLiteral("Ali")},
                                      {QVariant(), QStringLiteral("Veli")},
                                      {QStringLiteral("Ağ"), QStringLiteral("Can")},
                                      {QStringLiteral("Ağ"), QStringLiteral("Cem")},
                                      {QStringLiteral("Bayi"), QStringLiteral("Ece")}});
    // people() puts the name first; this layout reads the group from the second column.
    source.setFields({QStringLiteral("GRUP"), QStringLiteral("ADI_SOYADI")});
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("GrupKart"), &source);
    const auto pdf = print(runner);
    QVERIFY(pdf);
    // Read top to bottom: each group's header, its names, then "Son:" with the last name of that
    // group, and the total at the end.
    const QStringList expected =
        QStringLiteral("Grupsuzlar Ali Veli Son: Veli Ağ Can Cem Son: Cem Bayi Ece Son: Ece Toplam: 5")
            .split(QLatin1Char(' '));
    QCOMPARE(textsInReadingOrder(*pdf, 0), expected);
}

void ReportRenderTest::groupConditionSetByScript_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QStringList>("expected");

    // Rows are handed over in the order the program chose; each new first letter opens a group.
    QTest::newRow("by name") << QStringLiteral("A") << QStringList{"A", "Ahmet", "Ayşe", "B", "Burak", "Ç", "Çiğdem"};
    // Titles Müdür, Mimar, Doktor and Memur give M, M, D, M: the last M opens a group of its own,
    // since only a change from the previous row counts.
    QTest::newRow("by title") << QStringLiteral("U") << QStringList{"M", "Ahmet", "Ayşe", "D", "Burak", "M", "Çiğdem"};
}

// The page's start handler picks the group field from a report variable and writes the header's
// condition before the first row prints.
void ReportRenderTest::groupConditionSetByScript()
{
    QFETCH(QString, tip);
    QFETCH(QStringList, expected);

    Report report;
    // TIP is declared, so the runner asks the provider for it.
    report.setVariables({QStringLiteral("TIP")});
    report.setScript(QStringLiteral(R"js(
var field = "ADI_SOYADI";
function PageStart() {
    if (report.variable("TIP") == "U")
        field = "UNVANI";
    report.band("GroupHeader1").condition = "String(row." + field + ").charAt(0)";
}
)js"));
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    page.setOnStart(QStringLiteral("PageStart"));
    ReportBand &header = page.addBand(band(ReportBand::Type::GroupHeader, QStringLiteral("GroupHeader1"), 6));
    // The header text reads the script's global field, so expressions see the script's variables.
    addText(header, QRectF(0, 0, 190, 6), QStringLiteral("[String(row[field]).charAt(0)]"));
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 11, "Kartlar"));
    addText(data, QRectF(0, 1, 53, 4), QStringLiteral("[ADI_SOYADI]"));

    MemoryDataSource source = people({{QStringLiteral("Ahmet"), {}, QStringLiteral("Müdür")},
                                      {QStringLiteral("Ayşe"), {}, QStringLiteral("Mimar")},
                                      {QStringLiteral("Burak"), {}, QStringLiteral("Doktor")},
                                      {QStringLiteral("Çiğdem"), {}, QStringLiteral("Memur")}});
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    runner.setVariableProvider(
        [&](const QString &name) { return name == QLatin1String("TIP") ? QVariant(tip) : QVariant(); });
    const auto pdf = print(runner);
    QVERIFY(pdf);
    QCOMPARE(textsInReadingOrder(*pdf, 0), expected);
}

void ReportRenderTest::labelsFillColumnsAndSkipPositions_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("startPosition");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("positions"); // where card 1, 2, ... lands, counted over sheets of 18 from 1

    // BOS is 3, so positions 1 to 3 stay blank and cards 1 to 5 fill 4 to 8.
    QTest::newRow("five cards from position 4") << 5 << 4 << 1 << QList<int>{4, 5, 6, 7, 8};
    QList<int> all;
    for (int i = 1; i <= 20; ++i)
        all << i;
    // 18 labels fill the first sheet and cards 19 and 20 start the second.
    QTest::newRow("twenty cards fill a sheet and two labels") << 20 << 1 << 2 << all;
    QTest::newRow("one card at position 1") << 1 << 1 << 1 << QList<int>{1};
    // The test expects no label for a single card after one blank position; only the blank, its
    // objects hidden, is printed, so no "Sayın" appears either.
    QTest::newRow("one card after a skipped position is not printed") << 1 << 2 << 1 << QList<int>{};
    // 17 blanks leave position 18, the last of sheet one, for card 1; cards 2 and 3 open sheet
    // two.
    QTest::newRow("skipping across a page") << 3 << 18 << 2 << QList<int>{18, 19, 20};
}

// Loads the label layout, sets the grid as the program would, and checks which cards print at
// which position.
void ReportRenderTest::labelsFillColumnsAndSkipPositions()
{
    QFETCH(int, cards);
    QFETCH(int, startPosition);
    QFETCH(int, pages);
    QFETCH(QList<int>, positions);

    // The label layout as a file would hold it: page, data band, variable and the skipping rules.
    const QByteArray layout = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" onStart="ReportStart">
  <variable name="BOS"/>
  <script><![CDATA[
var skipped = 0, skipping = false, count = 0;
function ReportStart() {
    count = Number(report.variable("BOS"));
    skipped = 0;
    skipping = count > 0;
    report.dataset("EtiketKart").first();
}
function MasterData1BeforePrint(band) {
    if (skipping) {
        report.dataset("EtiketKart").first();
        band.hideObjects();
    } else if (band.line - 1 == skipped) {
        report.dataset("EtiketKart").first();
    }
}
function MasterData1AfterPrint(band) {
    if (skipping) {
        report.dataset("EtiketKart").first();
        skipped++;
        if (skipped == count) {
            band.showObjects();
            skipping = false;
        }
    }
}
]]></script>
  <page name="Page1" paperWidth="210" paperHeight="297" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
    <band type="masterData" name="MasterData1" height="20" dataset="EtiketKart" beforePrint="MasterData1BeforePrint" afterPrint="MasterData1AfterPrint"/>
  </page>
</report>
)xml";
    Report report;
    // The script rewinds the dataset with first() for every blank label, so blanks use up no card,
    // and once more when the band's line is one past the blanks, so card 1 prints there.
    QVERIFY(report.loadFromXml(layout).ok());

    // The program's part: sheet, margins, label grid, then one text box per template item.
    const double cm = kUnitsPerCm;
    ReportPage *page = report.findPage(QStringLiteral("Page1"));
    QVERIFY(page);
    page->setPaperSize(210, 297);
    // Margins of 7 mm at the sides and 15 mm at top and bottom leave 267 mm: six lines of 41 mm,
    // so 18 labels a sheet.
    page->setMargins(7, 15, 7, 15);
    ReportBand *labels = report.findBand(QStringLiteral("MasterData1"));
    QVERIFY(labels);
    // Sizes are given in tenths of a millimetre, as 30 / 10.0 mm, then turned into layout units: a
    // 3 mm gap, 63 mm columns and labels 38 + 3 = 41 mm tall.
    labels->setColumnGap(30 / 10.0 * cm / 10);
    labels->setColumns(3);
    labels->setColumnWidth(630 / 10.0 * cm / 10);
    labels->setHeight(380 / 10.0 * cm / 10 + 30 / 10.0 * cm / 10);
    // Text boxes sit 4 mm in and 2 mm down inside each label; 10 point bold for the name, 8 point
    // italic for "Sayın".
    TextObject *name = labels->addText(QRectF(0.4 * cm, 0.2 * cm, 5 * cm, 0.6 * cm),
                                       QStringLiteral("[EtiketKart.\"ADI_SOYADI\"]"), 10, true, false);
    name->setFrame(ReportObject::FrameAll);
    name->setFrameColor(Qt::blue);
    name->setTextColor(Qt::darkGreen);
    labels->addText(QRectF(0.4 * cm, 0.8 * cm, 5 * cm, 0.6 * cm), QStringLiteral("Sayın"), 8, false, true);

    QList<QVariantList> rows;
    for (int i = 1; i <= cards; ++i)
        rows.append({QStringLiteral("Kart%1").arg(i, 2, 10, QLatin1Char('0')), QString(), QString(), QString()});
    MemoryDataSource source = people(rows);
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("EtiketKart"), &source);
    runner.setVariableProvider(
        [&](const QString &n) { return n == QLatin1String("BOS") ? QVariant(startPosition - 1) : QVariant(); });
    const auto pdf = print(runner);
    QVERIFY(pdf);
    QCOMPARE(pdf->pageCount(), pages);

    int sayin = 0;
    QStringList printed;
    for (const auto &word : pdf->words()) {
        // Each printed label has one "Sayın" and blanks have none, so the count equals the number
        // of positions filled.
        sayin += word.text == QStringLiteral("Sayın");
        printed << word.text;
    }
    QVERIFY2(sayin == positions.size(), qPrintable(printed.join(QLatin1Char(' '))));
    for (int card = 1; card <= cards; ++card) {
        // A card is looked for on every page, since skipping can push it onto the next sheet.
        const auto found = [&] {
            QList<PopplerPdf::Word> all;
            for (int p = 0; p < pdf->pageCount(); ++p)
                all += pdf->find(p, QStringLiteral("Kart%1").arg(card, 2, 10, QLatin1Char('0')));
            return all;
        }();
        if (card > positions.size()) {
            QVERIFY(found.isEmpty());
            continue;
        }
        QCOMPARE(found.size(), 1);
        const int index = positions.at(card - 1) - 1;
        const int sheet = index / 18;
        const int column = index % 18 % 3;
        const int line = index % 18 / 3;
        QCOMPARE(found.first().page, sheet);
        const double x = 7 + column * 66 + 4 + kGapXMm;
        const double y = 15 + line * 41 + 2 + kGapYMm;
        QVERIFY2(std::abs(found.first().box.left() - x) < kTolerance
                     && std::abs(found.first().box.top() - y) < kTolerance,
                 qPrintable(QStringLiteral("card %1 at %2,%3 mm, expected %4,%5")
                                .arg(card)
                                .arg(found.first().box.left())
                                .arg(found.first().box.top())
                                .arg(x)
                                .arg(y)));
    }
}

// A before-print handler hides, shows and rewrites objects for each row, and the layout itself
// must stay as it was for the next run.
void ReportRenderTest::scriptShowsAndHidesObjects()
{
    Report report;
    report.setScript(QStringLiteral(R"js(
function Before(band) {
    var phone = report.object("Telefon");
    if (row.UNVANI == "Gizli") phone.hide(); else phone.show();
    band.object("Ad").text = "[ADI_SOYADI] (" + band.line + ")";
}
)js"));
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 6, "Kartlar"));
    data.setBeforePrint(QStringLiteral("Before"));
    addText(data, QRectF(0, 0, 60, 5), QString())->setName(QStringLiteral("Ad"));
    addText(data, QRectF(60, 0, 40, 5), QStringLiteral("[IS_TEL_1]"))->setName(QStringLiteral("Telefon"));

    MemoryDataSource source = people({{QStringLiteral("Ali"), {}, QStringLiteral("Açık"), QStringLiteral("111")},
                                      {QStringLiteral("Veli"), {}, QStringLiteral("Gizli"), QStringLiteral("222")},
                                      {QStringLiteral("Can"), {}, QStringLiteral("Açık"), QStringLiteral("333")}});
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    const auto pdf = print(runner);
    QVERIFY(pdf);
    // The second row's phone is hidden, so "222" is missing, and the third row's shows again.
    QCOMPARE(textsInReadingOrder(*pdf, 0), QStringList({"Ali", "(1)", "111", "Veli", "(2)", "Can", "(3)", "333"}));

    // The script changed the run's copy only: running again from the same layout gives the same pages.
    const auto again = print(runner);
    QVERIFY(again);
    QCOMPARE(textsInReadingOrder(*again, 0), textsInReadingOrder(*pdf, 0));
}

// Reads one report variable from the script and from two kinds of tags, and counts how often the
// provider is called.
void ReportRenderTest::variablesAreAskedOncePerRun()
{
    Report report;
    report.setVariables({QStringLiteral("TIP")});
    // The start handler reads TIP on top of the two tags on each of the two rows.
    report.setScript(QStringLiteral("function Start() { report.variable('TIP'); }"));
    report.setOnStart(QStringLiteral("Start"));
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 6, "Kartlar"));
    addText(data, QRectF(0, 0, 60, 5), QStringLiteral("[ADI_SOYADI]/[TIP]/[vars.TIP]"));

    MemoryDataSource source = people({{QStringLiteral("Ali")}, {QStringLiteral("Veli")}});
    int asked = 0;
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    // The program re-opens its card query when it answers, so it must not be asked again in the middle of the run.
    runner.setVariableProvider([&](const QString &) {
        ++asked;
        return QVariant(QStringLiteral("U"));
    });
    const auto pdf = print(runner);
    QVERIFY(pdf);
    // Five reads in all, four in text and one in the script, and still one call to the provider.
    QCOMPARE(asked, 1);
    QCOMPARE(textsInReadingOrder(*pdf, 0), QStringList({"Ali/U/U", "Veli/U/U"}));
}

// A wide picture from a field is scaled into its frame with its proportions kept and centred
// vertically.
void ReportRenderTest::pictureKeepsProportionInFrame()
{
    // A solid red 200 × 100 image, encoded as PNG bytes, the form a picture field holds.
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");

    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    page.setDataset(QStringLiteral("Kartlar"));
    ReportBand &title = page.addBand(band(ReportBand::Type::ReportTitle, QStringLiteral("ReportTitle1"), 50));
    auto picture = std::make_unique<PictureObject>();
    picture->setGeometry(mm(153, 10, 33, 29));
    picture->setField(QStringLiteral("KART_RESMI"));
    picture->setFrame(ReportObject::FrameAll);
    title.addObject(std::move(picture));

    // One field and one row whose value is the PNG bytes.
    MemoryDataSource source({QStringLiteral("KART_RESMI")}, {{png}});
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    const auto pdf = print(runner);
    QVERIFY(pdf);
    // At 200 dpi one pixel is 25.4 / 200 mm, the scale the pixel lambda converts with.
    const QImage page0 = pdf->render(0, 200);
    QVERIFY(!page0.isNull());
    const auto pixel = [&](double xMm, double yMm) {
        return page0.pixelColor(int(xMm / 25.4 * 200), int(yMm / 25.4 * 200));
    };
    // 200 × 100 in a 33 × 29 mm frame: 33 × 16.5 mm, centred from 16.25 to 32.75 mm below the frame's top.
    const double left = 163, top = 20;
    const auto isRed = [&](double xMm, double yMm) {
        const QColor c = pixel(xMm, yMm);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    const auto isWhite = [&](double xMm, double yMm) {
        // White is taken as bright and nearly without colour.
        return pixel(xMm, yMm).value() > 240 && pixel(xMm, yMm).saturation() < 20;
    };
    // The frame begins at 10 + 153 = 163 mm and 10 + 10 = 20 mm on the page; its middle, 16.5 and
    // 14.5 mm in, must be red.
    QVERIFY(isRed(left + 16.5, top + 14.5));
    // Just inside the image's top left corner, 6.25 mm below the frame top, and in the next check
    // near its bottom right at 22.75 mm.
    QVERIFY(isRed(left + 1, top + 6.25 + 1));
    QVERIFY(isRed(left + 32, top + 22.75 - 1));
    // Above and below the image, 5 and 24 mm down, the frame shows white.
    QVERIFY(isWhite(left + 16.5, top + 5));
    QVERIFY(isWhite(left + 16.5, top + 24));
    QVERIFY(pixel(left + 16.5, top).value() < 200); // the frame's top edge, a thin grey line at this resolution
    // The frame's left edge is drawn as well.
    QVERIFY(pixel(left, top + 3).value() < 200);
}

// Wrapped text runs onto further lines and stays within its box.
void ReportRenderTest::wordWrapUsesSeveralLines()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &title = page.addBand(band(ReportBand::Type::ReportTitle, QStringLiteral("ReportTitle1"), 60));
    TextObject *notes =
        addText(title, QRectF(0, 0, 40, 50), QStringLiteral("bir iki üç dört beş altı yedi sekiz dokuz on"));
    notes->setWordWrap(true);
    const auto pdf = print(ReportRunner(report));
    QVERIFY(pdf);
    const auto first = pdf->find(0, QStringLiteral("bir"));
    const auto last = pdf->find(0, QStringLiteral("on"));
    QCOMPARE(first.size(), 1);
    QCOMPARE(last.size(), 1);
    // The last word starts below the first word's bottom, so the text took more than one line.
    QVERIFY(last.first().box.top() > first.first().box.bottom());
    // The box ends at 40 mm in the band, 50 mm on the page; 0.1 mm allows for how glyph boxes are
    // measured.
    for (const auto &word : pdf->words(0))
        QVERIFY2(word.box.right() <= 50 + 0.1, qPrintable(word.text));
}

// Each row breaks one thing, the text, the script, the before-print handler's name or the band's
// dataset, and gives part of the expected message.
void ReportRenderTest::runErrorsAreReported_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("beforePrint");
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("message");

    const QString ok = QStringLiteral("[ADI_SOYADI]");
    const QString kartlar = QStringLiteral("Kartlar");
    QTest::newRow("unknown name") << QStringLiteral("[YOK]") << QString() << QString() << kartlar
                                  << QStringLiteral("Rapor metninde bilinmeyen alan ya da değişken: [YOK]");
    QTest::newRow("unknown dataset") << QStringLiteral("[Yok.\"ADI\"]") << QString() << QString() << kartlar
                                     << QStringLiteral("Rapor veri kümesi bulunamadı: \"Yok\"");
    QTest::newRow("unknown field") << QStringLiteral("[Kartlar.\"YOK\"]") << QString() << QString() << kartlar
                                   << QStringLiteral("\"Kartlar\" veri kümesinde \"YOK\" alanı yok");
    // The band asks for "Eksik", but the runner is only given "Kartlar".
    QTest::newRow("dataset not supplied") << ok << QString() << QString() << QStringLiteral("Eksik")
                                          << QStringLiteral("Rapor veri kümesi bulunamadı: \"Eksik\"");
    // A syntax error is reported with the script line it was found on.
    QTest::newRow("script syntax") << ok << QStringLiteral("function B(band) {\n  if (\n}") << QString() << kartlar
                                   << QStringLiteral("Rapor betiğinde hata (satır");
    QTest::newRow("missing handler") << ok << QStringLiteral("var x = 1;") << QStringLiteral("Yok") << kartlar
                                     << QStringLiteral("Rapor betiğinde \"Yok\" işlevi bulunamadı.");
    QTest::newRow("handler throws") << ok << QStringLiteral("function B(band) {\n  undefinedThing.go();\n}")
                                    << QStringLiteral("B") << kartlar
                                    << QStringLiteral("Rapor betiğinde hata (satır 2)");
    // An expression that is not complete is reported with its text.
    QTest::newRow("bad expression") << QStringLiteral("[row.ADI_SOYADI +]") << QString() << QString() << kartlar
                                    << QStringLiteral("Rapor ifadesinde hata: row.ADI_SOYADI +");
}

// The run itself must fail, before any PDF is written.
void ReportRenderTest::runErrorsAreReported()
{
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QString, beforePrint);
    QFETCH(QString, dataset);
    QFETCH(QString, message);

    Report report;
    report.setScript(script);
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 6, dataset));
    data.setBeforePrint(beforePrint);
    addText(data, QRectF(0, 0, 60, 5), text);
    // A single row holding only a name is enough to reach every text and handler.
    MemoryDataSource source = people({{QStringLiteral("Ali")}});
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    const auto result = runner.run();
    QVERIFY(!result.ok());
    QVERIFY2(result.error().message.contains(message), qPrintable(result.error().message));
}

// A prepared report that cannot be written gives a message instead of a file.
void ReportRenderTest::unwritablePdfIsReported()
{
    Report report;
    report.addPage(ReportPage(QStringLiteral("Page1")));
    // A page with no bands still runs and gives a result to write.
    auto prepared = ReportRunner(report).run();
    QVERIFY(prepared.ok());
    // The folders under the temporary folder do not exist, and the test expects the writer to fail
    // rather than make them.
    const auto written = PdfExport::write(prepared.value(), m_dir.filePath(QStringLiteral("yok/klasör/rapor.pdf")));
    QVERIFY(!written.ok());
    QVERIFY(written.error().message.startsWith(QStringLiteral("PDF dosyası yazılamadı")));
}

// A prepared report saved to a file and opened again prints the same pages, and damaged or
// oversized files are refused.
void ReportRenderTest::preparedReportSavesAndOpens()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    page.setPaperSize(100, 60);
    ReportBand &header = page.addBand(band(ReportBand::Type::PageHeader, QStringLiteral("PageHeader1"), 6));
    addText(header, QRectF(0, 0, 40, 5), QStringLiteral("[Page#] / [TotalPages#]"))->setBold(true);
    ReportBand &data = page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 10, "Kartlar"));
    addText(data, QRectF(0, 0, 60, 5), QStringLiteral("[ADI_SOYADI]"))->setFrame(ReportObject::FrameAll);
    QList<QVariantList> rows;
    for (int i = 1; i <= 7; ++i)
        rows.append({QStringLiteral("Kayıt%1").arg(i)});
    MemoryDataSource source = people(rows);
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    auto prepared = runner.run();
    QVERIFY(prepared.ok());
    QCOMPARE(prepared->pageCount(), 3); // 34 mm below the header: three lines a page

    const QString saved = m_dir.filePath(QStringLiteral("hazir.lvr"));
    // Saved and opened again, the copy must print page for page with the same words and sizes as
    // the report it came from.
    QVERIFY(prepared->saveToFile(saved).ok());
    auto opened = PreparedReport::loadFromFile(saved);
    QVERIFY2(opened.ok(), qPrintable(opened.error().message));
    const QString direct = m_dir.filePath(QStringLiteral("dogrudan.pdf"));
    const QString reopened = m_dir.filePath(QStringLiteral("yeniden.pdf"));
    QVERIFY(PdfExport::write(prepared.value(), direct).ok());
    QVERIFY(PdfExport::write(opened.value(), reopened).ok());
    const PopplerPdf a(direct), b(reopened);
    QVERIFY(a.isValid() && b.isValid());
    QCOMPARE(b.pageCount(), a.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) {
        QCOMPARE(textsInReadingOrder(b, p), textsInReadingOrder(a, p));
        QCOMPARE(b.pageSizeMm(p), a.pageSizeMm(p));
    }
    // Page 2 holds rows 4 to 6 under the header "2 / 3", which poppler gives as three words.
    QCOMPARE(textsInReadingOrder(b, 1), QStringList({"2", "/", "3", "Kayıt4", "Kayıt5", "Kayıt6"}));

    // Damaged files are refused with a message.
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    // Only the first half of the file is kept, so the load meets a cut.
    file.resize(whole.size() / 2);
    file.close();
    const auto cut = PreparedReport::loadFromFile(saved);
    QVERIFY(!cut.ok());
    QVERIFY(cut.error().message.startsWith(QStringLiteral("Hazır rapor dosyası bozuk")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Content of another format is refused too.
    file.write("%PDF-1.4 not ours");
    file.close();
    QVERIFY(!PreparedReport::loadFromFile(saved).ok());

    // Bytes after the last page, and a file far beyond any prepared report (sparse, so no disk is used).
    QVERIFY(prepared->saveToFile(saved).ok());
    QVERIFY(file.open(QIODevice::Append));
    // Two bytes after a complete file are enough to refuse it.
    file.write("ek");
    file.close();
    QVERIFY(!PreparedReport::loadFromFile(saved).ok());
    QVERIFY(prepared->saveToFile(saved).ok());
    // One byte over the limit is enough for refusal, whatever the content.
    QVERIFY(QFile::resize(saved, PreparedReport::kMaxFileSize + 1));
    const auto huge = PreparedReport::loadFromFile(saved);
    QVERIFY(!huge.ok());
    QVERIFY2(huge.error().message.contains(QStringLiteral("çok büyük")), qPrintable(huge.error().message));
}

// The progress handler hears the number of pages made so far and stops the run by returning false.
void ReportRenderTest::runStopsWhenAsked()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    // A 100 mm band fits twice in the 277 mm of an A4 page, so 50 rows would need 25 pages; the
    // third is reached early.
    addText(page.addBand(band(ReportBand::Type::MasterData, QStringLiteral("MasterData1"), 100, "Kartlar")),
            QRectF(0, 0, 60, 5), QStringLiteral("[ADI_SOYADI]"));
    QList<QVariantList> rows(50, QVariantList{QStringLiteral("Ali")});
    MemoryDataSource source = people(rows);
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &source);
    QList<int> told;
    runner.setProgressHandler([&](int pages) {
        told << pages;
        // True keeps the run going; after page 3 the handler returns false.
        return pages < 3;
    });
    const auto result = runner.run();
    QVERIFY(!result.ok());
    QCOMPARE(result.error().message, QStringLiteral("Rapor hazırlanması durduruldu."));
    // The handler is called once per page, and no page follows the refusal.
    QCOMPARE(told, QList<int>({1, 2, 3}));
}

// Text boxes are clipped at their edges: a left-aligned overflow must not reach right of its box,
// nor a right-aligned one left of it.
void ReportRenderTest::overlongTextIsCutAtItsBox()
{
    // Values that do not wrap must not run into the next column.
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand &title = page.addBand(band(ReportBand::Type::ReportTitle, QStringLiteral("ReportTitle1"), 30));
    // At 20 points bold, 28 W letters are far wider than the 20 mm box.
    TextObject *longText = addText(title, QRectF(0, 0, 20, 10), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    longText->setFontSize(20);
    longText->setBold(true);
    TextObject *rightAligned =
        addText(title, QRectF(60, 12, 20, 10), QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMM"), TextObject::HAlign::Right);
    rightAligned->setFontSize(20);
    const auto pdf = print(ReportRunner(report));
    QVERIFY(pdf);
    // At 100 dpi, darkPixels converts mm to pixels by mm / 25.4 × 100.
    const QImage image = pdf->render(0, 100);
    QVERIFY(!image.isNull());
    const auto darkPixels = [&](double x0, double x1, double y0, double y1) {
        int dark = 0;
        for (int x = int(x0 / 25.4 * 100); x < int(x1 / 25.4 * 100); ++x) {
            for (int y = int(y0 / 25.4 * 100); y < int(y1 / 25.4 * 100); ++y)
                dark += image.pixelColor(x, y).value() < 128;
        }
        return dark;
    };
    // The first box spans 10 to 30 mm across and 10 to 20 mm down on the page; text must show
    // inside it.
    QVERIFY(darkPixels(10, 30, 10, 20) > 50);
    // Right of the box, from 31 to 60 mm, nothing is drawn.
    QCOMPARE(darkPixels(31, 60, 10, 20), 0);
    // The right-aligned box spans 70 to 90 mm across and 22 to 32 mm down.
    QVERIFY(darkPixels(70, 90, 22, 32) > 50);
    // Right-aligned text overflows to the left, so the band from 20 to 69 mm must stay clear.
    QCOMPARE(darkPixels(20, 69, 22, 32), 0);
}

// QTEST_MAIN gives the tests a GUI application, which Qt needs for drawing text and rendering
// pages into images.
QTEST_MAIN(ReportRenderTest)
#include "tst_ReportRender.moc"
