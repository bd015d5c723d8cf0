/*
 * Checks the unit helpers that label layout relies on: rounding with ties to the even neighbour
 * and its clamped int form, millimetre, pixel and report conversions at a given dpi, the
 * whole-hundredths form of a millimetre length with its comma-decimal text, and the process-wide
 * screen density. Each `_data` function feeds rows to the test of the same name through QFETCH.
 * densitySeam changes global state, so it resets the density both before and after its checks.
 */
#include "core/labels/ScreenDensity.h"
#include "core/labels/Units.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace lorvan::labels;

class TestLabelUnits : public QObject {
    Q_OBJECT

private slots:
    void roundsTiesToEven_data();
    void roundsTiesToEven();
    void roundToIntNeverOverflows();
    void conversions_data();
    void conversions();
    void densitySeam();
    void hundredths_data();
    void hundredths();
};

void TestLabelUnits::hundredths_data()
{
    QTest::addColumn<double>("millimetres");
    QTest::addColumn<qint64>("hundredths"); // -1: refused
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 210.0 << qint64(21000) << "210";
    QTest::newRow("one decimal") << 63.5 << qint64(6350) << "63,5";
    // 38.1 has no exact binary form, so this row checks that scaling by 100 still lands on 3810
    // and not on a neighbour.
    QTest::newRow("binary fraction below") << 38.1 << qint64(3810) << "38,1";
    QTest::newRow("two decimals") << 2.54 << qint64(254) << "2,54";
    // The smallest step becomes 1, and its text keeps the leading zero.
    QTest::newRow("a hundredth") << 0.01 << qint64(1) << "0,01";
    // The sign survives in both the count and the text.
    QTest::newRow("negative") << -1.25 << qint64(-125) << "-1,25";
    // 3e7 mm would be 3e9 hundredths, which fits easily in a qint64, yet it is refused, so the
    // accepted range is narrower than the integer type.
    QTest::newRow("beyond a column") << 3e7 << qint64(-1) << "";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(-1) << "";
}

void TestLabelUnits::hundredths()
{
    QFETCH(double, millimetres);
    QFETCH(qint64, hundredths);
    QFETCH(QString, text);
    const auto converted = Units::toHundredths(millimetres);
    // The optional must be empty on exactly the -1 rows, so a refused good row and an accepted bad
    // row both fail here.
    QCOMPARE(converted.has_value(), hundredths != -1);
    // Refused rows end here and leave their text column unused.
    if (!converted)
        return;
    QCOMPARE(*converted, hundredths);
    // The text uses a decimal comma and drops trailing zeros: 6350 gives "63,5" and 21000 gives
    // "210".
    QCOMPARE(Units::hundredthsText(*converted), text);
}

void TestLabelUnits::roundsTiesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("7.5 up to even") << 7.5 << 8;
    QTest::newRow("6.5 down to even") << 6.5 << 6;
    QTest::newRow("2.4") << 2.4 << 2;
    QTest::newRow("2.6") << 2.6 << 3;
    // Exact halves go to the even neighbour, 62.5 to 62 and 63.5 to 64, so half-millimetre widths
    // do not all drift upward.
    QTest::newRow("62.5 label width") << 62.5 << 62;
    QTest::newRow("63.5 label width") << 63.5 << 64;
    // 0.5 rounds to 0, where round-half-up would give 1.
    QTest::newRow("0.5") << 0.5 << 0;
    // Negative ties also go to even (-2.5 to -2, -3.5 to -4), not away from zero.
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("-2.4") << -2.4 << -2;
    // Only exact halves count as ties; a value just below one rounds down.
    QTest::newRow("just under a tie") << 7.4999999 << 7;
}

void TestLabelUnits::roundsTiesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    // The double and int forms are checked on the same row, so they must agree on every value.
    QCOMPARE(Units::roundToEven(value), double(expected));
    QCOMPARE(Units::roundToEvenInt(value), expected);
}

