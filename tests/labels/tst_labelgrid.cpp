/*
 * Checks how LabelGrid divides a label sheet into rows, columns and printed positions. Each
 * `_data` function fills a QtTest table that its matching test reads row by row with QFETCH. Each
 * test builds a fresh LabelGrid from a LabelTemplate and reads rowsPerPage, labelsPerPage,
 * columnLeft, rowTop or slotOf. slotOf returns a result that is either a LabelSlot or an error
 * message, and both outcomes are checked. By the expected numbers, the default template has 3
 * columns of 63 mm with 3 mm gaps from a 7 mm margin, and rows of 38 mm plus a 3 mm gap below a 15
 * mm top margin on a 297 mm page.
 */
#include "core/labels/LabelGrid.h"

#include <QtTest>

#include <limits>

using namespace lorvan::labels;

class TestLabelGrid : public QObject {
    Q_OBJECT

private slots:
    void rowsPerPage_data();
    void rowsPerPage();
    void cornersOfTheDefaultSheet();
    void slotOfEachPrintedLabel_data();
    void slotOfEachPrintedLabel();
    void cardsFillSheetsInTurn_data();
    void cardsFillSheetsInTurn();
    void slotsAreRefusedForBadInput_data();
    void slotsAreRefusedForBadInput();
};

namespace {

// Copies the default template and replaces only the five measures that decide how many rows fit
// down the page, so every other measure stays at its default.
LabelTemplate withHeights(int pageHeight, int top, int bottom, int labelHeight, int gap)
{
    LabelTemplate t = LabelTemplate::defaults();
    t.pageHeight = pageHeight;
    t.topMargin = top;
    t.bottomMargin = bottom;
    t.labelHeight = labelHeight;
    t.verticalGap = gap;
    return t;
}

// A common A4 sheet of 21 labels of 63.5 x 38.1 mm, whose seven rows fill the usable height exactly.
LabelTemplate sheetOf21()
{
    LabelTemplate t = LabelTemplate::defaults();
    // Read as hundredths of a millimetre, the values match the expected corners below:
    // columnLeft(1) is 7.21 + 63.50 + 2.54 = 73.25, and the usable height is 297 − 2 × 15.15 =
    // 266.7.
    t.exact = ExactSheet{721, 721, 1515, 1515, 21000, 29700, 6350, 3810, 254, 0};
    return t;
}

} // namespace

void TestLabelGrid::rowsPerPage_data()
{
    QTest::addColumn<LabelTemplate>("labelTemplate");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("labels");

    // Usable height is page height minus both margins, and a row costs label height plus gap: 297
    // − 30 = 267, and 267 / 41 truncates to 6 rows, times 3 columns gives 18.
    QTest::newRow("defaults: Trunc(267 / 41)") << LabelTemplate::defaults() << 6 << qint64(18);
    // 275 − 30 = 245 and 245 / 41 ≈ 5.98, so a sixth row is refused even though the label alone
    // would fit in the last 40 mm.
    QTest::newRow("last row needs its gap too") << withHeights(275, 15, 15, 38, 3) << 5 << qint64(15);
    QTest::newRow("exactly six rows with gaps") << withHeights(276, 15, 15, 38, 3) << 6 << qint64(18);
    // Every case with a usable height below one row, or a row of zero or negative height, yields 0
    // rows and 0 labels rather than a division error or a negative count.
    QTest::newRow("usable height below one label and gap") << withHeights(70, 15, 15, 38, 3) << 0 << qint64(0);
    QTest::newRow("negative usable height") << withHeights(20, 15, 15, 38, 3) << 0 << qint64(0);
    QTest::newRow("row of no height") << withHeights(297, 15, 15, 0, 0) << 0 << qint64(0);
    QTest::newRow("row of negative height") << withHeights(297, 15, 15, 10, -20) << 0 << qint64(0);
    // labelsPerPage is 64-bit: int max rows × 3 columns would overflow int, and the expected value
    // is computed in qint64.
    QTest::newRow("huge sheet saturates")
        << withHeights(std::numeric_limits<int>::max(), 0, 0, 1, 0) << std::numeric_limits<int>::max()
        << qint64(std::numeric_limits<int>::max()) * 3;
    // 266.7 / 38.1 is 6.99999... in binary floating point.
    QTest::newRow("exact sheet whose rows fill it") << sheetOf21() << 7 << qint64(21);
}

