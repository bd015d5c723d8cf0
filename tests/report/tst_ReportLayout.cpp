// Layout files: what is saved reads back exactly, and broken files give a message instead of a crash.
#include "core/report/LineObject.h"
#include "core/report/PictureObject.h"
#include "core/report/Report.h"
#include "core/report/TextObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lorvan::report;

// Qt Test runs each private slot as one test; a slot ending in _data fills the rows for the slot
// of the same name, which reads them back with QFETCH.
class ReportLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void everyPropertySurvivesSaveAndLoad();
    void writtenFileIsReadBackUnchanged();
    void layoutsWriteBackAsBefore_data();
    void layoutsWriteBackAsBefore();
    void brokenFileGivesMessageAndEmptyLayout_data();
    void brokenFileGivesMessageAndEmptyLayout();
    void missingFileAndEmptyPath();
    void loadingReplacesEverything();
    void addedTextTakesBandFont();
};

namespace {

// A layout that sets every property away from its default, with texts that XML must escape or keep.
Report fullLayout()
{
    Report report;
    // BOS is checked again after a smaller layout is loaded over this one, where it must be gone.
    report.setVariables({QStringLiteral("TIP"), QStringLiteral("BOS")});
    // The text "a[0]]>0" holds "]]>", which cannot stand raw inside the CDATA section the writer
    // puts the script in, and the comment line adds markup characters, quotes and a Turkish
    // letter.
    report.setScript(QStringLiteral("function Start() { var a = [1]; if (a[0]]>0) {} }\n// <&> \"ş\"\n"));
    report.setOnStart(QStringLiteral("Start"));
    report.setOnFinish(QStringLiteral("Finish"));

    ReportPage page(QStringLiteral("Page1"));
    // Width and height are given as the portrait sizes; with landscape they are kept as stored,
    // while printedPaperSize swaps them to 152.4 × 101.6.
    page.setPaperSize(101.6, 152.4);
    page.setOrientation(ReportPage::Orientation::Landscape);
    // Four different values, in the order left, top, right, bottom, so two margins written into
    // each other's attribute would fail the QMarginsF comparison; the zero checks that an empty
    // margin also reads back.
    page.setMargins(3.5, 4.25, 0, 12);
    page.setDataset(QStringLiteral("Kartlar"));
    page.setOnStart(QStringLiteral("PageStart"));

    ReportBand group(ReportBand::Type::GroupHeader, QStringLiteral("GroupHeader1"));
    group.setHeight(22.68);
    // The condition holds double quotes, which must be escaped inside an XML attribute.
    group.setCondition(QStringLiteral("[GrupKart.\"GRUP\"]"));
    page.addBand(group);

    ReportBand master(ReportBand::Type::MasterData, QStringLiteral("MasterData1"));
    master.setHeight(154.98);
    master.setDataset(QStringLiteral("EtiketKart"));
    // Three columns with a width and gap form the label grid; the band is also hidden and has its
    // own font, so a reader that drops any of these fails the property checks after loading.
    master.setColumns(3);
    master.setColumnWidth(238.14);
    master.setColumnGap(11.34);
    master.setVisible(false);
    master.setFontFamily(QStringLiteral("Liberation Serif"));
    master.setBeforePrint(QStringLiteral("Before"));
    master.setAfterPrint(QStringLiteral("After"));

    auto text = std::make_unique<TextObject>();
    text->setName(QStringLiteral("Memo1"));
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so a writer that rounds to a few digits would
    // read back a different top.
    text->setGeometry(QRectF(76.0095, 0.1 + 0.2, 100, 18.9));
    // Leading and trailing spaces, a newline, markup characters and Turkish letters in both cases
    // must all come back unchanged as element text.
    text->setText(QStringLiteral("  Sayın [EtiketKart.\"ADI_SOYADI\"] <&> 'ĞÜŞİÖÇ ğüşıöç'\nikinci satır  "));
    text->setFontFamily(QStringLiteral("Courier New"));
    text->setFontSize(8.5);
    text->setBold(true);
    text->setItalic(true);
    text->setUnderline(true);
    text->setHAlign(TextObject::HAlign::Justify);
    text->setVAlign(TextObject::VAlign::Bottom);
    text->setWordWrap(true);
    text->setTextColor(QColor(0x12, 0x34, 0x56));
    // Frame sides are bit flags; two sides combined check that the writer can spell a mix, not
    // only one side or all.
    text->setFrame(ReportObject::FrameLeft | ReportObject::FrameBottom);
    text->setFrameWidth(1.5);
    // Alpha 128 makes the colour's transparency part of what must survive.
    text->setFrameColor(QColor(255, 0, 0, 128));
    text->setFillColor(QColor(Qt::yellow));
    text->setVisible(false);
    master.addObject(std::move(text));

    auto picture = std::make_unique<PictureObject>();
    picture->setName(QStringLiteral("Picture1"));
    picture->setGeometry(QRectF(578.34, 37.8, 124.74, 109.62));
    picture->setField(QStringLiteral("Kartlar.\"KART_RESMI\""));
    picture->setCentered(false);
    picture->setKeepAspect(false);
    picture->setFrame(ReportObject::FrameAll);
    master.addObject(std::move(picture));

    auto line = std::make_unique<LineObject>();
    // A horizontal line of zero height and no name; it is the third object added, so the test
    // later finds it at index 2.
    line->setGeometry(QRectF(0, 128.52, 718.2, 0));
    line->setFrameWidth(0.5);
    master.addObject(std::move(line));

    // A text with no name, no text and only a geometry, so an object written almost bare must
    // still read back as the fourth object.
    auto empty = std::make_unique<TextObject>();
    empty->setGeometry(QRectF(1, 2, 3, 4));
    master.addObject(std::move(empty));
    page.addBand(master);

    ReportBand footer(ReportBand::Type::GroupFooter, QStringLiteral("GroupFooter1"));
    // The footer ties itself to its header by the header's name.
    footer.setGroup(QStringLiteral("GroupHeader1"));
    page.addBand(footer);
    // The remaining band types, each named by its type name, so every band type goes through
    // writing and reading.
    for (auto type : {ReportBand::Type::ReportTitle, ReportBand::Type::PageHeader, ReportBand::Type::PageFooter,
                      ReportBand::Type::ReportSummary})
        page.addBand(ReportBand(type, ReportBand::typeName(type)));
    report.addPage(page);
    // An empty second page checks that a page with no bands and no settings is written and kept.
    report.addPage(ReportPage(QStringLiteral("Page2")));
    return report;
}

} // namespace