void TestLabelUnits::roundToIntNeverOverflows()
{
    // Values beyond int range clamp to its limits instead of overflowing.
    QCOMPARE(Units::roundToEvenInt(1e20), std::numeric_limits<int>::max());
    QCOMPARE(Units::roundToEvenInt(-1e20), std::numeric_limits<int>::min());
    // NaN maps to 0, and positive infinity clamps like any large value.
    QCOMPARE(Units::roundToEvenInt(std::numeric_limits<double>::quiet_NaN()), 0);
    QCOMPARE(Units::roundToEvenInt(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
}

void TestLabelUnits::conversions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    // Pixels per millimetre is dpi / 25.4: 96 / 25.4 = 3.7795275591.
    QTest::newRow("pixels per mm at 96") << "ppmm" << 96.0 << 0.0 << 3.7795275591 << 1e-9;
    QTest::newRow("pixels per mm at 120") << "ppmm" << 120.0 << 0.0 << 4.7244094488 << 1e-9;
    // The zero tolerance shows the result is a whole pixel count: 20 × 3.7795 = 75.59 rounds to
    // 76, 38 mm gives 143.62 → 144, and 63 mm at 120 dpi gives 297.64 → 298.
    QTest::newRow("Soldan 20 mm to pixels") << "mm>px" << 96.0 << 20.0 << 76.0 << 0.0;
    QTest::newRow("label height 38 mm to pixels") << "mm>px" << 96.0 << 38.0 << 144.0 << 0.0;
    QTest::newRow("label width 63 mm to pixels") << "mm>px" << 96.0 << 63.0 << 238.0 << 0.0;
    QTest::newRow("label width 63 mm to pixels at 120") << "mm>px" << 120.0 << 63.0 << 298.0 << 0.0;
    // This direction is not rounded: 189 / 3.7795 = 50.00625 mm, and 189 × 25.4 / 120 = 40.005 mm.
    QTest::newRow("189 px to mm at 96") << "px>mm" << 96.0 << 189.0 << 50.006 << 0.0005;
    QTest::newRow("189 px to mm at 120") << "px>mm" << 120.0 << 189.0 << 40.005 << 0.0005;
    // Report units take no dpi and come to 3.78 per millimetre here: 63 × 3.78 = 238.14 and 3 ×
    // 3.78 = 11.34.
    QTest::newRow("label width to report") << "mm>report" << 96.0 << 63.0 << 238.14 << 1e-9;
    QTest::newRow("gap to report") << "mm>report" << 96.0 << 3.0 << 11.34 << 1e-9;
    // These values match going through millimetres: 76 / 3.7795 = 20.1083 mm, × 3.78 = 76.0095;
    // 189 px at 120 dpi is 40.005 mm, × 3.78 = 151.22.
    QTest::newRow("SOL 76 at 96") << "px>report" << 96.0 << 76.0 << 76.0095 << 1e-9;
    QTest::newRow("EN 189 at 96") << "px>report" << 96.0 << 189.0 << 189.02 << 0.005;
    QTest::newRow("EN 189 at 120") << "px>report" << 120.0 << 189.0 << 151.22 << 0.005;
}

void TestLabelUnits::conversions()
{
    QFETCH(QString, kind);
    QFETCH(double, dpi);
    QFETCH(double, input);
    QFETCH(double, expected);
    QFETCH(double, tolerance);

    // The row's own dpi feeds every pixel conversion, so the global ScreenDensity plays no part in
    // these rows.
    const double ppmm = Units::pixelsPerMillimetre(dpi);
    double actual = 0;
    if (kind == "ppmm")
        actual = ppmm;
    else if (kind == "mm>px")
        actual = Units::millimetresToPixels(input, ppmm);
    else if (kind == "px>mm")
        actual = Units::pixelsToMillimetres(input, ppmm);
    else if (kind == "mm>report")
        actual = Units::millimetresToReport(input);
    else if (kind == "px>report")
        actual = Units::pixelsToReport(input, ppmm);
    else
        QFAIL("unknown conversion");
    // Zero-tolerance rows demand exact equality; on failure, both values are printed to six
    // decimals.
    QVERIFY2(std::abs(actual - expected) <= tolerance,
             qPrintable(QStringLiteral("%1 instead of %2").arg(actual, 0, 'f', 6).arg(expected, 0, 'f', 6)));
}

void TestLabelUnits::densitySeam()
{
    // Resetting first means an earlier test's setting cannot leak in; the default is 96 dpi.
    ScreenDensity::reset();
    QCOMPARE(ScreenDensity::logicalDpi(), 96.0);

    QVERIFY(ScreenDensity::setLogicalDpi(120).ok());
    // The seam must give the same pixels per millimetre as Units for the dpi it holds.
    QCOMPARE(ScreenDensity::pixelsPerMillimetre(), Units::pixelsPerMillimetre(120));

    // A zero dpi would turn every item position into infinity; it is refused and the old value kept.
    for (double bad : {0.0, -96.0, std::numeric_limits<double>::quiet_NaN()}) {
        const auto refused = ScreenDensity::setLogicalDpi(bad);
        QVERIFY(!refused.ok());
        // Only the fixed opening of the refusal message is checked.
        QVERIFY(refused.error().message.contains(QStringLiteral("Ekran çözünürlüğü geçersiz")));
        // After each refusal, NaN included, the 120 set above is still in force.
        QCOMPARE(ScreenDensity::logicalDpi(), 120.0);
    }
    // Reset again so later tests start from 96.
    ScreenDensity::reset();
    QCOMPARE(ScreenDensity::logicalDpi(), 96.0);
}

QTEST_GUILESS_MAIN(TestLabelUnits)
#include "tst_labelunits.moc"
