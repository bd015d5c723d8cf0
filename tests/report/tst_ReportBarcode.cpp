// Barcode objects of report layouts: printed to PDF, the page rendered by poppler and the codes read back by
// zbar (and dmtxread for DataMatrix); vCards read back with Python's vobject; layouts written and read back.
#include "core/report/BarcodeObject.h"
#include "core/report/MemoryDataSource.h"
#include "core/report/PdfExport.h"
#include "core/report/PreparedPage.h"
#include "core/report/Report.h"
#include "core/report/ReportRunner.h"
#include "core/report/Units.h"
#include "headless/cardio/CardQrVCard.h"
#include "support/BarcodeScan.h"
#include "support/PopplerPdf.h"
#include "support/TempProgramFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::report;
using barcode::Symbology;
using test::BarcodeScan;
using test::PopplerPdf;

namespace {

// 300 dpi is 300 / 25.4 ≈ 11.81 pixels per millimetre. cropMm uses the same factor, so a 50 mm box
// is about 591 pixels wide.
constexpr int kDpi = 300;
// The box is measured from the margins, so onPageMm adds them before any crop.
const QRectF kCodeMm(20, 20, 50, 50); // within the title band, from the page's margins

// The name carries Turkish letters. Decoding it back proves the code holds UTF-8 rather than a
// narrower encoding.
const QString kName = QStringLiteral("Şükrü Çağlayan-İğdeli");

MemoryDataSource oneCard()
{
    // One row with seven columns. BARKOD has only 12 digits, so an EAN-13 printed from it needs a
    // computed check digit.
    return MemoryDataSource(
        {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI"),
         QStringLiteral("CEP_TEL_1"), QStringLiteral("MAIL"), QStringLiteral("BARKOD")},
        {{QStringLiteral("Şükrü"), QStringLiteral("Çağlayan-İğdeli"), kName, QStringLiteral("Işık Gıda A.Ş."),
          QStringLiteral("0532 123 45 67"), QStringLiteral("sukru@ornek.com.tr"), QStringLiteral("590123412345")}});
}

QString scanName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::QrCode:
        return QStringLiteral("qrcode");
    case Symbology::DataMatrix:
        return QStringLiteral("datamatrix");
    case Symbology::Code128:
        return QStringLiteral("code128");
    case Symbology::Ean13:
        return QStringLiteral("ean13");
    }
    // Reached only for a value outside the four cases, giving an empty reader name.
    return {};
}

// A one-page report: a title band with one barcode at kCodeMm, and a master band over the card.
Report layoutWith(Symbology symbology, BarcodeObject::Content content, const QString &text, const QRectF &box)
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    // The barcode sits in a master band bound to Kartlar, so it prints once per card row, and
    // oneCard has one row.
    ReportBand data(ReportBand::Type::MasterData, QStringLiteral("MasterData1"));
    // The band is 5 mm taller than the box's bottom edge. For kCodeMm that is 70 + 5 = 75 mm.
    data.setHeight(mmToUnits(box.bottom() + 5));
    data.setDataset(QStringLiteral("Kartlar"));
    auto code = std::make_unique<BarcodeObject>();
    code->setName(QStringLiteral("Barcode1"));
    code->setGeometry(QRectF(mmToUnits(box.x()), mmToUnits(box.y()), mmToUnits(box.width()), mmToUnits(box.height())));
    code->setSymbology(symbology);
    code->setContent(content);
    code->setText(text);
    // The object is moved into the band, and the band into the page below, so the report owns
    // both.
    data.addObject(std::move(code));
    page.addBand(std::move(data));
    return report;
}

QRectF onPageMm(const Report &report, const QRectF &box)
{
    const ReportPage &page = report.pages().front();
    // The box is shifted by the page's left and top margins. These are added to millimetres, so
    // they are read in millimetres too.
    return box.translated(page.leftMargin(), page.topMargin());
}

QImage cropMm(const QImage &page, const QRectF &mm, double marginMm)
{
    const double px = kDpi / 25.4;
    // The box grows by the margin on every side to keep the code's quiet zone. With 6 mm, a 50 mm
    // box becomes 62 mm, about 732 pixels at 300 dpi.
    const QRectF r = mm.adjusted(-marginMm, -marginMm, marginMm, marginMm);
    return page.copy(QRectF(r.x() * px, r.y() * px, r.width() * px, r.height() * px).toRect());
}