// Saves the full layout to a file, loads it into a fresh report and compares the XML and then each
// property one by one.
void ReportLayoutTest::everyPropertySurvivesSaveAndLoad()
{
    const Report original = fullLayout();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Etiket.fr3"));
    QVERIFY(original.saveToFile(path).ok());

    Report loaded;
    const auto result = loaded.loadFromFile(path);
    QVERIFY2(result.ok(), qPrintable(result.error().message));
    // Both sides go through the same writer, so any difference means the reader changed or lost
    // something.
    QCOMPARE(loaded.toXml(), original.toXml());

    // The writer leaves defaults out, so comparing the XML alone would not see a property the reader drops.
    QCOMPARE(loaded.variables(), original.variables());
    QCOMPARE(loaded.script(), original.script());
    QCOMPARE(loaded.onFinish(), QStringLiteral("Finish"));
    ReportPage *page = loaded.findPage(QStringLiteral("Page1"));
    QVERIFY(page);
    QCOMPARE(page->paperWidth(), 101.6);
    QCOMPARE(page->orientation(), ReportPage::Orientation::Landscape);
    // Stored as 101.6 wide and 152.4 tall, the landscape page prints 152.4 wide and 101.6 tall.
    QCOMPARE(page->printedPaperSize(), QSizeF(152.4, 101.6));
    QCOMPARE(page->margins(), QMarginsF(3.5, 4.25, 0, 12));
    QCOMPARE(page->onStart(), QStringLiteral("PageStart"));
    ReportBand *master = loaded.findBand(QStringLiteral("MasterData1"));
    QVERIFY(master);
    QCOMPARE(master->columns(), 3);
    QCOMPARE(master->columnWidth(), 238.14);
    QCOMPARE(master->columnGap(), 11.34);
    QCOMPARE(master->height(), 154.98);
    QVERIFY(!master->isVisible());
    QCOMPARE(master->fontFamily(), QStringLiteral("Liberation Serif"));
    QCOMPARE(loaded.findBand(QStringLiteral("GroupFooter1"))->group(), QStringLiteral("GroupHeader1"));
    QCOMPARE(loaded.findBand(QStringLiteral("GroupHeader1"))->condition(), QStringLiteral("[GrupKart.\"GRUP\"]"));

    // findObject returns the base type; Memo1 was created as a TextObject in fullLayout.
    const auto *text = static_cast<TextObject *>(loaded.findObject(QStringLiteral("Memo1")));
    // The layout it was written from, kept alive while its objects are compared.
    Report full = fullLayout();
    const auto *expected = static_cast<TextObject *>(full.findObject(QStringLiteral("Memo1")));
    QCOMPARE(text->text(), expected->text());
    QCOMPARE(text->geometry(), expected->geometry()); // 0.1 + 0.2 is not 0.3: the shortest form must still be exact
    QCOMPARE(text->fontFamily(), QStringLiteral("Courier New"));
    QCOMPARE(text->fontSize(), 8.5);
    QVERIFY(text->bold() && text->italic() && text->underline() && text->wordWrap() && !text->isVisible());
    QCOMPARE(text->hAlign(), TextObject::HAlign::Justify);
    QCOMPARE(text->vAlign(), TextObject::VAlign::Bottom);
    QCOMPARE(text->textColor(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(text->frame(), ReportObject::FrameLeft | ReportObject::FrameBottom);
    QCOMPARE(text->frameWidth(), 1.5);
    QCOMPARE(text->frameColor(), QColor(255, 0, 0, 128));
    QCOMPARE(text->fillColor(), QColor(Qt::yellow));
    const auto *picture = static_cast<PictureObject *>(loaded.findObject(QStringLiteral("Picture1")));
    QCOMPARE(picture->field(), QStringLiteral("Kartlar.\"KART_RESMI\""));
    QVERIFY(!picture->centered() && !picture->keepAspect());
    QCOMPARE(picture->frame(), int(ReportObject::FrameAll));
    QCOMPARE(master->objectCount(), 4);
    // Objects keep the order they were added in, Memo1, Picture1, the line, then the empty text,
    // so index 2 is the line.
    QCOMPARE(master->object(2)->kind(), ReportObject::Kind::Line);
    QCOMPARE(master->object(2)->frameWidth(), 0.5);
    QCOMPARE(loaded.pages().size(), size_t(2));
}

// A fixed file is loaded and written again and must give the same bytes, indentation, attribute
// order and trailing newline included.
void ReportLayoutTest::writtenFileIsReadBackUnchanged()
{
    // A file as a person might keep it under version control: loading and saving it changes no byte.
    const QByteArray file = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" onStart="Start">
  <variable name="TIP"/>
  <script><![CDATA[function Start() { report.band("GroupHeader1").condition = "row.ADI.charAt(0)"; }]]></script>
  <page name="Page1" paperWidth="210" paperHeight="297" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10" dataset="Kartlar">
    <band type="pageHeader" name="PageHeader1" height="22.68"/>
    <band type="groupHeader" name="GroupHeader1" height="22.68">
      <text left="0" top="0" width="718.2" height="22.68" bold="true" italic="true" valign="center">[ADI]</text>
      <line left="0" top="22.68" width="718.2" height="0" frameWidth="1.5"/>
    </band>
    <band type="masterData" name="MasterData1" height="41.58" dataset="Kartlar">
      <text left="0" top="3.78" width="200.34" height="15.12" frame="all" size="8">[ADI_SOYADI]</text>
      <text left="211.68" top="3.78" width="45.36" height="15.12" size="8" bold="true">İş Tel :</text>
    </band>
  </page>
</report>
)xml";
    Report report;
    const auto result = report.loadFromXml(file);
    QVERIFY2(result.ok(), qPrintable(result.error().message));
    // Comparing bytes also checks that the writer leaves out every attribute the file leaves out,
    // and spells numbers such as 22.68 exactly as given.
    QCOMPARE(report.toXml(), file);
}

void ReportLayoutTest::layoutsWriteBackAsBefore_data()
{
    // The shipped layouts and the test layouts here, each with the bytes that reading and writing it has always
    // given: the file itself, or the copy under written/ when the writer spells it differently.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expectedPath");
    // The source tree's root comes from the environment; when it is unset, QDir takes the empty
    // path as the current directory and no shipped layouts are found.
    const QDir source(qEnvironmentVariable("LORVAN_TEST_SOURCE_DIR"));
    const QDir shipped(source.filePath(QStringLiteral("install/Raporlar")));
    const QDir here(source.filePath(QStringLiteral("tests/report/layouts")));
    const QStringList shippedNames = shipped.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    // Fails instead of passing with no rows when the folder is wrong or holds no layouts.
    QVERIFY2(!shippedNames.isEmpty(), qPrintable(shipped.path()));
    // Files from both folders look up their expected copy in the test folder's written/ subfolder
    // by file name alone.
    for (const QDir &dir : {shipped, here}) {
        for (const QString &name : dir.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
            const QString written = here.filePath(QStringLiteral("written/") + name);
            // The row name is the path relative to the source root, so files of the same name in
            // both folders still get distinct rows.
            QTest::newRow(qPrintable(QDir(source).relativeFilePath(dir.filePath(name))))
                << dir.filePath(name) << (QFile::exists(written) ? written : dir.filePath(name));
        }
    }
}

// Loads each layout, writes it back to XML and compares it with the expected file, both decoded as
// UTF-8 text.
void ReportLayoutTest::layoutsWriteBackAsBefore()
{
    QFETCH(QString, path);
    QFETCH(QString, expectedPath);
    QFile expectedFile(expectedPath);
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    Report report;
    const auto result = report.loadFromFile(path);
    QVERIFY2(result.ok(), qPrintable(result.error().message));
    QCOMPARE(QString::fromUtf8(report.toXml()), QString::fromUtf8(expectedFile.readAll()));
}

// Each row holds file content and a piece of text the error message must contain.
void ReportLayoutTest::brokenFileGivesMessageAndEmptyLayout_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("messagePart");

    // An opened report and page without their end tags; each row appends the rest, or nothing, so
    // the file is broken in one place.
    const QByteArray head = R"(<?xml version="1.0"?><report version="1"><page name="Page1">)";
    // The bytes hold a NUL, so the length 12 is given to keep the whole string rather than stop at
    // the first zero.
    QTest::newRow("not xml") << QByteArray("PK\x03\x04\x00\x01binary", 12) << QStringLiteral("XML hatası");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("boş");
    // The band is left open and the page and report never close, so the XML ends too early.
    QTest::newRow("cut off") << head + "<band type=\"masterData\" height=\"10\">" << QStringLiteral("XML hatası");
    QTest::newRow("other root") << QByteArray("<html/>") << QStringLiteral("<html>");
    QTest::newRow("unknown band") << head + "<band type=\"childBand\"/></page></report>"
                                  << QStringLiteral("bilinmeyen bant türü \"childBand\"");
    // A comma as decimal separator is refused, and the message quotes both the attribute and the
    // value.
    QTest::newRow("bad height") << head + "<band type=\"masterData\" height=\"12,5\"/></page></report>"
                                << QStringLiteral("\"height\" özelliğinin değeri geçerli bir sayı değil: \"12,5\"");
    // "inf" spells a number but not a finite one; the message need only name the attribute.
    QTest::newRow("not finite") << head + "<band type=\"masterData\" height=\"inf\"/></page></report>"
                                << QStringLiteral("\"height\"");
    QTest::newRow("negative width")
        << head
               + "<band type=\"masterData\"><text left=\"1\" top=\"1\" width=\"-5\" height=\"2\"/></band></page></report>"
        << QStringLiteral("\"width\" özelliği eksi olamaz");
    // Zero columns is refused.
    QTest::newRow("bad columns") << head + "<band type=\"masterData\" columns=\"0\"/></page></report>"
                                 << QStringLiteral("\"columns\"");
    // No head here: the root and page come straight, with a paper width that is a name, not a
    // number.
    QTest::newRow("bad paper") << QByteArray(R"(<report><page name="P" paperWidth="A4"/></report>)")
                               << QStringLiteral("\"paperWidth\"");
    // Flags accept only the spellings the reader knows; "evet" is not among them.
    QTest::newRow("bad flag") << head + "<band type=\"masterData\" visible=\"evet\"/></page></report>"
                              << QStringLiteral("\"visible\" özelliğinin değeri tanınmıyor");
    QTest::newRow("bad colour") << head + "<band type=\"masterData\"><text color=\"#zz0000\"/></band></page></report>"
                                << QStringLiteral("\"color\"");
    QTest::newRow("unknown object") << head + "<band type=\"masterData\"><chart/></band></page></report>"
                                    << QStringLiteral("bilinmeyen nesne <chart>");
    QTest::newRow("newer version") << QByteArray(R"(<report version="7"/>)") << QStringLiteral("daha yeni");
    // Anything after the root element's end is refused, whether stray bytes or, in the next row, a
    // second whole report.
    QTest::newRow("junk after the root") << head + "</page></report>\n\x7f\x45LF..."
                                         << QStringLiteral("kök öğeden sonra");
    QTest::newRow("second layout after the root")
        << head + "</page></report>\n<report version=\"1\"/>" << QStringLiteral("kök öğeden sonra");
    // Far beyond any real layout; reading it whole would take many times its size in memory.
    QTest::newRow("too large") << head + QByteArray(Report::kMaxLayoutFileSize, ' ') + "</page></report>"
                               << QStringLiteral("çok büyük");
}

