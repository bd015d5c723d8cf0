/*
 * Checks the rules a label template must keep before it is saved or printed. These cover whether a
 * row of labels fits across the page, how typed decimal values become stored whole millimetres
 * plus an exact sheet in hundredths, and which typed values are refused. They also cover how the
 * name is trimmed and when TemplateChecks::printable refuses a template. Templates and items are
 * round-tripped through the column/value pairs they are stored as, and read back through a
 * FieldLookup over a QVariantMap. The card columns offered by CardFields are compared with the
 * KART table in the schema file.
 */
#include "core/labels/CardFields.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateChecks.h"
#include "core/labels/TemplateInput.h"
#include "core/labels/TemplateItem.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace lorvan::labels;

namespace {

// Extremes used to push margin sums and column products past what 32-bit arithmetic can hold.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The default template with some values changed: {left, right, page width, label width, gap, columns}.
LabelTemplate across(int left, int right, int pageWidth, int labelWidth, int gap, int columns)
{
    LabelTemplate t = LabelTemplate::defaults();
    t.leftMargin = left;
    t.rightMargin = right;
    t.pageWidth = pageWidth;
    t.labelWidth = labelWidth;
    t.horizontalGap = gap;
    t.columnCount = columns;
    return t;
}

} // namespace

class TestLabelTemplate : public QObject {
    Q_OBJECT

private slots:
    void pageFit_data();
    void pageFit();
    void typedValuesAreRoundedBeforeTheFit_data();
    void typedValuesAreRoundedBeforeTheFit();
    void typedValuesNoColumnCanHoldAreRefused_data();
    void typedValuesNoColumnCanHoldAreRefused();
    void nameIsTrimmedOfBlanksAndControls();
    void printable_data();
    void printable();
    void storedRowsReadBack();
    void rowsWithNullsReadAsZero();
    void cardFieldsOfTheSchema();
};

void TestLabelTemplate::pageFit_data()
{
    QTest::addColumn<LabelTemplate>("labelTemplate");
    QTest::addColumn<QString>("overrun"); // empty when it fits

    // Usable width is page width minus both margins, and a row needs columns × label width plus
    // (columns − 1) gaps. Here 210 − 14 = 196 against 3 × 63 + 2 × 3 = 195. The overrun string is
    // needed minus usable, so a 64 mm label gives 198 − 196 = 2.
    QTest::newRow("defaults: 196 >= 195") << LabelTemplate::defaults() << QString();
    QTest::newRow("margins 7 and 8: 195 >= 195") << across(7, 8, 210, 63, 3, 3) << QString();
    QTest::newRow("label width 64: 196 < 198") << across(7, 7, 210, 64, 3, 3) << QStringLiteral("2");
    // With one column no gap is counted: 80 + 20 = 100 fits, and 81 is 1 mm over.
    QTest::newRow("one column needs no gap") << across(10, 10, 100, 80, 50, 1) << QString();
    QTest::newRow("one column one mm too wide") << across(10, 10, 100, 81, 50, 1) << QStringLiteral("1");
    // Zero columns need 0 − 3 = −3 mm and so pass the fit; refusing zero columns is left to
    // printable.
    QTest::newRow("zero columns: the needed width is minus one gap") << across(7, 7, 210, 63, 3, 0) << QString();
    // Needed 0 against a usable −1 gives an overrun of 1.
    QTest::newRow("negative page width") << across(0, 0, -1, 0, 0, 1) << QStringLiteral("1");
    // 32-bit products wrap around; these must still be judged on the true values.
    QTest::newRow("huge label row") << across(0, 0, kIntMax, kIntMax, kIntMax, kIntMax) << QStringLiteral("*");
    QTest::newRow("huge negative columns and gap") << across(0, 0, kIntMax, 0, kIntMin, kIntMin) << QStringLiteral("*");
    QTest::newRow("huge negative label width")
        << across(kIntMin, kIntMin, kIntMin, kIntMin, kIntMin, kIntMin) << QStringLiteral("*");
    // Usable kIntMax − 2 × kIntMin ≈ 6.4e9 against 2 × kIntMax ≈ 4.3e9 needed, which fits only
    // when computed in 64 bits.
    QTest::newRow("huge negative margins widen the usable width")
        << across(kIntMin, kIntMin, kIntMax, kIntMax, 0, 2) << QString();

    // The exact sheet decides where there is one; the whole millimetres beside it do not.
    LabelTemplate sheet21 = across(7, 7, 210, 64, 3, 3); // 63.5 rounded: 198 > 196
    // 7.21 + 7.21 + 3 × 63.50 + 2 × 2.54 = 210.00 exactly, while the rounded 64 mm labels alone
    // would need 198 of 196 mm.
    sheet21.exact = ExactSheet{721, 721, 1515, 1515, 21000, 29700, 6350, 3810, 254, 0};
    QTest::newRow("21 x 63.5 x 38.1 with 2.54 gaps fits exactly") << sheet21 << QString();
    LabelTemplate wider = sheet21;
    // Three labels 0.1 mm wider add 0.3 mm, and the overrun is printed with a decimal comma.
    wider.exact->labelWidth = 6360;
    QTest::newRow("the same 0.1 mm wider: 0.3 mm too much") << wider << QStringLiteral("0,3");
    LabelTemplate margins = sheet21;
    // 7.46 − 7.21 = 0.25 mm over.
    margins.exact->leftMargin = 746;
    QTest::newRow("a margin 0.25 mm wider") << margins << QStringLiteral("0,25");
}