QJsonArray readWithVobject(const QByteArray &vcf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kod.vcf"));
    QFile out(file);
    // A failed open or a short write returns an empty array.
    if (!out.open(QIODevice::WriteOnly) || out.write(vcf) != vcf.size())
        return {};
    out.close();
    QProcess p;
    // The vCard is read by the Python script in the source tree, and its JSON output is parsed.
    p.start(QStringLiteral("/usr/bin/python3"),
            {test::sourceFolder() + QStringLiteral("/tests/headless/read_vcf.py"), file});
    // A run over 120 s or a non-zero exit gives an empty array, with the script's stderr logged.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning().noquote() << p.readAllStandardError();
        return {};
    }
    // Output that is not a JSON array also gives an empty array.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QString firstValue(const QJsonObject &card, const QString &property)
{
    const QJsonArray values = card.value(property).toArray();
    // Each property is an array of objects holding a "value". A missing property gives an empty
    // string.
    return values.isEmpty() ? QString() : values.first().toObject().value(QStringLiteral("value")).toString();
}

} // namespace

class ReportBarcodeTest : public QObject {
    Q_OBJECT

private slots:
    void printedCodesDecode_data();
    void printedCodesDecode();
    void vcardCodeAddsTheCard();
    void refusedContentPrintsAMarkedBox_data();
    void refusedContentPrintsAMarkedBox();
    void emptyFieldPrintsNothing();
    void layoutIsWrittenAndReadBack();
    void preparedPageKeepsTheCode();

private:
    // Runs the layout over the card, writes the PDF and renders its first page; empty on failure.
    QImage printPage(const Report &report, QString *pdfPath = nullptr);

    // One folder holds every PDF and layout file of the run, named by the shared counter m_files.
    QTemporaryDir m_dir;
    int m_files = 0;
};

QImage ReportBarcodeTest::printPage(const Report &report, QString *pdfPath)
{
    MemoryDataSource card = oneCard();
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &card);
    // Every print gets the vCard maker. Text codes do not use it.
    runner.setVCardMaker([](const DataSource &row) { return cardio::CardQrVCard::text(row); });
    auto prepared = runner.run();
    // A failed run is logged and gives a null image, which every caller checks with isNull().
    if (!prepared) {
        qWarning() << prepared.error().message;
        return {};
    }
    // The counter is raised first, so the first file is kod1.pdf and no two prints share a name.
    const QString path = m_dir.filePath(QStringLiteral("kod%1.pdf").arg(++m_files));
    if (auto written = PdfExport::write(prepared.value(), path); !written) {
        qWarning() << written.error().message;
        return {};
    }
    if (pdfPath)
        *pdfPath = path;
    // Only page 0 is rendered, at kDpi, so the millimetre crops line up with its pixels.
    return PopplerPdf(path).render(0, kDpi);
}

