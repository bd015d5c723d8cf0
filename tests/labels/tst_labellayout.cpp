/*
 * Checks three builders that turn a LabelTemplate into sizes for different surfaces.
 * LabelReportGeometry gives page, band and column sizes plus item boxes in report units.
 * StartPositionMap gives a small sheet picture with one numbered button per label position.
 * DesignSurface sizes the label editor in screen pixels, and also places, stacks and clamps items
 * on it. Screen resolution comes in as pixels per millimetre from Units. The builders that can
 * fail return a result with ok() and error().message, and the tests check both outcomes.
 */
#include "core/labels/DesignSurface.h"
#include "core/labels/LabelReportGeometry.h"
#include "core/labels/StartPositionMap.h"
#include "core/labels/Units.h"

#include <QtTest>

#include <cmath>

using namespace lorvan::labels;

namespace {

const double kPpmm96 = Units::pixelsPerMillimetre(96);
const double kPpmm120 = Units::pixelsPerMillimetre(120);

// Absolute-tolerance comparison for doubles whose expected values are written to two or four
// decimals.
bool near(double actual, double expected, double tolerance) { return std::abs(actual - expected) <= tolerance; }

// Sets only kind, text and the pixel box; font size and style flags stay at their TemplateItem
// defaults.
TemplateItem item(TemplateItem::Kind kind, const QString &text, int left, int top, int width, int height)
{
    TemplateItem i;
    i.kind = kind;
    i.text = text;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = height;
    return i;
}

} // namespace

// Lets std::optional<QPointF> travel through a QTest data column, which freePlace needs for its
// "no place found" rows.
Q_DECLARE_METATYPE(std::optional<QPointF>)

class TestLabelLayout : public QObject {
    Q_OBJECT

private slots:
    void bandOfTheDefaultTemplate();
    void itemBoxesInReportUnits_data();
    void itemBoxesInReportUnits();
    void itemTextsAndStyles();
    void wizardPreviewOutline();
    void unprintableTemplatesBuildNothing();

    void startMapOfTheDefaultTemplate();
    void startMapShapes_data();
    void startMapShapes();
    void startMapRefusesAbsurdSheets();

    void designSurfaceSize_data();
    void designSurfaceSize();
    void newItemsStackAndWrap();
    void freePlace_data();
    void freePlace();
    void keptInside_data();
    void keptInside();
};

void TestLabelLayout::bandOfTheDefaultTemplate()
{
    // Report widths are millimetres times 3.78: column 63 × 3.78 = 238.14, gap 3 × 3.78 = 11.34,
    // and band (38 + 3) × 3.78 = 154.98. Page size and margins stay in whole millimetres.
    const auto g = LabelReportGeometry::build(LabelTemplate::defaults(), {}, kPpmm96);
    QVERIFY(g.ok());
    QCOMPARE(g->paperWidthMm, 210);
    QCOMPARE(g->paperHeightMm, 297);
    QCOMPARE(g->leftMarginMm, 7);
    QCOMPARE(g->rightMarginMm, 7);
    QCOMPARE(g->topMarginMm, 15);
    QCOMPARE(g->bottomMarginMm, 15);
    QCOMPARE(g->columns, 3);
    QVERIFY(near(g->bandHeight, 154.98, 1e-9));
    QVERIFY(near(g->columnWidth, 238.14, 1e-9));
    QVERIFY(near(g->columnGap, 11.34, 1e-9));
    // Without the fourth argument no outline is requested.
    QVERIFY(!g->hasOutline);
}

void TestLabelLayout::itemBoxesInReportUnits_data()
{
    QTest::addColumn<double>("pixelsPerMillimetre");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("reportUnits");
    QTest::addColumn<double>("tolerance");

    // The expected values follow pixels / pixelsPerMillimetre × 3.78: 76 / 3.7795 × 3.78 ≈
    // 76.0095. At 120 dpi, 189 / 4.7244 × 3.78 ≈ 151.22, so the same pixel box is smaller on the
    // report when designed on a denser screen.
    QTest::newRow("SOL 76 at 96 dpi") << kPpmm96 << 76 << 76.0095 << 1e-9;
    QTest::newRow("189 px at 96 dpi") << kPpmm96 << 189 << 189.02 << 0.005;
    QTest::newRow("189 px at 120 dpi") << kPpmm120 << 189 << 151.22 << 0.005;
}

