// The barcode library: what it refuses and with which words, the size of what it makes, and where the painter
// puts a symbol in its box. What the symbols say is checked by an independent reader in the report tests.
#include "core/barcode/BarcodeEncoder.h"
#include "core/barcode/BarcodePainter.h"

#include <QtTest>

using namespace lorvan::barcode;

// Each slot calls BarcodeEncoder::encode or BarcodePainter::placement directly and checks the
// returned data; nothing is drawn.
class BarcodeEncoderTest : public QObject {
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void symbolSizeInMillimetres_data();
    void symbolSizeInMillimetres();
    void eanDigitsAreWrittenUnderTheBars();
    void placementKeepsProportions_data();
    void placementKeepsProportions();
};

void BarcodeEncoderTest::refusals_data()
{
    // The symbology travels through the data table as an int and is turned back by
    // symbologyFromNumber.
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty QR") << int(Symbology::QrCode) << QString() << u"QR kod oluşturulamadı: içerik boş."_qs;
    QTest::newRow("EAN-13 of eleven digits")
        << int(Symbology::Ean13) << u"12345678901"_qs
        << u"EAN-13 oluşturulamadı: 12 ya da 13 rakam giriniz (13. rakam denetim rakamıdır); \"12345678901\" olmaz."_qs;
    QTest::newRow("EAN-13 of fourteen digits")
        << int(Symbology::Ean13) << u"12345678901234"_qs
        << u"EAN-13 oluşturulamadı: 12 ya da 13 rakam giriniz (13. rakam denetim rakamıdır); \"12345678901234\" olmaz."_qs;
    // An add-on after a plus sign is not accepted and gets the same message as a wrong number of
    // digits.
    QTest::newRow("EAN-13 with an add-on") << int(Symbology::Ean13) << u"590123412345+12"_qs
                                           << u"EAN-13 oluşturulamadı: 12 ya da 13 rakam giriniz (13. rakam denetim "
                                              "rakamıdır); \"590123412345+12\" olmaz."_qs;
    // Arabic-Indic digits are digits to Unicode, yet they get the digit-count message, so only
    // ASCII 0 to 9 are taken as digits.
    QTest::newRow("EAN-13 of Arabic-Indic digits")
        << int(Symbology::Ean13) << u"٥٩٠١٢٣٤١٢٣٤٥"_qs
        << u"EAN-13 oluşturulamadı: 12 ya da 13 rakam giriniz (13. rakam denetim rakamıdır); \"٥٩٠١٢٣٤١٢٣٤٥\" olmaz."_qs;
    // Thirteen digits whose last one does not match the check computed from the first twelve.
    // 5901234123457, the result in eanDigitsAreWrittenUnderTheBars, is the valid form.
    QTest::newRow("EAN-13 wrong check digit") << int(Symbology::Ean13) << u"5901234123458"_qs
                                              << u"EAN-13 oluşturulamadı: denetim rakamı yanlış: \"5901234123458\"."_qs;
    // The dotless ı is outside what Code 128 can carry, so the message sends the user to QR or
    // DataMatrix.
    QTest::newRow("Code 128 with a dotless i")
        << int(Symbology::Code128) << u"Kırmızı"_qs
        << u"Code 128 oluşturulamadı: içerikte bu sembolün taşıyamadığı harfler var (ş, ğ, ı, İ gibi): \"Kırmızı\". "
           "QR kod ya da DataMatrix seçiniz."_qs;
    QTest::newRow("QR beyond its capacity")
        << int(Symbology::QrCode) << QString(3000, u'ğ') << u"QR kod oluşturulamadı: içerik çok uzun (6000 bayt)."_qs;
    QTest::newRow("DataMatrix beyond its capacity")
        << int(Symbology::DataMatrix) << QString(1600, u'ş')
        << u"DataMatrix oluşturulamadı: içerik bu sembol için çok uzun (3200 bayt)."_qs;
}

void BarcodeEncoderTest::refusals()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(QString, message);
    const auto encoded = BarcodeEncoder::encode(symbologyFromNumber(symbology), content);
    QVERIFY(!encoded);
    QCOMPARE(encoded.error().message, message);
}