void ReportBarcodeTest::printedCodesDecode_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QString>("expected");

    // The square box serves the two-dimensional codes, and the wide 90 × 30 mm box the linear
    // ones.
    const QRectF square = kCodeMm;
    const QRectF wide(20, 20, 90, 30);
    const QString fixed = QStringLiteral("Lorvan Şubesi: ığüşöç İĞÜŞÖÇ");
    // The field is named both with its dataset and quotes and without them, as the later rows
    // show.
    QTest::newRow("QR, card field with Turkish letters")
        << int(Symbology::QrCode) << QStringLiteral("[Kartlar.\"ADI_SOYADI\"]") << square << kName;
    QTest::newRow("QR, fixed text") << int(Symbology::QrCode) << fixed << square << fixed;
    QTest::newRow("QR, text around a field") << int(Symbology::QrCode) << QStringLiteral("Tel: [CEP_TEL_1]") << square
                                             << QStringLiteral("Tel: 0532 123 45 67");
    QTest::newRow("DataMatrix, card field with Turkish letters")
        << int(Symbology::DataMatrix) << QStringLiteral("[ADI_SOYADI]") << square << kName;
    QTest::newRow("DataMatrix, fixed text") << int(Symbology::DataMatrix) << fixed << square << fixed;
    QTest::newRow("Code 128, card field")
        << int(Symbology::Code128) << QStringLiteral("[MAIL]") << wide << QStringLiteral("sukru@ornek.com.tr");
    QTest::newRow("Code 128, fixed text")
        << int(Symbology::Code128) << QStringLiteral("LRV-2026/0042") << wide << QStringLiteral("LRV-2026/0042");
    // The check digit of 590123412345 is 7. Odd places give 5+0+2+4+2+4 = 17, even places give 3 ×
    // 22 = 66, and 83 needs 7 to reach 90.
    QTest::newRow("EAN-13, card field of 12 digits: check digit added")
        << int(Symbology::Ean13) << QStringLiteral("[BARKOD]") << wide << QStringLiteral("5901234123457");
    // The same sum for 4006381333931 gives 20 + 3 × 23 = 89, so the check digit 1 is right and the
    // code is printed unchanged.
    QTest::newRow("EAN-13, 13 digits with the right check digit")
        << int(Symbology::Ean13) << QStringLiteral("4006381333931") << wide << QStringLiteral("4006381333931");
}