void TestLabelLayout::itemBoxesInReportUnits()
{
    QFETCH(double, pixelsPerMillimetre);
    QFETCH(int, pixels);
    QFETCH(double, reportUnits);
    QFETCH(double, tolerance);

    // Each of the four values goes through the conversion on its own; a swapped pair shows here.
    const QList<TemplateItem> items{
        item(TemplateItem::Kind::CardField, "ADI_SOYADI", pixels, 1, 2, 3),
        item(TemplateItem::Kind::CardField, "ADI_SOYADI", 1, pixels, 2, 3),
        item(TemplateItem::Kind::CardField, "ADI_SOYADI", 1, 2, pixels, 3),
        item(TemplateItem::Kind::CardField, "ADI_SOYADI", 1, 2, 3, pixels),
    };
    const auto g = LabelReportGeometry::build(LabelTemplate::defaults(), items, pixelsPerMillimetre);
    QVERIFY(g.ok());
    // One box per item, in item order, so boxes[k] can be matched to the kth item.
    QCOMPARE(g->boxes.size(), 4);
    QVERIFY(near(g->boxes[0].left, reportUnits, tolerance));
    QVERIFY(near(g->boxes[1].top, reportUnits, tolerance));
    QVERIFY(near(g->boxes[2].width, reportUnits, tolerance));
    QVERIFY(near(g->boxes[3].height, reportUnits, tolerance));
    // The label itself is in millimetres and keeps its size on every screen.
    QVERIFY(near(g->columnWidth, 238.14, 1e-9));
}

void TestLabelLayout::itemTextsAndStyles()
{
    TemplateItem field = item(TemplateItem::Kind::CardField, "IS_IL", 10, 10, 100, 15);
    field.fontSize = 12;
    field.bold = true;
    // DURUM 1 is what storedRowsReadBack writes for CustomText, so this item keeps its literal
    // text.
    TemplateItem fixed = item(TemplateItem::kindFromDurum(1), QStringLiteral("Sayın"), 10, 28, 40, 15);
    fixed.italic = true;
    const auto g = LabelReportGeometry::build(LabelTemplate::defaults(), {field, fixed}, kPpmm96);
    QVERIFY(g.ok());
    QCOMPARE(g->boxes.size(), 2);

    // A card field becomes a data expression naming the column in quotes inside
    // [EtiketKart."..."], while font size and bold/italic flags are copied per item.
    QCOMPARE(g->boxes[0].text, QStringLiteral("[EtiketKart.\"IS_IL\"]"));
    QVERIFY(g->boxes[0].isDataExpression);
    QCOMPARE(g->boxes[0].fontSize, 12);
    QVERIFY(g->boxes[0].bold);
    QVERIFY(!g->boxes[0].italic);

    QCOMPARE(g->boxes[1].text, QStringLiteral("Sayın"));
    QVERIFY(!g->boxes[1].isDataExpression);
    QVERIFY(!g->boxes[1].bold);
    QVERIFY(g->boxes[1].italic);
}

void TestLabelLayout::wizardPreviewOutline()
{
    // The outline is the label itself, without the gap: 63 × 3.78 = 238.14 wide and 38 × 3.78 =
    // 143.64 high, against the 154.98 band that includes the vertical gap.
    const auto g = LabelReportGeometry::build(LabelTemplate::defaults(), {}, kPpmm96, true);
    QVERIFY(g.ok());
    QVERIFY(g->hasOutline);
    QVERIFY(near(g->outlineWidth, 238.14, 1e-9));
    QVERIFY(near(g->outlineHeight, 143.64, 1e-9));
}