void BarcodeEncoderTest::symbolSizeInMillimetres_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("content");
    QTest::addColumn<double>("width"); // mm, quiet zones included
    QTest::addColumn<double>("height");
    // Version 1: 21 modules and a quiet zone of 4 on each side.
    QTest::newRow("QR version 1") << int(Symbology::QrCode) << u"A"_qs << 14.5 << 14.5;
    // 10 x 10 modules and a quiet zone of 1 on each side.
    QTest::newRow("DataMatrix 10 x 10") << int(Symbology::DataMatrix) << u"A"_qs << 6.0 << 6.0;
}

void BarcodeEncoderTest::symbolSizeInMillimetres()
{
    QFETCH(int, symbology);
    QFETCH(QString, content);
    QFETCH(double, width);
    QFETCH(double, height);
    const auto symbol = BarcodeEncoder::encode(symbologyFromNumber(symbology), content);
    QVERIFY(symbol);
    // QCOMPARE on doubles is fuzzy in Qt, so tiny rounding in the computed size does not fail the
    // check.
    QCOMPARE(symbol->size.width(), width);
    QCOMPARE(symbol->size.height(), height);
    QVERIFY(symbol->twoDimensional);
    const QRectF all(QPointF(), symbol->size);
    for (const QRectF &module : symbol->rectangles) {
        // Every module rectangle must lie within the size, quiet zone included.
        QVERIFY(all.contains(module));
        // Whole modules of 0.5 mm.
        QCOMPARE(std::fmod(module.width(), 0.5), 0.0);
        QCOMPARE(std::fmod(module.height(), 0.5), 0.0);
    }
}

void BarcodeEncoderTest::eanDigitsAreWrittenUnderTheBars()
{
    // Only twelve digits go in, so the encoder adds the check digit; the captions read thirteen
    // digits ending in 7.
    const auto symbol = BarcodeEncoder::encode(Symbology::Ean13, u"590123412345"_qs);
    QVERIFY(symbol);
    QVERIFY(!symbol->twoDimensional);
    QString digits;
    for (const BarcodeSymbol::Caption &caption : symbol->captions) {
        digits += caption.text;
        // y grows downward, so a caption whose y is greater than the top of the first bar lies
        // below that top.
        QVERIFY(caption.position.y() > symbol->rectangles.first().top());
    }
    QCOMPARE(digits, u"5901234123457"_qs);
}

void BarcodeEncoderTest::placementKeepsProportions_data()
{
    QTest::addColumn<QSizeF>("symbol");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRectF>("placed");
    // The box height of 20 limits the scale to 2, giving 20 × 20, which is centred horizontally at
    // (40 − 20) / 2 = 10.
    QTest::newRow("square in a wide box") << QSizeF(10, 10) << QRectF(0, 0, 40, 20) << QRectF(10, 0, 20, 20);
    // The box width limits the square to 20 × 20. It is centred vertically: 5 + (40 − 20) / 2 =
    // 15.
    QTest::newRow("square in a tall box") << QSizeF(10, 10) << QRectF(5, 5, 20, 40) << QRectF(5, 15, 20, 20);
    // The width limits the scale to 20 / 40 = 0.5, giving 20 × 5, which is centred vertically at
    // (20 − 5) / 2 = 7.5.
    QTest::newRow("strip in a square") << QSizeF(40, 10) << QRectF(0, 0, 20, 20) << QRectF(0, 7.5, 20, 5);
    // With a zero-width box there is no room at all, and an empty rectangle is expected.
    QTest::newRow("no room") << QSizeF(10, 10) << QRectF(0, 0, 0, 20) << QRectF();
}

void BarcodeEncoderTest::placementKeepsProportions()
{
    QFETCH(QSizeF, symbol);
    QFETCH(QRectF, target);
    QFETCH(QRectF, placed);
    // Only the size is filled in, and each row expects the placement to follow from it alone.
    BarcodeSymbol s;
    s.size = symbol;
    QCOMPARE(BarcodePainter::placement(s, target), placed);
}

QTEST_GUILESS_MAIN(BarcodeEncoderTest)
#include "tst_barcodeencoder.moc"