void ReportBarcodeTest::printedCodesDecode()
{
    QFETCH(int, symbology);
    QFETCH(QString, text);
    QFETCH(QRectF, box);
    QFETCH(QString, expected);
    const Symbology s = barcode::symbologyFromNumber(symbology);
    // A missing reader fails the test rather than skipping it.
    if (!BarcodeScan::hasReader(scanName(s))) {
        // The set-up installs every reader.
        QFAIL("no reader for this symbol: run scripts/install-deps.sh");
    }
    const Report report = layoutWith(s, BarcodeObject::Content::Text, text, box);
    const QImage page = printPage(report);
    QVERIFY(!page.isNull());
    // The crop is the box on the page plus 6 mm on each side, so the reader sees the quiet zone.
    const BarcodeScan::Outcome read = BarcodeScan::decode(cropMm(page, onPageMm(report, box), 6), scanName(s));
    // ran must be true and error empty, so a missing or failing reader is never mistaken for an
    // empty decode.
    QVERIFY2(read.ran && read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(QString::fromUtf8(read.data), expected);
}

void ReportBarcodeTest::vcardCodeAddsTheCard()
{
    // The vCard code gets a 70 mm square.
    const QRectF box(20, 20, 70, 70);
    const Report report = layoutWith(Symbology::QrCode, BarcodeObject::Content::VCard, QString(), box);
    const QImage page = printPage(report);
    QVERIFY(!page.isNull());
    const BarcodeScan::Outcome read = BarcodeScan::decode(cropMm(page, onPageMm(report, box), 6), u"qrcode"_qs);
    QVERIFY2(read.ran && read.error.isEmpty(), qPrintable(read.error));
    // The decoded text must begin with a version 3.0 vCard header with CRLF line ends.
    QVERIFY2(read.data.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"), read.data.constData());

    // A separate vCard parser must find exactly one card in the decoded text.
    const QJsonArray cards = readWithVobject(read.data);
    QCOMPARE(cards.size(), 1);
    const QJsonObject card = cards.first().toObject();
    QCOMPARE(firstValue(card, u"FN"_qs), u"Şükrü Çağlayan-İğdeli"_qs);
    QCOMPARE(firstValue(card, u"TEL"_qs), u"0532 123 45 67"_qs);
    QCOMPARE(firstValue(card, u"EMAIL"_qs), u"sukru@ornek.com.tr"_qs);
    // ORG's value is itself an array of parts, and the first part is the company name.
    const QJsonArray org = card.value(u"ORG"_qs).toArray().first().toObject().value(u"value"_qs).toArray();
    QCOMPARE(org.first().toString(), u"Işık Gıda A.Ş."_qs);
    // Our own columns stay out of a code meant for a phone.
    QVERIFY(!read.data.contains("X-LORVAN"));
}

void ReportBarcodeTest::refusedContentPrintsAMarkedBox_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("text");
    // The content column is cast to BarcodeObject::Content. The vCard row uses 1, every other row
    // uses 0.
    QTest::addColumn<int>("content");
    QTest::newRow("EAN-13 of letters") << int(Symbology::Ean13) << QStringLiteral("ABC123") << 0;
    // Seven digits are refused rather than printed as a shorter code.
    QTest::newRow("EAN-13 of seven digits (would be an EAN-8)")
        << int(Symbology::Ean13) << QStringLiteral("1234567") << 0;
    QTest::newRow("EAN-13 with a wrong check digit") << int(Symbology::Ean13) << QStringLiteral("4006381333932") << 0;
    // The field resolves to a name with Turkish letters, which EAN-13 cannot carry.
    QTest::newRow("EAN-13 of a Turkish name from the card") << int(Symbology::Ean13) << QStringLiteral("[ADI]") << 0;
    QTest::newRow("Code 128 of letters it cannot carry")
        << int(Symbology::Code128) << QStringLiteral("[ADI_SOYADI]") << 0;
    QTest::newRow("EAN-13 of a vCard") << int(Symbology::Ean13) << QString() << 1;
}

void ReportBarcodeTest::refusedContentPrintsAMarkedBox()
{
    QFETCH(int, symbology);
    QFETCH(QString, text);
    QFETCH(int, content);
    const QRectF box(20, 20, 60, 30);
    const Report report =
        layoutWith(barcode::symbologyFromNumber(symbology), BarcodeObject::Content(content), text, box);
    const QImage page = printPage(report);
    QVERIFY(!page.isNull());
    // The crop is only 1 mm larger than the box, so the red counted is the box's own marking.
    const QImage region = cropMm(page, onPageMm(report, box), 1);
    // The box is outlined and crossed in red, and nothing decodes as a code of any kind.
    int red = 0;
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x) {
            const QColor c = region.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    // There must be more than twice the region's width in strong red pixels, about two full lines.
    // A 62 mm crop, about 732 px wide, needs over 1464.
    QVERIFY2(red > region.width() * 2, qPrintable(QString::number(red)));
    const QRectF centre = onPageMm(report, box);
    // The pixel at the box's centre must be red, where the cross passes.
    const QColor middle =
        page.pixelColor(QPointF(centre.center().x() * kDpi / 25.4, centre.center().y() * kDpi / 25.4).toPoint());
    QVERIFY(middle.red() > 150 && middle.green() < 80);
    for (const QString &reader : {u"ean13"_qs, u"code128"_qs, u"qrcode"_qs}) {
        const BarcodeScan::Outcome read = BarcodeScan::decode(region, reader);
        // The reader must have run, so empty data means nothing was found rather than no reader.
        QVERIFY(read.ran);
        QVERIFY2(read.data.isEmpty(), read.data.constData());
    }
}

void ReportBarcodeTest::emptyFieldPrintsNothing()
{
    Report report = layoutWith(Symbology::QrCode, BarcodeObject::Content::Text, u"[Kartlar.\"EKSIK\"]"_qs, kCodeMm);
    // A single row whose only column is an empty string.
    MemoryDataSource card({QStringLiteral("EKSIK")}, {{QString()}});
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &card);
    auto prepared = runner.run();
    QVERIFY(prepared);
    // The page still exists but holds no drawn item at all.
    QCOMPARE(prepared.value().pageCount(), 1);
    QVERIFY(prepared.value().page(0).items().isEmpty());
}