void TestLabelLayout::unprintableTemplatesBuildNothing()
{
    LabelTemplate flat = LabelTemplate::defaults();
    flat.labelHeight = 0;
    flat.verticalGap = 0;
    // A row of no height is refused here just as LabelGrid refuses it, and no geometry is
    // returned.
    const auto refused = LabelReportGeometry::build(flat, {}, kPpmm96);
    QVERIFY(!refused.ok());
    QVERIFY(refused.error().message.contains(QStringLiteral("Etiket Boyu ile Dikey Ara Mesafe")));

    // A card field whose name is not a valid column is refused, with the raw name quoted in the
    // message, instead of being spliced into an expression.
    const TemplateItem damaged = item(TemplateItem::Kind::CardField, QStringLiteral("IS_IL\"] + [X"), 1, 1, 1, 1);
    const auto badField = LabelReportGeometry::build(LabelTemplate::defaults(), {damaged}, kPpmm96);
    QVERIFY(!badField.ok());
    QCOMPARE(badField.error().message, QStringLiteral("Şablondaki \"IS_IL\"] + [X\" alanı bir kart alanı değil; "
                                                      "şablonu silip yeniden oluşturunuz."));

    // Zero pixels per millimetre is refused before any pixel-to-millimetre division.
    const auto noScreen = LabelReportGeometry::build(LabelTemplate::defaults(), {}, 0.0);
    QVERIFY(!noScreen.ok());
    QVERIFY(noScreen.error().message.startsWith(QStringLiteral("Ekran çözünürlüğü geçersiz")));
}

void TestLabelLayout::startMapOfTheDefaultTemplate()
{
    // The picture is the sheet at a tenth of screen scale: 210 × 0.37795 ≈ 79 by 297 × 0.37795 ≈
    // 112. It holds one button per position, 18 on the default sheet.
    const auto map = StartPositionMap::build(LabelTemplate::defaults(), kPpmm96);
    QVERIFY(map.ok());
    QCOMPARE(map->size, QSize(79, 112));
    QCOMPARE(map->buttons.size(), 18);

    // Buttons are 63 × 0.378 ≈ 24 wide and 38 × 0.378 ≈ 14 high. Lefts step by 25 from a 3-pixel
    // margin, and tops step by 15 from 6.
    const int lefts[] = {3, 28, 53};
    const int tops[] = {6, 21, 36, 51, 66, 81};
    for (int i = 0; i < 18; ++i) {
        const StartPositionButton &b = map->buttons[i];
        QCOMPARE(b.number, i + 1);
        // Button i sits in row i / 3 and column i % 3 and is numbered i + 1, matching LabelGrid's
        // row-major positions.
        QCOMPARE(b.rect, QRect(lefts[i % 3], tops[i / 3], 24, 14));
    }
}

void TestLabelLayout::startMapShapes_data()
{
    QTest::addColumn<LabelTemplate>("labelTemplate");
    QTest::addColumn<double>("pixelsPerMillimetre");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QRect>("lastButton");

    LabelTemplate twoColumns = LabelTemplate::defaults();
    twoColumns.columnCount = 2;
    twoColumns.labelWidth = 99;
    LabelTemplate shortSheet = LabelTemplate::defaults();
    shortSheet.pageHeight = 70;
    LabelTemplate flatRow = LabelTemplate::defaults();
    flatRow.labelHeight = 0;
    flatRow.verticalGap = 0;
    LabelTemplate noColumns = LabelTemplate::defaults();
    noColumns.columnCount = -1;

    // 99 mm labels: 37.422 wide, lefts 3 and Round(37.422 + 3 + 1.134) = 42.
    QTest::newRow("two columns") << twoColumns << kPpmm96 << QSize(79, 112) << 12 << QRect(42, 81, 37, 14);
    // The sheet and margins grow with the screen, the label buttons do not.
    QTest::newRow("default at 120 dpi") << LabelTemplate::defaults() << kPpmm120 << QSize(99, 140) << 18
                                        << QRect(53, 82, 24, 14);
    // A sheet with no room for a row, a row of no height or negative columns still builds a map of
    // the sheet's size, only with no buttons; it is not refused.
    QTest::newRow("no row fits") << shortSheet << kPpmm96 << QSize(79, 26) << 0 << QRect();
    QTest::newRow("row of no height") << flatRow << kPpmm96 << QSize(79, 112) << 0 << QRect();
    QTest::newRow("negative columns") << noColumns << kPpmm96 << QSize(79, 112) << 0 << QRect();
}