// Writes the broken content to a file and loads it over a full layout, so the test sees both the
// message and that nothing of the previous layout remains.
void ReportLayoutTest::brokenFileGivesMessageAndEmptyLayout()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, messagePart);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bozuk.fr3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    Report report = fullLayout();
    const auto result = report.loadFromFile(path);
    QVERIFY(!result.ok());
    QVERIFY2(result.error().message.contains(messagePart), qPrintable(result.error().message));
    // The message names the file's path as well as the fault.
    QVERIFY2(result.error().message.contains(path), qPrintable(result.error().message));
    // A failed load leaves an empty report, neither the old layout nor a half-read one.
    QVERIFY(report.isEmpty());
    QVERIFY(report.script().isEmpty());
    QVERIFY(report.variables().isEmpty());
}

// A path to a file that does not exist fails with a message, while an empty path loads nothing
// without failing.
void ReportLayoutTest::missingFileAndEmptyPath()
{
    QTemporaryDir dir;
    Report report = fullLayout();
    const auto result = report.loadFromFile(dir.filePath(QStringLiteral("Yok.fr3")));
    QVERIFY(!result.ok());
    QVERIFY(result.error().message.startsWith(QStringLiteral("Rapor dosyası açılamadı")));
    QVERIFY(report.isEmpty());

    // The lookup of a missing report gives an empty path; the report then goes on empty, without a second message.
    report = fullLayout();
    // An empty path is a success that still clears the full layout.
    QVERIFY(report.loadFromFile(QString()).ok());
    QVERIFY(report.isEmpty());
}

