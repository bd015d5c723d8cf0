// How texts are fitted into their boxes before a page is drawn, and how an address's lines are cleaned.

#include "core/report/TextFitter.h"

#include <QGuiApplication>
#include <QTest>

using namespace lorvan::report;
using Fit = TextObject::Fit;

// Registering the enum as a metatype lets QTest::addColumn<Fit> hold it in a data row and QFETCH
// read it back.
Q_DECLARE_METATYPE(TextObject::Fit)

class TestTextFitter : public QObject {
    Q_OBJECT

private slots:
    void cleanedLines_data();
    void cleanedLines();
    void fitting_data();
    void fitting();
};

void TestTextFitter::cleanedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty field lines go") << QStringLiteral("Ali\n\n  \nİzmir") << QStringLiteral("Ali\nİzmir");
    QTest::newRow("firm equal to the name, Turkish capitals")
        << QStringLiteral("DENİZ YAPI\nDeniz Yapı\nMuğla") << QStringLiteral("DENİZ YAPI\nMuğla");
    QTest::newRow("dotless I is not dotted i") << QStringLiteral("Işık\nIŞIK\nişik") << QStringLiteral("Işık\nişik");
    // Only a line equal to the one directly above is dropped; the second A follows B and is kept.
    QTest::newRow("only the line above counts") << QStringLiteral("A\nB\nA") << QStringLiteral("A\nB\nA");
    // Lines are trimmed before they are compared and written, so "  Ali  " becomes "Ali" and the
    // next Ali repeats it.
    QTest::newRow("blanks around are dropped") << QStringLiteral("  Ali  \nAli") << QStringLiteral("Ali");
    // When every line is blank the result is empty.
    QTest::newRow("nothing left") << QStringLiteral("\n \n") << QString();
}

void TestTextFitter::cleanedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextFitter::dropEmptyAndRepeatedLines(text), expected);
}

void TestTextFitter::fitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fit>("mode");
    QTest::addColumn<QSizeF>("box"); // report units
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<int>("lines");

    const QString shortText = QStringLiteral("Gül Sk. 3");
    const QString longText = QStringLiteral("Cumhuriyet Mahallesi Gazi Mustafa Kemal Bulvarı No 145");
    // At size 10 the short text fits on one line in 300 × 60, so every mode leaves it whole.
    const QSizeF roomy(300, 60);
    // addRow formats the row name, giving each mode its own row; the enum is cast to int for %d.
    for (Fit mode : {Fit::Wrap, Fit::Shrink, Fit::Ellipsis})
        QTest::addRow("fits: left as it is (%d)", int(mode)) << shortText << mode << roomy << false << false << 1;
    QTest::newRow("wrap: further lines") << longText << Fit::Wrap << QSizeF(120, 80) << false << false << 4;
    // At height 36 only two wrapped lines fit, so the rest of the text is cut.
    QTest::newRow("wrap: too many lines are cut") << longText << Fit::Wrap << QSizeF(120, 36) << true << false << 2;
    QTest::newRow("shrink: smaller font, one line") << longText << Fit::Shrink << QSizeF(320, 20) << false << true << 1;
    // At 60 wide even the minimum size passed to fit is too big, so the line is both shrunk and
    // cut.
    QTest::newRow("shrink: at its minimum it cuts") << longText << Fit::Shrink << QSizeF(60, 20) << true << true << 1;
    QTest::newRow("ellipsis: one cut line") << longText << Fit::Ellipsis << QSizeF(120, 20) << true << false << 1;
    // With zero lines the test cannot check the ellipsis; it checks only cut and the line count.
    QTest::newRow("ellipsis: a box lower than a line shows nothing")
        << shortText << Fit::Ellipsis << QSizeF(300, 3) << true << false << 0;
}

void TestTextFitter::fitting()
{
    QFETCH(QString, text);
    QFETCH(Fit, mode);
    QFETCH(QSizeF, box);
    QFETCH(bool, cut);
    QFETCH(bool, shrunk);
    QFETCH(int, lines);

    TextStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.size = 10;
    // The last argument is the smallest font size fit may use; the size check after it holds fit
    // to that.
    const TextFitter::Result result = TextFitter::fit(text, style, box, mode, 6);
    QCOMPARE(result.cut, cut);
    QCOMPARE(result.lines.size(), lines);
    QCOMPARE(result.fontSize < style.size, shrunk);
    QVERIFY(result.fontSize >= 6);
    // Whatever is shown is the text's own words in their order, a cut line ending in "…".
    const QString shown = result.lines.join(QLatin1Char(' '));
    if (cut && lines > 0) {
        QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
        // chopped(1) drops the "…" so the rest can be matched against the start of the text.
        QString kept = shown.chopped(1);
        QVERIFY2(text.startsWith(kept), qPrintable(shown));
        // Cut at a word boundary: the next letter of the text is a blank.
        QVERIFY2(kept.size() < text.size() && text.at(kept.size()) == QLatin1Char(' '), qPrintable(shown));
    } else if (!cut) {
        QCOMPARE(shown, text);
    }
}

// QTEST_MAIN creates the application object that font measuring needs and runs every slot once per
// data row.
QTEST_MAIN(TestTextFitter)
#include "tst_TextFitter.moc"