void TestLabelLayout::startMapShapes()
{
    QFETCH(LabelTemplate, labelTemplate);
    QFETCH(double, pixelsPerMillimetre);
    QFETCH(QSize, size);
    QFETCH(int, buttons);
    QFETCH(QRect, lastButton);

    const auto map = StartPositionMap::build(labelTemplate, pixelsPerMillimetre);
    QVERIFY(map.ok());
    QCOMPARE(map->size, size);
    QCOMPARE(map->buttons.size(), buttons);
    // The last button's number equals the button count, so numbering is continuous from 1.
    if (buttons > 0) {
        QCOMPARE(map->buttons.last().number, buttons);
        QCOMPARE(map->buttons.last().rect, lastButton);
    }
}

void TestLabelLayout::startMapRefusesAbsurdSheets()
{
    // 196 columns of 1 mm fill the 210 − 14 = 196 mm usable width, and 267 rows of 1 mm fill the
    // height. That makes 196 × 267 = 52332 labels on a page, above the map's limit.
    LabelTemplate tiny = LabelTemplate::defaults();
    tiny.labelHeight = 1;
    tiny.verticalGap = 0;
    tiny.labelWidth = 1;
    tiny.horizontalGap = 0;
    tiny.columnCount = 196;
    const auto map = StartPositionMap::build(tiny, kPpmm96);
    QVERIFY(!map.ok());
    QCOMPARE(map.error().message,
             QStringLiteral("\"SABLON\" şablonunun bir sayfasında 52332 etiket var; başlangıç haritası en çok "
                            "10000 etiket gösterebilir."));
}

void TestLabelLayout::designSurfaceSize_data()
{
    QTest::addColumn<double>("pixelsPerMillimetre");
    QTest::addColumn<QSize>("size");

    // 63 × 3.7795 ≈ 238.1 rounds to 238 and 38 × 3.7795 ≈ 143.6 to 144. At 120 dpi, 297.6 and
    // 179.5 round to 298 and 180.
    QTest::newRow("96 dpi") << kPpmm96 << QSize(238, 144);
    QTest::newRow("120 dpi grows by a quarter") << kPpmm120 << QSize(298, 180);
}

void TestLabelLayout::designSurfaceSize()
{
    QFETCH(double, pixelsPerMillimetre);
    QFETCH(QSize, size);
    QCOMPARE(DesignSurface::size(LabelTemplate::defaults(), pixelsPerMillimetre), size);
}

void TestLabelLayout::newItemsStackAndWrap()
{
    // Items start at (10, 10) and step 18 pixels down. After a top at or beyond the 144-pixel
    // height, the next item moves 10 to the right and starts again at 28.
    const QList<QPoint> corners = DesignSurface::placeItems(144, 11);
    const QList<QPoint> expected{
        {10, 10},
        {10, 28},
        {10, 46},
        {10, 64},
        {10, 82},
        {10, 100},
        {10, 118},
        {10, 136},
        // The ninth still goes below the 144-pixel edge: the wrap looks at the previous top.
        {10, 154},
        {20, 28},
        {20, 46},
    };
    QCOMPARE(corners, expected);
    // New items are the surface width less 20, leaving the 10-pixel inset on both sides: 238 →
    // 218.
    QCOMPARE(DesignSurface::newItemWidth(238), 218);
    // Zero items give no corners.
    QVERIFY(DesignSurface::placeItems(144, 0).isEmpty());
}