void TestLabelTemplate::pageFit()
{
    QFETCH(LabelTemplate, labelTemplate);
    QFETCH(QString, overrun);
    // fitsAcross and TemplateChecks::firstPage must agree on every row.
    QCOMPARE(labelTemplate.fitsAcross(), overrun.isEmpty());
    const auto check = TemplateChecks::firstPage(labelTemplate);
    QCOMPARE(check.ok(), overrun.isEmpty());
    if (overrun.isEmpty())
        return;
    QVERIFY2(check.error().message.startsWith(QStringLiteral("Etiket Eni ve Sayısı Sayfaya Sığmıyor")),
             qPrintable(check.error().message));
    if (overrun != QLatin1String("*"))
        QCOMPARE(
            check.error().message,
            QStringLiteral("Etiket Eni ve Sayısı Sayfaya Sığmıyor (bir sıra etiket %1 mm fazla geliyor)").arg(overrun));
}

void TestLabelTemplate::typedValuesAreRoundedBeforeTheFit_data()
{
    QTest::addColumn<double>("typedLabelWidth");
    QTest::addColumn<double>("typedRightMargin");
    QTest::addColumn<int>("storedLabelWidth");
    QTest::addColumn<int>("storedRightMargin");
    QTest::addColumn<bool>("fits");

    // The whole millimetres are stored as they always were; the fit is judged on the typed values.
    QTest::newRow("62.5 stored as 62") << 62.5 << 7.0 << 62 << 7 << true;
    // Judged on the typed value: 7 + 7 + 3 × 63.5 + 2 × 3 = 210.5, which is 0.5 mm over 210; 62.5
    // gives 207.5 and fits.
    QTest::newRow("63.5 stored as 64, 0.5 mm too wide") << 63.5 << 7.0 << 64 << 7 << false;
    // 7.5 would round away from zero to 8 with either rule; 8.5 shows the even neighbour.
    QTest::newRow("margin 7.5 stored as 8, fits") << 63.0 << 7.5 << 63 << 8 << true;
    // 7 + 8.5 + 195 = 210.5 fails, even though the stored 8 would give exactly 210 and fit, so the
    // exact values decide.
    QTest::newRow("margin 8.5 stored as 8, 0.5 mm short") << 63.0 << 8.5 << 63 << 8 << false;
    QTest::newRow("margin 8.6 stored as 9, no fit") << 63.0 << 8.6 << 63 << 9 << false;
}

void TestLabelTemplate::typedValuesAreRoundedBeforeTheFit()
{
    QFETCH(double, typedLabelWidth);
    QFETCH(double, typedRightMargin);
    QFETCH(int, storedLabelWidth);
    QFETCH(int, storedRightMargin);
    QFETCH(bool, fits);

    TemplateInput input;
    input.labelWidth = typedLabelWidth;
    input.rightMargin = typedRightMargin;
    // rounded() returns a LabelTemplate carrying both the whole-millimetre fields and an exact
    // sheet.
    const auto rounded = input.rounded();
    QVERIFY(rounded.ok());
    QCOMPARE(rounded->labelWidth, storedLabelWidth);
    QCOMPARE(rounded->rightMargin, storedRightMargin);
    QVERIFY(rounded->exact.has_value());
    QCOMPARE(rounded->exact->labelWidth, qint64(std::llround(typedLabelWidth * 100)));
    QCOMPARE(rounded->exact->rightMargin, qint64(std::llround(typedRightMargin * 100)));
    QCOMPARE(TemplateChecks::firstPage(*rounded).ok(), fits);
}