// Loading into a report that already has pages, script, handlers and variables keeps none of them.
void ReportLayoutTest::loadingReplacesEverything()
{
    Report report = fullLayout();
    const auto result = report.loadFromXml(R"(<report><page name="Sayfa"/></report>)");
    QVERIFY(result.ok());
    QCOMPARE(report.pages().size(), size_t(1));
    QVERIFY(!report.findPage(QStringLiteral("Page1")));
    QVERIFY(!report.findBand(QStringLiteral("MasterData1")));
    QVERIFY(report.script().isEmpty());
    QVERIFY(report.onStart().isEmpty());
    QVERIFY(!report.hasVariable(QStringLiteral("BOS")));
}

// A text added to a band takes the band's font family, while size, bold and italic come from the
// call.
void ReportLayoutTest::addedTextTakesBandFont()
{
    Report report = fullLayout();
    ReportBand *band = report.findBand(QStringLiteral("masterdata1")); // names are found in any letter case
    QVERIFY(band);
    // The arguments after the text are font size, bold and italic, as the checks below show.
    TextObject *box = band->addText(QRectF(1, 2, 3, 4), QStringLiteral("Sayın"), 14, true, false);
    QCOMPARE(box->fontFamily(), QStringLiteral("Liberation Serif"));
    QCOMPARE(box->fontSize(), 14.0);
    // The band itself is hidden, yet the new text starts visible.
    QVERIFY(box->bold() && !box->italic() && box->isVisible());
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, as nothing here draws.
QTEST_GUILESS_MAIN(ReportLayoutTest)
#include "tst_ReportLayout.moc"