void ReportBarcodeTest::layoutIsWrittenAndReadBack()
{
    // The text contains & and <, which the file format must escape and then restore.
    Report report = layoutWith(Symbology::QrCode, BarcodeObject::Content::Text,
                               u"Kod: [Kartlar.\"CEP_TEL_1\"] & <Şube>"_qs, kCodeMm);
    Report vcard = layoutWith(Symbology::DataMatrix, BarcodeObject::Content::VCard, QString(), QRectF(1, 2, 30, 30));
    // The cast holds because layoutWith puts a single BarcodeObject first in the first band.
    static_cast<BarcodeObject *>(vcard.pages().front().bands().front().objects().front().get())
        ->setFrame(ReportObject::FrameAll);
    // Each layout is written to its own file, read into a fresh Report and compared field by field
    // and as whole XML.
    for (const Report *original : {&report, &vcard}) {
        const QString path = m_dir.filePath(QStringLiteral("barkod%1.fr3").arg(++m_files));
        QVERIFY(original->saveToFile(path));
        Report read;
        const auto loaded = read.loadFromFile(path);
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().message));
        const auto &a =
            static_cast<const BarcodeObject &>(*original->pages().front().bands().front().objects().front());
        const auto &b = static_cast<const BarcodeObject &>(*read.pages().front().bands().front().objects().front());
        QCOMPARE(b.kind(), ReportObject::Kind::Barcode);
        QCOMPARE(b.symbology(), a.symbology());
        QCOMPARE(b.content(), a.content());
        QCOMPARE(b.text(), a.text());
        QCOMPARE(b.geometry(), a.geometry());
        QCOMPARE(b.frame(), a.frame());
        QCOMPARE(read.toXml(), original->toXml());
        // The layout as read from its file prints the code it describes.
        if (b.content() == BarcodeObject::Content::Text) {
            const QImage page = printPage(read);
            QVERIFY(!page.isNull());
            const auto decoded = BarcodeScan::decode(cropMm(page, onPageMm(read, kCodeMm), 6), u"qrcode"_qs);
            // The field is resolved to the phone number, and & and <Şube> come back unescaped.
            QCOMPARE(QString::fromUtf8(decoded.data), u"Kod: 0532 123 45 67 & <Şube>"_qs);
        }
    }
    // The element as a person would write it by hand; an unknown symbology is a clear failure.
    Report byHand;
    // A hand-written element with no content attribute reads as Text, with the element's body as
    // the text.
    QVERIFY(byHand.loadFromXml(
        "<report version=\"1\"><page name=\"Page1\"><band type=\"reportTitle\" name=\"T\" height=\"100\">"
        "<barcode left=\"0\" top=\"0\" width=\"80\" height=\"80\" symbology=\"ean13\">590123412345</barcode>"
        "</band></page></report>"));
    const auto &code = static_cast<const BarcodeObject &>(*byHand.pages().front().bands().front().objects().front());
    QCOMPARE(code.symbology(), Symbology::Ean13);
    QCOMPARE(code.content(), BarcodeObject::Content::Text);
    QCOMPARE(code.text(), u"590123412345"_qs);
    Report unknown;
    // An unknown symbology name makes loadFromXml fail.
    QVERIFY(!unknown.loadFromXml(
        "<report version=\"1\"><page name=\"Page1\"><band type=\"reportTitle\" name=\"T\" height=\"100\">"
        "<barcode left=\"0\" top=\"0\" width=\"80\" height=\"80\" symbology=\"pdf417\">x</barcode>"
        "</band></page></report>"));
}

void ReportBarcodeTest::preparedPageKeepsTheCode()
{
    // Prepared pages beyond the memory limit go through a temporary file: the code must come back whole.
    const Report report = layoutWith(Symbology::QrCode, BarcodeObject::Content::VCard, QString(), kCodeMm);
    MemoryDataSource card = oneCard();
    ReportRunner runner(report);
    runner.setDataSource(QStringLiteral("Kartlar"), &card);
    runner.setVCardMaker([](const DataSource &row) { return cardio::CardQrVCard::text(row); });
    // The limit of 1 is taken as low enough to send prepared pages through the temporary-file
    // path.
    runner.setMemoryLimit(1);
    auto prepared = runner.run();
    QVERIFY(prepared);
    const PreparedPage page = prepared.value().page(0);
    QCOMPARE(page.items().size(), 1);
    // Serializing and reading back in memory checks both directions without a file.
    const PreparedPage again = PreparedPage::deserialize(page.serialize());
    QCOMPARE(again.items().first().kind, DrawItem::Barcode);
    // The item's style field holds the symbology as a number.
    QCOMPARE(again.items().first().style, quint16(Symbology::QrCode));
    QVERIFY(again.items().first().text.contains(u"FN:Şükrü Çağlayan-İğdeli"_qs));
    QCOMPARE(again.items().first().text, page.items().first().text);
}

// Unlike the platform tests, this one uses QTEST_MAIN, the full application variant.
QTEST_MAIN(ReportBarcodeTest)
#include "tst_ReportBarcode.moc"