void TestLabelLayout::freePlace_data()
{
    QTest::addColumn<QList<QRectF>>("taken");
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QPointF>("preferred");
    QTest::addColumn<std::optional<QPointF>>("expected");

    // Each case places a 40 × 15 item on a 238 × 144 label. A spot below or beside a taken
    // rectangle starts one pixel past its edge: 10 + 15 = 25 gives y 26, and 46 + 15 = 61 gives
    // 62.
    const QSizeF text(40, 15);
    QTest::newRow("empty label: the preferred corner")
        << QList<QRectF>{} << text << QPointF(10, 10) << std::optional<QPointF>(QPointF(10, 10));
    QTest::newRow("preferred corner covered: under the item there")
        << QList<QRectF>{QRectF(10, 10, 218, 15)} << text << QPointF(10, 10) << std::optional<QPointF>(QPointF(10, 26));
    QTest::newRow("full-width stack: under its last item")
        << QList<QRectF>{QRectF(10, 10, 218, 15), QRectF(10, 28, 218, 15), QRectF(10, 46, 218, 15)} << text
        << QPointF(10, 10) << std::optional<QPointF>(QPointF(10, 62));
    QTest::newRow("a column on the left: beside it")
        << QList<QRectF>{QRectF(0, 0, 100, 144)} << text << QPointF(10, 10) << std::optional<QPointF>(QPointF(101, 10));
    // A label that is fully taken, or an item larger than the label, gives no position rather than
    // an overlapping or overhanging one.
    QTest::newRow("no room anywhere") << QList<QRectF>{QRectF(0, 0, 238, 144)} << text << QPointF(10, 10)
                                      << std::optional<QPointF>();
    QTest::newRow("larger than the label")
        << QList<QRectF>{} << QSizeF(300, 10) << QPointF(10, 10) << std::optional<QPointF>();
}

void TestLabelLayout::freePlace()
{
    QFETCH(QList<QRectF>, taken);
    QFETCH(QSizeF, item);
    QFETCH(QPointF, preferred);
    QFETCH(std::optional<QPointF>, expected);
    const QSizeF label(238, 144);
    const auto found = DesignSurface::freePlace(label, taken, item, preferred);
    QCOMPARE(found, expected);
    // Besides the exact corner, a found place must lie wholly on the label and intersect none of
    // the taken rectangles.
    if (found) {
        const QRectF placed(*found, item);
        QVERIFY(QRectF(QPointF(0, 0), label).contains(placed));
        for (const QRectF &other : taken)
            QVERIFY(!other.intersects(placed));
    }
}

void TestLabelLayout::keptInside_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("expected");
    // Rectangles are moved, never resized, to lie inside 238 × 144: 200 + 50 = 250 moves left to
    // 238 − 50 = 188, and 140 + 15 = 155 moves up to 129. One wider than the label is pinned at
    // left 0.
    QTest::newRow("inside stays") << QRectF(10, 10, 50, 15) << QRectF(10, 10, 50, 15);
    QTest::newRow("past the right edge") << QRectF(200, 10, 50, 15) << QRectF(188, 10, 50, 15);
    QTest::newRow("above and left") << QRectF(-5.5, -3, 50, 15) << QRectF(0, 0, 50, 15);
    QTest::newRow("below the bottom") << QRectF(10, 140, 50, 15) << QRectF(10, 129, 50, 15);
    QTest::newRow("wider than the label: at its left edge") << QRectF(30, 10, 300, 15) << QRectF(0, 10, 300, 15);
}

void TestLabelLayout::keptInside()
{
    QFETCH(QRectF, rect);
    QFETCH(QRectF, expected);
    QCOMPARE(DesignSurface::keptInside(rect, QSizeF(238, 144)), expected);
}

QTEST_GUILESS_MAIN(TestLabelLayout)
#include "tst_labellayout.moc"