void TestLabelTemplate::typedValuesNoColumnCanHoldAreRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("caption");

    // 3e9 lies above int max, −3e9 below int min, and NaN has no integer value, so each is refused
    // with the field's caption in the message.
    QTest::newRow("page width beyond int") << 0 << 3e9 << "Sayfa Eni";
    QTest::newRow("column count below int") << 1 << -3e9 << "Kolon Sayısı";
    QTest::newRow("vertical gap not a number") << 2 << std::numeric_limits<double>::quiet_NaN() << "Dikey Ara Mesafe";
}

void TestLabelTemplate::typedValuesNoColumnCanHoldAreRefused()
{
    QFETCH(int, field);
    QFETCH(double, value);
    QFETCH(QString, caption);

    TemplateInput input;
    // The data column picks which typed field receives the bad value: 0 page width, 1 column
    // count, 2 vertical gap.
    double *targets[] = {&input.pageWidth, &input.columnCount, &input.verticalGap};
    *targets[field] = value;
    const auto rounded = input.rounded();
    QVERIFY(!rounded.ok());
    QCOMPARE(rounded.error().message,
             QStringLiteral("\"%1\" değeri geçersiz ya da çok büyük. Lütfen Değiştiriniz..").arg(caption));

    // int max itself is still held, so the limit includes the edge of the int range.
    TemplateInput largestHeld;
    largestHeld.pageWidth = double(kIntMax);
    QVERIFY(largestHeld.rounded().ok());
}

void TestLabelTemplate::nameIsTrimmedOfBlanksAndControls()
{
    TemplateInput input;
    // Leading and trailing spaces, tabs, CR and LF are removed; inner spaces and non-ASCII letters
    // stay.
    input.name = QStringLiteral(" \tAdres Etiketi İç \r\n");
    const auto rounded = input.rounded();
    QVERIFY(rounded.ok());
    QCOMPARE(rounded->name, QStringLiteral("Adres Etiketi İç"));

    // A name of only blanks is refused by firstPage with its own message, before any fit check.
    LabelTemplate blank = LabelTemplate::defaults();
    blank.name = QStringLiteral("  \t ");
    const auto check = TemplateChecks::firstPage(blank);
    QVERIFY(!check.ok());
    QCOMPARE(check.error().message, QStringLiteral("Lütfen Şablon Adını Yazınız.."));
}

void TestLabelTemplate::printable_data()
{
    QTest::addColumn<LabelTemplate>("labelTemplate");
    QTest::addColumn<QString>("reason");

    // Copies the defaults and applies one change, so each row differs from a printable template in
    // a single way.
    auto changed = [](auto change) {
        LabelTemplate t = LabelTemplate::defaults();
        change(t);
        return t;
    };
    const QString page = QStringLiteral("Sayfa Eni ve Sayfa Boyu sıfırdan büyük olmalıdır.");
    const QString columns = QStringLiteral("Kolon Sayısı sıfırdan büyük olmalıdır.");
    const QString row = QStringLiteral("Etiket Boyu ile Dikey Ara Mesafe toplamı sıfırdan büyük olmalıdır.");
    const QString noRow = QStringLiteral("Sayfaya hiç etiket satırı sığmıyor.");

    QTest::newRow("defaults") << LabelTemplate::defaults() << QString();
    // 0 + 3 = 3 mm per row still moves down the page, so this template stays printable.
    QTest::newRow("label height 0 with a gap still advances")
        << changed([](LabelTemplate &t) { t.labelHeight = 0; }) << QString();
    QTest::newRow("page width 0") << changed([](LabelTemplate &t) { t.pageWidth = 0; }) << page;
    QTest::newRow("page height negative") << changed([](LabelTemplate &t) { t.pageHeight = -297; }) << page;
    QTest::newRow("no columns") << changed([](LabelTemplate &t) { t.columnCount = 0; }) << columns;
    QTest::newRow("negative columns") << changed([](LabelTemplate &t) { t.columnCount = -2; }) << columns;
    QTest::newRow("label height and gap 0") << changed([](LabelTemplate &t) {
        t.labelHeight = 0;
        t.verticalGap = 0;
    }) << row;
    // 38 + (−38) = 0, the same zero-height row as setting both to 0.
    QTest::newRow("negative gap cancels the height") << changed([](LabelTemplate &t) { t.verticalGap = -38; }) << row;
    QTest::newRow("negative label height") << changed([](LabelTemplate &t) { t.labelHeight = -50; }) << row;
    // kIntMax + kIntMax must not wrap to a negative row height; it is refused as too tall for the
    // page, so the sum is kept wider than int.
    QTest::newRow("row sum beyond int") << changed([](LabelTemplate &t) {
        t.labelHeight = kIntMax;
        t.verticalGap = kIntMax;
    }) << noRow;
    QTest::newRow("usable height below one row") << changed([](LabelTemplate &t) { t.pageHeight = 70; }) << noRow;
    // A 300 mm top margin leaves a negative usable height, which fits no row.
    QTest::newRow("margins larger than the sheet") << changed([](LabelTemplate &t) { t.topMargin = 300; }) << noRow;
}