void TestLabelGrid::rowsPerPage()
{
    QFETCH(LabelTemplate, labelTemplate);
    QFETCH(int, rows);
    QFETCH(qint64, labels);
    // A fresh grid per row, so no state from one template can leak into the next case.
    const LabelGrid grid(labelTemplate);
    QCOMPARE(grid.rowsPerPage(), rows);
    QCOMPARE(grid.labelsPerPage(), labels);
}

void TestLabelGrid::cornersOfTheDefaultSheet()
{
    const LabelGrid grid(LabelTemplate::defaults());
    // Column lefts step by label width plus gap: 7, 7 + 66, 7 + 132. Row tops step by 41 from 15,
    // so row 5 starts at 15 + 5 × 41 = 220.
    QCOMPARE(grid.columnLeft(0), 7.0);
    QCOMPARE(grid.columnLeft(1), 73.0);
    QCOMPARE(grid.columnLeft(2), 139.0);
    QCOMPARE(grid.rowTop(0), 15.0);
    QCOMPARE(grid.rowTop(1), 56.0);
    QCOMPARE(grid.rowTop(5), 220.0);

    // The exact sheet is used where there is one, not the whole millimetres beside it.
    const LabelGrid exact(sheetOf21());
    // Hundredths give fractional millimetres: 7.21 + 2 × 66.04 = 139.29, and 15.15 + 6 × 38.1 =
    // 243.75 for the seventh row.
    QCOMPARE(exact.columnLeft(1), 73.25);
    QCOMPARE(exact.columnLeft(2), 139.29);
    QCOMPARE(exact.rowTop(6), 243.75);
}

void TestLabelGrid::slotOfEachPrintedLabel_data()
{
    QTest::addColumn<qint64>("labelIndex");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<LabelSlot>("expected");

    // {page, position, row, column, left mm, top mm} on the default template.
    QTest::newRow("first label, start 1") << qint64(0) << qint64(1) << LabelSlot{0, 1, 0, 0, 7, 15};
    // Position on the first sheet is labelIndex + start, counted from 1 and read across rows:
    // position 2 is row 0, column 1, at left 73.
    QTest::newRow("single card at start 2 prints at 2") << qint64(0) << qint64(2) << LabelSlot{0, 2, 0, 1, 73, 15};
    QTest::newRow("first of five at start 4") << qint64(0) << qint64(4) << LabelSlot{0, 4, 1, 0, 7, 56};
    // Index 4 from start 4 gives position 8, which is row (8 − 1) / 3 = 2 and column (8 − 1) % 3 =
    // 1, so the corner is (73, 15 + 2 × 41 = 97).
    QTest::newRow("fifth of five at start 4") << qint64(4) << qint64(4) << LabelSlot{0, 8, 2, 1, 73, 97};
    QTest::newRow("last position of the sheet") << qint64(17) << qint64(1) << LabelSlot{0, 18, 5, 2, 139, 220};
    QTest::newRow("next sheet starts at position 1") << qint64(18) << qint64(1) << LabelSlot{1, 1, 0, 0, 7, 15};
    // Index 15 from start 4 would be position 19, past the 18 on a sheet, so it wraps to the next
    // sheet, where counting restarts at position 1.
    QTest::newRow("start applies to the first sheet only") << qint64(15) << qint64(4) << LabelSlot{1, 1, 0, 0, 7, 15};
    QTest::newRow("last start position") << qint64(1) << qint64(18) << LabelSlot{1, 1, 0, 0, 7, 15};
}