void TestLabelTemplate::printable()
{
    QFETCH(LabelTemplate, labelTemplate);
    QFETCH(QString, reason);

    const auto check = TemplateChecks::printable(labelTemplate);
    if (reason.isEmpty()) {
        QVERIFY2(check.ok(), qPrintable(check.error().message));
        return;
    }
    QVERIFY(!check.ok());
    const QString &message = check.error().message;
    // Every refusal shares a prefix quoting "SABLON" followed by the reason, which is checked with
    // contains.
    QVERIFY2(message.startsWith(QStringLiteral("\"SABLON\" şablonu ile etiket basılamaz: ")), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
}

namespace {

// Captures the row by value so the lookup can outlive its caller. A missing column gives
// QVariantMap's default, an invalid QVariant.
FieldLookup lookupIn(const QVariantMap &row)
{
    return [row](const QString &column) { return row.value(column); };
}

// Flattens stored column/value pairs into a map.
QVariantMap rowOf(const FieldValues &values)
{
    QVariantMap row;
    for (const auto &[column, value] : values)
        row.insert(column, value);
    return row;
}

} // namespace

void TestLabelTemplate::storedRowsReadBack()
{
    LabelTemplate written = LabelTemplate::defaults();
    written.name = QStringLiteral(" Müşteri Adresi ");
    // Distinct numbers in every field make a swapped column show up as a mismatch.
    written.leftMargin = 1;
    written.rightMargin = 2;
    written.topMargin = 3;
    written.bottomMargin = 4;
    written.pageWidth = 5;
    written.pageHeight = 6;
    written.labelWidth = 7;
    written.labelHeight = 8;
    written.horizontalGap = 9;
    written.verticalGap = 10;
    written.columnCount = 11;

    // Twelve stored columns, with no SABLON_ID; the id is inserted the way a stored row would
    // carry it.
    QVariantMap row = rowOf(written.fieldValues());
    QCOMPARE(row.size(), 12);
    row.insert(QStringLiteral("SABLON_ID"), 42);
    LabelTemplate expected = written;
    expected.id = 42;
    expected.name = QStringLiteral("Müşteri Adresi");
    // The name comes back trimmed.
    QCOMPARE(LabelTemplate::fromFields(lookupIn(row)), expected);

    TemplateItem item;
    item.kind = TemplateItem::Kind::CustomText;
    item.text = QStringLiteral("Sayın");
    item.left = 76;
    item.top = 28;
    item.width = 189;
    item.height = 17;
    item.fontSize = 12;
    item.bold = true;
    item.italic = false;
    // Item rows carry the template's id and name. The name is trimmed, kind CustomText is written
    // as DURUM 1, and flags are written as 1 or 0.
    QVariantMap itemRow = rowOf(item.fieldValues(42, QStringLiteral(" Müşteri Adresi ")));
    QCOMPARE(itemRow.value("SABLON_ADI").toString(), QStringLiteral("Müşteri Adresi"));
    QCOMPARE(itemRow.value("DURUM").toInt(), 1);
    QCOMPARE(itemRow.value("KOYU").toInt(), 1);
    QCOMPARE(itemRow.value("ITALIK").toInt(), 0);
    // ALANLAR_ID is the item's own id, read back together with templateId from the row.
    itemRow.insert(QStringLiteral("ALANLAR_ID"), 7);
    TemplateItem expectedItem = item;
    expectedItem.id = 7;
    expectedItem.templateId = 42;
    QCOMPARE(TemplateItem::fromFields(lookupIn(itemRow)), expectedItem);
}

void TestLabelTemplate::rowsWithNullsReadAsZero()
{
    const QVariantMap empty;
    // Missing columns read as zero, which yields a template that printable refuses.
    const LabelTemplate t = LabelTemplate::fromFields(lookupIn(empty));
    QCOMPARE(t.pageWidth, 0);
    QCOMPARE(t.columnCount, 0);
    QVERIFY(!TemplateChecks::printable(t).ok());

    // A missing DURUM reads as kind 0, CardField, and a missing KOYU as not bold.
    const TemplateItem nullKind = TemplateItem::fromFields(lookupIn(empty));
    QCOMPARE(nullKind.kind, TemplateItem::Kind::CardField);
    QVERIFY(!nullKind.bold);

    // Any kind but 0 prints its text as it is; a fractional pixel position survives the read.
    const TemplateItem other = TemplateItem::fromFields(lookupIn({{"DURUM", 2}, {"SOL", 76.5}, {"KOYU", 2}}));
    // KOYU 2 is not bold, while a stored 1 is.
    QCOMPARE(other.kind, TemplateItem::Kind::CustomText);
    QCOMPARE(other.left, 76.5);
    QVERIFY(!other.bold);
}

void TestLabelTemplate::cardFieldsOfTheSchema()
{
    // The KART columns in the order the schema creates them, as the wizard's list receives them.
    QFile schema(qEnvironmentVariable("LORVAN_TEST_SOURCE_DIR") + QStringLiteral("/schema/lorvan20.sql"));
    // The schema path comes from the LORVAN_TEST_SOURCE_DIR environment variable; if it is unset
    // or wrong, the open fails and the file name is printed.
    QVERIFY2(schema.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(schema.fileName()));
    const QString sql = QString::fromUtf8(schema.readAll());
    const qsizetype begin = sql.indexOf(QStringLiteral("CREATE TABLE KART ("));
    QVERIFY(begin >= 0);
    // The table body runs from the CREATE TABLE KART header to the first ");" after it.
    const qsizetype end = sql.indexOf(QStringLiteral(");"), begin);
    QStringList columns;
    // mid(1) drops the header line. Each remaining line gives its first word, with blank lines and
    // CONSTRAINT lines skipped.
    const QStringList lines = sql.mid(begin, end - begin).split(QLatin1Char('\n')).mid(1);
    for (const QString &line : lines) {
        const QString first = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!first.isEmpty() && first != QStringLiteral("CONSTRAINT"))
            columns.append(first);
    }

    const QStringList expected =
        QStringLiteral(
            "ADI_SOYADI UNVANI KARIYER MESLEGI GRUP OZEL_KOD_1 OZEL_KOD_2 OZEL_KOD_3 IS_ADRES_1 IS_ADRES_2 IS_IL "
            "IS_ILCE IS_TEL_1 IS_TEL_2 IS_DAHILI_1 IS_DAHILI_2 IS_POSTA_KODU FAKS WEB MAIL VERGI_DAIRESI VERGI_NO "
            "BANKA_1 BANKA_2 HESAP_NO_1 HESAP_NO_2 EV_ADRES_1 EV_ADRES_2 EV_IL EV_ILCE EV_TEL CEP_TEL_1 CEP_TEL_2 "
            "EV_POSTA_KODU SICIL_NO NICK_NAME DOGUM_YERI DOGUM_TARIHI BAGKUR SSK ISTIHBARAT TCKIMLIK SEC")
            .split(QLatin1Char(' '));
    // offeredFrom keeps the schema's column order, so the wizard lists fields as the table
    // declares them.
    QCOMPARE(CardFields::offeredFrom(columns), expected);
    for (const QString &column : expected)
        QVERIFY2(CardFields::isColumnName(column), qPrintable(column));
    // Empty names, names with a space, names with quote and bracket, and names with non-ASCII
    // letters are all rejected as columns.
    for (const QString &damaged :
         {QString(), QStringLiteral("ADI SOYADI"), QStringLiteral("IS_IL\"]"), QStringLiteral("ŞEHİR")})
        QVERIFY2(!CardFields::isColumnName(damaged), qPrintable(damaged));
}

QTEST_GUILESS_MAIN(TestLabelTemplate)
#include "tst_labeltemplate.moc"