void TestLabelGrid::slotOfEachPrintedLabel()
{
    QFETCH(qint64, labelIndex);
    QFETCH(qint64, start);
    QFETCH(LabelSlot, expected);

    // slotOf is called with only an index and a start; page, row, column and millimetre corner all
    // come from the grid.
    const auto slot = LabelGrid(LabelTemplate::defaults()).slotOf(labelIndex, start);
    QVERIFY2(slot.ok(), qPrintable(slot.error().message));
    QCOMPARE(slot->page, expected.page);
    QCOMPARE(slot->position, expected.position);
    QCOMPARE(slot->row, expected.row);
    QCOMPARE(slot->column, expected.column);
    QCOMPARE(slot->leftMm, expected.leftMm);
    QCOMPARE(slot->topMm, expected.topMm);
}

void TestLabelGrid::cardsFillSheetsInTurn_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QList<int>>("labelsPerSheet");

    QTest::newRow("twenty cards") << 20 << qint64(1) << QList<int>{18, 2};
    QTest::newRow("five cards from position 4") << 5 << qint64(4) << QList<int>{5};
    QTest::newRow("one card from position 2") << 1 << qint64(2) << QList<int>{1};
    QTest::newRow("eighteen cards from position 18") << 18 << qint64(18) << QList<int>{1, 17};
}

void TestLabelGrid::cardsFillSheetsInTurn()
{
    QFETCH(int, cards);
    QFETCH(qint64, start);
    QFETCH(QList<int>, labelsPerSheet);

    const LabelGrid grid(LabelTemplate::defaults());
    QList<int> counted;
    QSet<QPair<qint64, qint64>> used;
    // Places cards 0 to cards − 1 one after another and tallies how many land on each page.
    for (int k = 0; k < cards; ++k) {
        const auto slot = grid.slotOf(k, start);
        QVERIFY(slot.ok());
        // Grows the tally list whenever a page index first appears, so sheets are counted in page
        // order.
        if (counted.size() <= slot->page)
            counted.resize(slot->page + 1);
        ++counted[slot->page];
        // Two cards must never share a page and position; a set of (page, position) pairs catches
        // a repeat.
        QVERIFY2(!used.contains({slot->page, slot->position}), "two labels on one position");
        used.insert({slot->page, slot->position});
    }
    QCOMPARE(counted, labelsPerSheet);
}

void TestLabelGrid::slotsAreRefusedForBadInput_data()
{
    QTest::addColumn<LabelTemplate>("labelTemplate");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QString>("message");

    LabelTemplate noColumns = LabelTemplate::defaults();
    noColumns.columnCount = 0;
    LabelTemplate flatRow = LabelTemplate::defaults();
    flatRow.labelHeight = 0;
    flatRow.verticalGap = 0;

    // Start must lie between 1 and the labels per page, so 0 and 19 are both refused on the
    // default 18-label sheet.
    QTest::newRow("start 0") << LabelTemplate::defaults() << qint64(0)
                             << QStringLiteral("Başlangıç etiketi 1 ile 18 arasında olmalıdır.");
    QTest::newRow("start past the sheet")
        << LabelTemplate::defaults() << qint64(19) << QStringLiteral("Başlangıç etiketi 1 ile 18 arasında olmalıdır.");
    QTest::newRow("no columns") << noColumns << qint64(1)
                                << QStringLiteral("\"SABLON\" şablonu ile etiket basılamaz: "
                                                  "Kolon Sayısı sıfırdan büyük olmalıdır.");
    QTest::newRow("row of no height") << flatRow << qint64(1)
                                      << QStringLiteral("\"SABLON\" şablonu ile etiket basılamaz: Etiket Boyu ile "
                                                        "Dikey Ara Mesafe toplamı sıfırdan büyük olmalıdır.");
}

void TestLabelGrid::slotsAreRefusedForBadInput()
{
    QFETCH(LabelTemplate, labelTemplate);
    QFETCH(qint64, start);
    QFETCH(QString, message);

    // Only label index 0 is asked for; the refusal comes from the start position or the template,
    // not from the index.
    const auto slot = LabelGrid(labelTemplate).slotOf(0, start);
    QVERIFY(!slot.ok());
    QCOMPARE(slot.error().message, message);
}

QTEST_GUILESS_MAIN(TestLabelGrid)
#include "tst_labelgrid.moc"
