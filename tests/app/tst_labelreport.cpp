// The label printout through the shipped "Etiket" layout and a real database: which cards print,
// at which label position and at which millimetre place, read back from the PDF with poppler;
// the refusals; the command-line tool; the wizard's preview door.

#include "AppFixture.h"
#include "LabelFixture.h"

#include "app/data/TDM.h"
#include "app/labels/LabelOutput.h"
#include "app/labels/LabelPreview.h"
#include "app/labels/LabelPrinting.h"
#include "core/labels/LabelReportGeometry.h"
#include "core/labels/ScreenDensity.h"
#include "core/labels/SheetCatalogue.h"
#include "core/report/PagePainter.h"
#include "core/report/PdfExport.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "headless/labels/DatasetCardSource.h"
#include "headless/labels/LabelReport.h"
#include "headless/labels/ShippedTemplate.h"
#include "headless/labels/TemplateStore.h"
#include "support/PopplerPdf.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace lorvan;
using namespace lorvan::app;
using Kind = labels::TemplateItem::Kind;

// A card as an address label sees it.
struct AddressCard {
    // Each member is one KART column; a null QString is written as SQL NULL by insertAddressCards.
    QString name;
    QString firm;
    QString street;
    // The second address line; the address-block rows leave it null to check that empty lines are
    // dropped.
    QString street2;
    QString town;
};
// QFETCH can only take a table column of AddressCard once the type is registered with the
// meta-type system.
Q_DECLARE_METATYPE(AddressCard)

namespace {

// 96 / 25.4 ≈ 3.78 pixels per millimetre, so the inner gap is 2 / 3.78 ≈ 0.53 mm across and 1 /
// 3.78 ≈ 0.26 mm down.
constexpr double kUnitsPerMm = 3.78;
constexpr double kGapXMm = 2.0 / kUnitsPerMm; // a text box's inner gap
constexpr double kGapYMm = 1.0 / kUnitsPerMm;
// Both left and top must lie within this distance for near to match.
constexpr double kTolerance = 0.6; // mm; glyph boxes as poppler measures them
// Inserted in initTestCase with id 1 and the name and "Sayın" items.
const QString kTemplate = QStringLiteral("Varsayılan");

// Where the text of an item at (leftPx, topPx) of label position p (from 1) starts on its sheet,
// for the default template at 96 pixels per inch.
struct Place {
    // The sheet index starts at 0; x and y are millimetres from the sheet's top left.
    int sheet;
    double x;
    double y;
};

// The default sheet has 3 columns and 6 rows, 18 labels, with the first label at 7, 15 mm and a
// pitch of 66 mm across and 41 mm down. For example, position 20 gives index 19, sheet 1, index 1
// on that sheet, column 1 and row 0, so x = 7 + 66 + leftPx / 3.78 + 0.53.
Place placeOf(qint64 position, double leftPx, double topPx)
{
    const double ppm = 96.0 / 25.4;
    const qint64 index = position - 1;
    const int column = int(index % 3);
    // index % 18 is the place on its own sheet; dividing by 3 gives the row.
    const int row = int(index % 18 / 3);
    return {int(index / 18), 7 + column * 66.0 + leftPx / ppm + kGapXMm, 15 + row * 41.0 + topPx / ppm + kGapYMm};
}

// Both the sheet and the top-left corner of the glyph box must match within kTolerance.
bool near(const test::PopplerPdf::Word &word, const Place &place)
{
    return word.page == place.sheet && std::abs(word.box.left() - place.x) < kTolerance
           && std::abs(word.box.top() - place.y) < kTolerance;
}

} // namespace

// Every test except commandLine shares the fixture's database, and each resets KART first.
class TestLabelReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void cardsStandAtTheirPositions_data();
    void cardsStandAtTheirPositions();
    void longValuesStayInTheirBox();
    void storedTemplatePrintsAsBefore();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
    void cutTextsAreToldBeforePrinting();
    void shippedAddressTemplate();
    void catalogueSheetPrintsWhereItsLabelsAre_data();
    void catalogueSheetPrintsWhereItsLabelsAre();
    void refusals_data();
    void refusals();
    void commandLine();
    void wizardPreviewShowsEveryCard();

private:
    // Deletes every card and commits, so each test or data row starts with no cards.
    bool resetCards();
    // Returns ADI_SOYADI of each row in the order the query gives; a query that fails to open
    // gives an empty list.
    QStringList orderOf(const QString &sql);

    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    QTemporaryDir m_out;
};

// Inserts the default template under kTemplate with id 1, which most tests print.
void TestLabelReport::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    QVERIFY(m_fx->folder.copyShippedFiles(QStringLiteral("Raporlar")));
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    t.id = 1;
    t.name = kTemplate;
    QVERIFY(test::insertTemplate(&m_dm->VMTS, t, test::nameAndSayin()));
}

void TestLabelReport::init() { QVERIFY(labels::ScreenDensity::setLogicalDpi(96).ok()); }

// Removes any preview handler and preview shower a test installed, since the showers capture that
// test's locals by reference.
void TestLabelReport::cleanup()
{
    LabelPreview::clearHandler();
    LabelOutput::setPreviewShower({});
}

void TestLabelReport::cleanupTestCase()
{
    m_dm->closeAll();
    m_dm.reset();
    m_fx.reset();
}

bool TestLabelReport::resetCards()
{
    db::Statement wipe(&m_dm->VMTS, QStringLiteral("DELETE FROM KART"));
    // The wipe counts only when the commit succeeds too.
    return wipe.execute().ok() && m_dm->VMTS.commitRetaining().ok();
}

QStringList TestLabelReport::orderOf(const QString &sql)
{
    QStringList names;
    db::Statement select(&m_dm->VMTS, sql);
    if (!select.open())
        return names;
    while (select.next())
        names << select.value(QStringLiteral("ADI_SOYADI")).toString();
    return names;
}

// ticked cards live in İzmir with ids from 1; ticked_elsewhere live in Muğla with ids from 100;
// start is the first label position; pages is the expected sheet count.
void TestLabelReport::cardsStandAtTheirPositions_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("ticked_elsewhere"); // ticked, but in another town than the filter lets through
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pages");

    // Positions 4 to 8 all lie on the first sheet.
    QTest::newRow("five cards from position 4") << 5 << 0 << QString() << 4 << 1;
    // Eighteen places fill the first sheet; the last two go on a second.
    QTest::newRow("twenty cards: 18 and 2") << 20 << 0 << QString() << 1 << 2;
    QTest::newRow("one card at position 1") << 1 << 0 << QString() << 1 << 1;
    QTest::newRow("one card at position 2") << 1 << 0 << QString() << 2 << 1;
    // Position 18 is the last place of the first sheet.
    QTest::newRow("one card at the last position") << 1 << 0 << QString() << 18 << 1;
    // Starting at 18, the three cards take positions 18, 19 and 20; the last two go to sheet 1.
    QTest::newRow("skipping runs onto a second sheet") << 3 << 0 << QString() << 18 << 2;
    // All seven are ticked, but only the three İzmir cards pass the filter.
    QTest::newRow("ticked but hidden by the filter") << 3 << 4 << QStringLiteral("(IS_IL = 'İzmir')") << 2 << 1;
}

void TestLabelReport::cardsStandAtTheirPositions()
{
    QFETCH(int, ticked);
    QFETCH(int, ticked_elsewhere);
    QFETCH(QString, filter);
    QFETCH(int, start);
    QFETCH(int, pages);

    QVERIFY(resetCards());
    // The "Kart" cards are the only ones expected on paper.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), ticked), QStringLiteral("E"),
                                   QStringLiteral("İzmir")));
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 100, test::cardNames(QStringLiteral("Diger"), ticked_elsewhere),
                                   QStringLiteral("E"), QStringLiteral("Muğla")));
    // Two unticked cards ('H') in the same town must not print.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 200, test::cardNames(QStringLiteral("Secilmemis"), 2),
                                   QStringLiteral("H"), QStringLiteral("İzmir")));
    // A card whose SEC is NULL must not print either.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 300, {QStringLiteral("Bos")}, QString(), QStringLiteral("İzmir")));

    const QString pdfPath = m_out.filePath(QStringLiteral("etiket.pdf"));
    // Removing an earlier PDF keeps a stale file from passing the checks.
    QFile::remove(pdfPath);
    auto written = LabelReport::writePdf(&m_dm->VMTS, kTemplate, pdfPath, start, false,
                                         labels::ScreenDensity::pixelsPerMillimetre(), filter);
    QVERIFY2(written.ok(), qPrintable(written.error().message));
    // writePdf returns the number of labels written.
    QCOMPARE(written.value(), ticked);

    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), pages);
    // The page is A4, 210 × 297 mm, within half a millimetre.
    QVERIFY(std::abs(pdf.pageSizeMm(0).width() - 210) < 0.5 && std::abs(pdf.pageSizeMm(0).height() - 297) < 0.5);

    // The labels follow the database's order of the selected cards.
    const QStringList order = orderOf(LabelReport::selectedCardsSql(filter));
    // The selected-cards query with the same filter must return exactly the printed cards, so its
    // order can be compared with the label positions.
    QCOMPARE(order.size(), ticked);
    QStringList printed;
    QList<test::PopplerPdf::Word> sayin;
    for (const auto &word : pdf.words()) {
        printed << word.text;
        if (word.text == QStringLiteral("Sayın"))
            sayin << word;
    }
    const QString all = printed.join(QLatin1Char(' '));
    // "Bos" is checked as a whole word; the other two names are looked for anywhere in the joined
    // text.
    QVERIFY2(!all.contains(QStringLiteral("Diger")) && !all.contains(QStringLiteral("Secilmemis"))
                 && !printed.contains(QStringLiteral("Bos")),
             qPrintable(all));
    // Each label carries one "Sayın", so their count equals the card count.
    QVERIFY2(sayin.size() == ticked, qPrintable(all));
    // The k-th card in the database order must stand at position start + k, on whichever sheet
    // that falls.
    for (int k = 0; k < ticked; ++k) {
        const qint64 position = start + k;
        QList<test::PopplerPdf::Word> found;
        for (int p = 0; p < pdf.pageCount(); ++p)
            found += pdf.find(p, order.at(k));
        QCOMPARE(found.size(), 1);
        const Place name = placeOf(position, test::kNameLeftPx, test::kNameTopPx);
        QVERIFY2(near(found.first(), name), qPrintable(QStringLiteral("%1 at sheet %2 %3,%4 mm, expected %5 %6,%7")
                                                           .arg(order.at(k))
                                                           .arg(found.first().page)
                                                           .arg(found.first().box.left())
                                                           .arg(found.first().box.top())
                                                           .arg(name.sheet)
                                                           .arg(name.x)
                                                           .arg(name.y)));
        // The fixed "Sayın" shares the name's left edge but has its own top.
        const Place fixed = placeOf(position, test::kNameLeftPx, test::kSayinTopPx);
        // All "Sayın" words look alike, so any one of them at this place is enough.
        QVERIFY2(std::any_of(sayin.begin(), sayin.end(), [&](const auto &w) { return near(w, fixed); }),
                 qPrintable(QStringLiteral("no \"Sayın\" at label position %1").arg(position)));
    }
}

// The cards take positions 1 to 3, one in each column of the first row. Each word on the line must
// end within the name item's 150 px, which is about 39.7 mm.
void TestLabelReport::longValuesStayInTheirBox()
{
    // Three long names side by side: nothing of a name may stand (even hidden) beyond its item's
    // right edge, where the next label begins.
    QVERIFY(resetCards());
    const QStringList names{QStringLiteral("Birinciler Abdurrahmangiller Karaosmanoğulları Çağlayangil"),
                            QStringLiteral("İkinciler Şükrüsaraçoğulları Mehmetçikler Dağdelenler"),
                            QStringLiteral("Üçüncüler Ömerhalisdemirler Gümüşhanevioğulları Öztürkler")};
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, names, QStringLiteral("E")));
    const QString pdfPath = m_out.filePath(QStringLiteral("long.pdf"));
    auto written =
        LabelReport::writePdf(&m_dm->VMTS, kTemplate, pdfPath, 1, false, labels::ScreenDensity::pixelsPerMillimetre());
    QVERIFY2(written.ok(), qPrintable(written.error().message));
    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    const double ppm = 96.0 / 25.4;
    // 150 / 3.78 ≈ 39.69 mm.
    const double itemWidthMm = 150 / ppm;
    for (const QString &name : names) {
        // The first word of each name is unique, so it finds the label.
        const QString first = name.section(QLatin1Char(' '), 0, 0);
        const auto found = pdf.find(0, first);
        QCOMPARE(found.size(), 1);
        // The column is found by rounding the word's offset from the first label's item over the
        // 66 mm pitch. For example, 66.53 / 66 ≈ 1.008 rounds to 1.
        const int column = int(std::lround((found.first().box.left() - 7 - test::kNameLeftPx / ppm) / 66));
        const double boxLeft = 7 + column * 66 + test::kNameLeftPx / ppm;
        for (const auto &word : pdf.words(0)) {
            // Only words on the same line as the first word, and within 60 mm to the right of this
            // label's item, belong to this name.
            if (std::abs(word.box.top() - found.first().box.top()) > 0.5 || word.box.left() < boxLeft - 0.5
                || word.box.left() > boxLeft + 60)
                continue;
            // A 0.2 mm allowance covers differences in how the glyph box is measured.
            QVERIFY2(word.box.right() <= boxLeft + itemWidthMm + 0.2,
                     qPrintable(QStringLiteral("\"%1\" ends at %2 mm, its box at %3 mm")
                                    .arg(word.text)
                                    .arg(word.box.right())
                                    .arg(boxLeft + itemWidthMm)));
        }
    }
}

// Compares the whole printout, word by word, with a stored list: sheet and word exactly, left and
// top within 0.05 mm.
void TestLabelReport::storedTemplatePrintsAsBefore()
{
    // A template as stored before items had styles of their own: card fields and custom texts, bold,
    // italic, several sizes, a value too long for its box. Its words and their places were taken
    // from the printout of that time and must not move.
    QVERIFY(resetCards());
    const QStringList names{QStringLiteral("Çağrı Işıkoğlu"), QStringLiteral("Şükrü Öztürk"),
                            QStringLiteral("Gülşen İnce Abdurrahmangiller Karaosmanoğulları")};
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, names, QStringLiteral("E"), QStringLiteral("Muğla")));
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    // Id 7 keeps this template apart from the id 1 one and from the others these tests insert.
    t.id = 7;
    t.name = QStringLiteral("Eski Biçim");
    QList<labels::TemplateItem> items = test::nameAndSayin();
    // The second of nameAndSayin's items is switched to bold.
    items[1].bold = true;
    labels::TemplateItem town = test::labelItem(Kind::CardField, QStringLiteral("IS_IL"), 60, 70);
    town.fontSize = 14;
    town.italic = true;
    town.width = 120;
    town.height = 30;
    labels::TemplateItem note = test::labelItem(Kind::CustomText, QStringLiteral("Özel Gönderi"), 100, 110);
    note.fontSize = 6;
    note.width = 80;
    note.height = 12;
    // Four items in all: the two shared ones, the town and the note.
    items << town << note;
    QVERIFY(test::insertTemplate(&m_dm->VMTS, t, items));

    const QString pdfPath = m_out.filePath(QStringLiteral("before.pdf"));
    // Starting at position 2 also checks the skipped first place.
    auto written =
        LabelReport::writePdf(&m_dm->VMTS, t.name, pdfPath, 2, false, labels::ScreenDensity::pixelsPerMillimetre());
    QVERIFY2(written.ok(), qPrintable(written.error().message));
    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QStringList lines;
    // Each line holds the sheet, left and top to two decimals, and the word.
    for (const auto &word : pdf.words())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(word.page)
                     .arg(word.box.left(), 0, 'f', 2)
                     .arg(word.box.top(), 0, 'f', 2)
                     .arg(word.text);

    const QString fixture =
        qEnvironmentVariable("LORVAN_TEST_SOURCE_DIR") + QStringLiteral("/tests/app/data/labelwords_before.txt");
    // With LORVAN_WRITE_LABEL_FIXTURE set, the test writes the current output as the stored list
    // and returns without comparing.
    if (qEnvironmentVariableIsSet("LORVAN_WRITE_LABEL_FIXTURE")) {
        QFile out(fixture);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        return;
    }
    QFile in(fixture);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(fixture));
    // SkipEmptyParts drops the empty part after the final newline.
    const QStringList before = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        // Splitting on spaces puts the word in parts 3 and on, and mid(3) compares all of them.
        const QStringList was = before.at(i).split(QLatin1Char(' '));
        const QStringList now = lines.at(i).split(QLatin1Char(' '));
        QCOMPARE(now.mid(3), was.mid(3)); // the word
        QCOMPARE(now.at(0), was.at(0)); // the sheet
        QVERIFY2(std::abs(now.at(1).toDouble() - was.at(1).toDouble()) < 0.05
                     && std::abs(now.at(2).toDouble() - was.at(2).toDouble()) < 0.05,
                 qPrintable(QStringLiteral("now \"%1\", before \"%2\"").arg(lines.at(i), before.at(i))));
    }
}

namespace {

// Inserts ticked cards with ids 500, 501 and so on, stops at the first failed insert and commits
// only when all succeeded.
bool insertAddressCards(db::Transaction *tra, const QList<AddressCard> &cards)
{
    db::Statement insert(tra,
                         QStringLiteral("INSERT INTO KART (KART_ID, ADI, UNVANI, IS_ADRES_1, IS_ADRES_2, IS_IL, SEC) "
                                        "VALUES (:ID, :ADI, :UNVANI, :A1, :A2, :IL, 'E')"));
    // Only a null QString becomes NULL; an empty but non-null text would be stored as empty text.
    const auto orNull = [](const QString &text) { return text.isNull() ? QVariant() : QVariant(text); };
    for (int i = 0; i < cards.size(); ++i) {
        insert.setParam(QStringLiteral("ID"), 500 + i);
        insert.setParam(QStringLiteral("ADI"), cards.at(i).name);
        insert.setParam(QStringLiteral("UNVANI"), orNull(cards.at(i).firm));
        insert.setParam(QStringLiteral("A1"), orNull(cards.at(i).street));
        insert.setParam(QStringLiteral("A2"), orNull(cards.at(i).street2));
        insert.setParam(QStringLiteral("IL"), orNull(cards.at(i).town));
        if (!insert.execute())
            return false;
    }
    return tra->commitRetaining().ok();
}

// The words of one label's box on the first sheet, joined into lines by their tops.
QStringList linesIn(const test::PopplerPdf &pdf, const QRectF &boxMm)
{
    // A word belongs to the box when its centre lies within the box widened by 3 mm, so words that
    // spill over the edge are still collected.
    QList<test::PopplerPdf::Word> inside;
    for (const auto &word : pdf.words(0)) {
        if (boxMm.adjusted(-3, -3, 3, 3).contains(word.box.center()))
            inside << word;
    }
    // Words whose tops differ by more than 0.5 mm are ordered by top; words on the same line are
    // ordered by left.
    std::sort(inside.begin(), inside.end(), [](const auto &a, const auto &b) {
        return std::abs(a.box.top() - b.box.top()) > 0.5 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    QStringList lines;
    // Starting far above the page makes the first word always open a new line.
    double top = -100;
    for (const auto &word : inside) {
        // A new line starts when the top differs by more than 0.5 mm from the first word of the
        // current line.
        if (std::abs(word.box.top() - top) > 0.5) {
            lines << word.text;
            top = word.box.top();
        } else {
            lines.last() += QLatin1Char(' ') + word.text;
        }
    }
    return lines;
}

} // namespace

void TestLabelReport::textsFitTheirBoxes_data()
{
    QTest::addColumn<int>("kind"); // 0 a card field, 2 an address block
    QTest::addColumn<QString>("text"); // the column, or an address block's columns
    // The rows use 1 where lines wrap, 2 where the text shrinks and 3 where it is cut with an
    // ellipsis; the value is cast straight to Fit.
    QTest::addColumn<int>("fit");
    QTest::addColumn<QSize>("boxPx"); // width x height at 96 dpi
    QTest::addColumn<AddressCard>("card");
    QTest::addColumn<QStringList>("lines"); // the lines expected in the box; "…" ends a cut line
    QTest::addColumn<bool>("cut");

    // The address block's columns are joined with semicolons.
    const QString block = QStringLiteral("UNVANI;ADI_SOYADI;IS_ADRES_1;IS_ADRES_2;IS_IL");
    // The firm's name equals its firm line in capitals, and its second street is null.
    const AddressCard firm{QStringLiteral("Deniz Yapı"), QStringLiteral("DENİZ YAPI"),
                           QStringLiteral("Atatürk Cad. 12"), QString(), QStringLiteral("Muğla")};
    const AddressCard person{QStringLiteral("Şükrü Öztürk"), QString(), QStringLiteral("Gül Sokak 3"),
                             QStringLiteral("Kat 2"), QStringLiteral("İzmir")};
    // The name line is dropped as a repeat of the firm line, and the null second street is dropped
    // as well.
    QTest::newRow("address block: empty lines and the repeated firm line go")
        << 2 << block << 2 << QSize(220, 120) << firm
        << QStringList{QStringLiteral("DENİZ YAPI"), QStringLiteral("Atatürk Cad. 12"), QStringLiteral("Muğla")}
        << false;
    // With no firm, the name opens the block.
    QTest::newRow("address block of a person")
        << 2 << block << 2 << QSize(220, 120) << person
        << QStringList{QStringLiteral("Şükrü Öztürk"), QStringLiteral("Gül Sokak 3"), QStringLiteral("Kat 2"),
                       QStringLiteral("İzmir")}
        << false;
    // At 40 px high the font shrinks until all four lines fit, and nothing is cut.
    QTest::newRow("address block too low: shrunk to fit")
        << 2 << block << 2 << QSize(220, 40) << person
        << QStringList{QStringLiteral("Şükrü Öztürk"), QStringLiteral("Gül Sokak 3"), QStringLiteral("Kat 2"),
                       QStringLiteral("İzmir")}
        << false;

    const AddressCard longStreet{QStringLiteral("Ayşe"), QString(),
                                 QStringLiteral("Cumhuriyet Mahallesi Gazi Mustafa Kemal Bulvarı No 145"), QString(),
                                 QString()};
    // At 130 × 80 px the street wraps at spaces onto four lines.
    QTest::newRow("wrap onto further lines")
        << 0 << QStringLiteral("IS_ADRES_1") << 1 << QSize(130, 80) << longStreet
        << QStringList{QStringLiteral("Cumhuriyet"), QStringLiteral("Mahallesi Gazi"), QStringLiteral("Mustafa Kemal"),
                       QStringLiteral("Bulvarı No 145")}
        << false;
    // At 40 px high only two lines fit, and the second ends with an ellipsis.
    QTest::newRow("wrap: lines beyond the box are cut")
        << 0 << QStringLiteral("IS_ADRES_1") << 1 << QSize(130, 40) << longStreet
        << QStringList{QStringLiteral("Cumhuriyet"), QStringLiteral("Mahallesi Gazi…")} << true;
    // One line at 20 px high, cut after a whole word.
    QTest::newRow("cut at a word with an ellipsis") << 0 << QStringLiteral("IS_ADRES_1") << 3 << QSize(130, 20)
                                                    << longStreet << QStringList{QStringLiteral("Cumhuriyet…")} << true;
    QTest::newRow("a text that fits is left whole")
        << 0 << QStringLiteral("IS_ADRES_1") << 3 << QSize(130, 20)
        << AddressCard{QStringLiteral("Ayşe"), QString(), QStringLiteral("Gül Sokak 3"), QString(), QString()}
        << QStringList{QStringLiteral("Gül Sokak 3")} << false;
    // Shrinking reaches its smallest size in the 60 × 20 px box and then cuts.
    QTest::newRow("shrink stops at its minimum and cuts")
        << 0 << QStringLiteral("IS_ADRES_1") << 2 << QSize(60, 20) << longStreet
        << QStringList{QStringLiteral("Cumhuriyet…")} << true;
}

void TestLabelReport::textsFitTheirBoxes()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, fit);
    QFETCH(QSize, boxPx);
    QFETCH(AddressCard, card);
    QFETCH(QStringList, lines);
    QFETCH(bool, cut);

    QVERIFY(resetCards());
    // The single card is ticked, so the selected-cards query below returns it.
    QVERIFY(insertAddressCards(&m_dm->VMTS, {card}));
    labels::TemplateItem item;
    item.kind = labels::TemplateItem::Kind(kind);
    item.text = text;
    // The item starts 10 px across and 8 px down from the label's corner.
    item.left = 10;
    item.top = 8;
    item.width = boxPx.width();
    item.height = boxPx.height();
    item.fontSize = 10;
    item.fit = labels::TemplateItem::Fit(fit);
    // A fixed font family keeps the wrap and cut points from depending on the machine's default
    // font.
    item.fontFamily = QStringLiteral("DejaVu Sans");
    // The geometry uses the default sheet and 96 / 25.4 pixels per millimetre, the same scale the
    // box is measured with below.
    auto geometry = labels::LabelReportGeometry::build(labels::LabelTemplate::defaults(), {item}, 96.0 / 25.4);
    QVERIFY2(geometry.ok(), qPrintable(geometry.error().message));
    auto layout = LabelReport::build(*geometry);
    QVERIFY2(layout.ok(), qPrintable(layout.error().message));
    db::Dataset cards(&m_dm->VMTS);
    QVERIFY(LabelReport::openSelectedCards(cards, QString()).ok());
    DatasetCardSource source(&cards);
    // The prepared report starts at label position 1.
    auto prepared = LabelReport::prepare(*layout, &source, 1);
    QVERIFY2(prepared.ok(), qPrintable(prepared.error().message));
    // bandsWithCutText counts labels whose text was cut: 1 when the row expects a cut, else 0.
    QCOMPARE(prepared->bandsWithCutText(), cut ? 1 : 0);
    const QString pdfPath = m_out.filePath(QStringLiteral("fit.pdf"));
    QVERIFY(report::PdfExport::write(*prepared, pdfPath, QStringLiteral("Etiket")).ok());
    // The dataset is closed only after the export.
    cards.close();

    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    const double ppm = 96.0 / 25.4;
    // For left 10 and top 8 px the box starts at 7 + 2.65 = 9.65 mm across and 15 + 2.12 = 17.12
    // mm down.
    const QRectF boxMm(7 + item.left / ppm, 15 + item.top / ppm, item.width / ppm, item.height / ppm);
    const QStringList printed = linesIn(pdf, boxMm);
    QVERIFY2(printed == lines, qPrintable(printed.join(QStringLiteral(" / "))));
    // Every letter stands inside the box: nothing spills onto the next label or below.
    for (const auto &word : pdf.words(0))
        QVERIFY2(boxMm.adjusted(-0.2, -0.2, 0.2, 0.2).contains(word.box),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 mm, box %6,%7 %8x%9")
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.top())
                                .arg(word.box.width())
                                .arg(word.box.height())
                                .arg(boxMm.left())
                                .arg(boxMm.top())
                                .arg(boxMm.width())
                                .arg(boxMm.height())));
}

// The first and third streets are too long for a 120 px box. A No to the question prints nothing,
// and a Yes prints pages with two labels marked as cut.
void TestLabelReport::cutTextsAreToldBeforePrinting()
{
    // Two of three addresses are too long for their box: the print window says so before its
    // dialog, and the preview marks those labels, while paper and PDF carry no mark.
    QVERIFY(resetCards());
    QVERIFY(insertAddressCards(
        &m_dm->VMTS, {{QStringLiteral("Ayşe"), QString(),
                       QStringLiteral("Cumhuriyet Mahallesi Gazi Mustafa Kemal Bulvarı No 145"), QString(), QString()},
                      {QStringLiteral("Ali"), QString(), QStringLiteral("Gül Sk. 3"), QString(), QString()},
                      {QStringLiteral("Can"), QString(),
                       QStringLiteral("Şehit Piyade Onbaşı İbrahim Çağlayan Caddesi No 77"), QString(), QString()}}));
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    t.id = 9;
    t.name = QStringLiteral("Kısaltılan");
    labels::TemplateItem street = test::labelItem(Kind::CardField, QStringLiteral("IS_ADRES_1"), 10, 10);
    street.width = 120;
    // The template is inserted without a fit; Ellipsis is then written as the style of item key
    // t.id * 100, which is 900.
    QVERIFY(test::insertTemplate(&m_dm->VMTS, t, {street}));
    street.fit = labels::TemplateItem::Fit::Ellipsis;
    QVERIFY(TemplateStore::writeStyle(&m_dm->VMTS, t.id * 100, street).ok());
    auto stored = TemplateStore::read(&m_dm->VMTS, t.name);
    QVERIFY2(stored.ok(), qPrintable(stored.error().message));
    // Reading the template back shows that the style was stored.
    QCOMPARE(stored->items.first().fit, labels::TemplateItem::Fit::Ellipsis);
    db::Statement tick(&m_dm->VMTS, QStringLiteral("UPDATE KART SET SEC='E'"));
    QVERIFY(tick.execute().ok());

    std::optional<report::PreparedReport> printed;
    // The print shower keeps the prepared pages instead of sending them to a printer.
    LabelOutput::setPrintShower([&](report::PreparedReport pages, QWidget *) -> Result<void> {
        printed = std::move(pages);
        return {};
    });
    const QString question = QStringLiteral("2 etikette metin kısaltıldı. Yine de yazdırılsın mı ?");
    m_fx->shown.clear();
    // The answer No is taken from the queue for the question below.
    m_fx->answers = {ui::MessageBox::Answer::No};
    QVERIFY(LabelPrinting::run(*m_dm, *stored, 96.0 / 25.4, QString(), 1, LabelPrinting::Output::Print, nullptr).ok());
    // The question is shown once, before any print dialog.
    QCOMPARE(m_fx->shownTexts(), QStringList{question});
    QVERIFY(!printed);
    // After No, nothing is printed and the EtiketQR dataset is not left open.
    QVERIFY(!m_dm->EtiketQR.isOpen());

    m_fx->shown.clear();
    m_fx->answers = {ui::MessageBox::Answer::Yes};
    QVERIFY(LabelPrinting::run(*m_dm, *stored, 96.0 / 25.4, QString(), 1, LabelPrinting::Output::Print, nullptr).ok());
    QCOMPARE(m_fx->shownTexts(), QStringList{question});
    QVERIFY(printed);
    // Both long addresses count as cut; the short one does not.
    QCOMPARE(printed->bandsWithCutText(), 2);

    // The screen marks the two cut labels in red; the same page for paper has no red at all.
    const auto redPixels = [&](bool marked) {
        // 794 × 1123 px is A4 at 3.78 pixels per millimetre (210 × 3.78 ≈ 794, 297 × 3.78 ≈ 1123).
        QImage page(794, 1123, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        report::PagePainter pagePainter(*printed);
        // The same prepared page is painted with and without the cut mark.
        pagePainter.setMarkCutText(marked);
        pagePainter.paint(&painter, 0, 1.0);
        painter.end();
        QList<int> columns; // the label columns holding red
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // A pixel counts as red only when red is strong and green and blue are weak.
                if (c.red() > 180 && c.green() < 80 && c.blue() < 80) {
                    // The pixel's x is turned into millimetres, the 7 mm margin removed, and the
                    // result divided by the 66 mm pitch. For example, x = 600 gives 158.7 − 7 =
                    // 151.7 mm, and 151.7 / 66 ≈ 2.3, which is column 2.
                    const int column = int((x / 3.78 - 7) / 66);
                    if (!columns.contains(column))
                        columns << column;
                }
            }
        std::sort(columns.begin(), columns.end());
        return columns;
    };
    // Cards 1 and 3 stand in columns 0 and 2 of the first row.
    QCOMPARE(redPixels(true), (QList<int>{0, 2}));
    QVERIFY(redPixels(false).isEmpty());
}

// Adds the shipped address template to the database, prints three cards with it on its exact
// sheet, and checks each label's lines and that every word stays inside the address block.
void TestLabelReport::shippedAddressTemplate()
{
    QVERIFY(resetCards());
    const QList<AddressCard> cards{
        {QStringLiteral("Deniz Yapı"), QStringLiteral("DENİZ YAPI"), QStringLiteral("Atatürk Cad. 12"), QString(),
         QStringLiteral("Muğla")},
        {QStringLiteral("Şükrü Öztürk"), QStringLiteral("Öztürk Ticaret Ltd."), QString(), QStringLiteral("Kat 2"),
         QStringLiteral("İzmir")},
        {QStringLiteral("Gülşen İnce"), QString(),
         QStringLiteral("Cumhuriyet Mahallesi Gazi Mustafa Kemal Bulvarı No 145"), QString(), QStringLiteral("Ankara")},
    };
    QVERIFY(insertAddressCards(&m_dm->VMTS, cards));
    // The other templates of this database were written with keys of their own, past the generators.
    for (const char *generator : {"GEN_SABLON_ID", "GEN_ALANLAR_ID"}) {
        // GEN_ID with 10000 moves the generator forward by 10000 and returns the new value; scalar
        // only checks that the statement ran.
        db::Statement skip(&m_dm->VMTS,
                           QStringLiteral("SELECT GEN_ID(%1, 10000) FROM RDB$DATABASE").arg(QLatin1String(generator)));
        QVERIFY(skip.scalar().ok());
    }
    auto added = ShippedTemplate::addTo(&m_dm->VMTS);
    QVERIFY2(added.ok(), qPrintable(added.error().message));
    // The first call reports that it added the template.
    QVERIFY(added.value());
    // Added once: a second call finds it.
    QVERIFY(ShippedTemplate::addTo(&m_dm->VMTS).ok());
    // The second call succeeds but reports that nothing was added.
    QVERIFY(!ShippedTemplate::addTo(&m_dm->VMTS).value());

    const QString pdfPath = m_out.filePath(QStringLiteral("shipped.pdf"));
    // The shipped template is printed at its own pixels-per-millimetre, not the screen density set
    // in init.
    auto written = LabelReport::writePdf(&m_dm->VMTS, ShippedTemplate::name(), pdfPath, 1, false,
                                         ShippedTemplate::kPixelsPerMillimetre);
    QVERIFY2(written.ok(), qPrintable(written.error().message));
    QCOMPARE(written.value(), 3);
    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));

    // In the second card the firm comes before the name and the null street is dropped; the third
    // card's long street stays on one line.
    const QList<QStringList> expected{
        {QStringLiteral("DENİZ YAPI"), QStringLiteral("Atatürk Cad. 12"), QStringLiteral("Muğla")},
        {QStringLiteral("Öztürk Ticaret Ltd."), QStringLiteral("Şükrü Öztürk"), QStringLiteral("Kat 2"),
         QStringLiteral("İzmir")},
        {QStringLiteral("Gülşen İnce"), QStringLiteral("Cumhuriyet Mahallesi Gazi Mustafa Kemal Bulvarı No 145"),
         QStringLiteral("Ankara")},
    };
    const double ppm = ShippedTemplate::kPixelsPerMillimetre;
    for (int k = 0; k < cards.size(); ++k) {
        // Label k of the exact sheet: 7.21 mm + k x (63.5 + 2.54) across, 15.15 mm down.
        const QRectF label(7.21 + k * (63.5 + 2.54), 15.15, 63.5, 38.1);
        // The block starts 8 px inside the label and is 224 × 128 px.
        const QRectF block(label.left() + 8 / ppm, label.top() + 8 / ppm, 224 / ppm, 128 / ppm);
        const QStringList lines = linesIn(pdf, block);
        QVERIFY2(lines == expected.at(k), qPrintable(lines.join(QStringLiteral(" / "))));
        for (const auto &word : pdf.words(0)) {
            // Every word whose centre lies on this label must lie wholly inside the block, within
            // 0.2 mm.
            if (label.contains(word.box.center()))
                QVERIFY2(block.adjusted(-0.2, -0.2, 0.2, 0.2).contains(word.box), qPrintable(word.text));
        }
    }
}

void TestLabelReport::catalogueSheetPrintsWhereItsLabelsAre_data()
{
    QTest::addColumn<QPoint>("offset"); // the template's printer offset, 0.1 mm
    QTest::newRow("as the sheet is") << QPoint(0, 0);
    // An offset of (15, −7) tenths of a millimetre moves the print 1.5 mm right and 0.7 mm up.
    QTest::newRow("1.5 mm right, 0.7 mm up") << QPoint(15, -7);
}

void TestLabelReport::catalogueSheetPrintsWhereItsLabelsAre()
{
    QFETCH(QPoint, offset);
    // The common A4 sheet of 21 labels of 63.5 x 38.1 mm from the shipped catalogue. In whole
    // millimetres it would be 64 x 38 with gaps of 3 and drift by millimetres by the last row.
    auto catalogue =
        labels::SheetCatalogue::readFile(QDir(test::buildProgramFolder()).filePath(labels::SheetCatalogue::fileName()));
    QVERIFY2(catalogue.ok(), qPrintable(catalogue.error().message));
    // The catalogue sheet is looked up by its code; the test fails if the catalogue lacks it.
    const auto sheet = std::find_if(catalogue->begin(), catalogue->end(),
                                    [](const labels::CatalogueSheet &s) { return s.code == QLatin1String("L7160"); });
    QVERIFY(sheet != catalogue->end());
    labels::LabelTemplate t = sheet->toTemplate();
    t.id = 21;
    // The template is stored only on the first data row; the later row finds it and only rewrites
    // the offset.
    if (!TemplateStore::read(&m_dm->VMTS, t.name).ok()) {
        QVERIFY(test::insertTemplate(&m_dm->VMTS, t, test::nameAndSayin()));
        // The exact sheet measures are written, so the printout uses 63.5 × 38.1 mm labels instead
        // of whole millimetres.
        QVERIFY(TemplateStore::writeSheet(&m_dm->VMTS, t.id, *t.exact).ok());
        QVERIFY(m_dm->VMTS.commitRetaining().ok());
    }
    // The offset is written on every data row, so the row before cannot leak its offset into this
    // one.
    QVERIFY(TemplateStore::writeOffset(&m_dm->VMTS, t.id, offset).ok());

    QVERIFY(resetCards());
    // Twenty-one ticked cards fill all 7 rows of 3 on one sheet.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), 21), QStringLiteral("E")));
    const QString pdfPath = m_out.filePath(QStringLiteral("catalogue.pdf"));
    auto written =
        LabelReport::writePdf(&m_dm->VMTS, t.name, pdfPath, 1, false, labels::ScreenDensity::pixelsPerMillimetre());
    QVERIFY2(written.ok(), qPrintable(written.error().message));
    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 1);

    const double ppm = 96.0 / 25.4;
    std::optional<double> ascentGap; // the glyph box's top below the text box: the same on every label
    for (int k = 0; k < 21; ++k) {
        const int row = k / 3;
        const int column = k % 3;
        // The expected left adds the offset to 7.21 mm plus the column times 66.04 mm. For
        // example, column 2 gives 7.21 + 132.08 = 139.29 mm before the item's left and gap are
        // added.
        const double x = offset.x() / 10.0 + 7.21 + column * (63.5 + 2.54) + test::kNameLeftPx / ppm + kGapXMm;
        const double y = offset.y() / 10.0 + 15.15 + row * 38.1 + test::kNameTopPx / ppm + kGapYMm;
        // Cards are named Kart01 to Kart21, zero-padded to two digits.
        const auto found = pdf.find(0, QStringLiteral("Kart%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        QCOMPARE(found.size(), 1);
        const QRectF box = found.first().box;
        // The first label fixes the gap between the glyph top and the text box top; every later
        // label must show the same gap within 0.1 mm, so any drift down the sheet shows up.
        if (!ascentGap)
            ascentGap = box.top() - y;
        QVERIFY2(std::abs(box.left() - x) < 0.1 && std::abs(box.top() - y - *ascentGap) < 0.1,
                 qPrintable(QStringLiteral("label %1 at %2,%3 mm, expected %4,%5 mm")
                                .arg(k + 1)
                                .arg(box.left())
                                .arg(box.top())
                                .arg(x)
                                .arg(y + *ascentGap)));
    }
    // The gap itself must stay within kTolerance.
    QVERIFY(std::abs(*ascentGap) < kTolerance);
}

// A row whose message is empty only requires some error message, not a particular one.
void TestLabelReport::refusals_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QByteArray>("layout"); // replaces the shipped layout when not empty; "-" removes it
    QTest::addColumn<bool>("anyTicked");
    QTest::addColumn<QString>("message");

    QTest::newRow("no card ticked") << kTemplate << QByteArray() << false << LabelReport::noCardsMessage();
    QTest::newRow("no such template") << QStringLiteral("Yok") << QByteArray() << true
                                      << QStringLiteral("\"Yok\" adında bir şablon yok.");
    // A template with zero label columns cannot be printed.
    QTest::newRow("no columns") << QStringLiteral("Kolonsuz") << QByteArray() << true << QString();
    // With a label height of 3 and a vertical gap of −3, the two sum to 0.
    QTest::newRow("no row height") << QStringLiteral("Boysuz") << QByteArray() << true << QString();
    QTest::newRow("layout file missing") << kTemplate << QByteArray("-") << true << LabelReport::layoutMissingMessage();
    QTest::newRow("layout file broken") << kTemplate << QByteArray("<report><page") << true
                                        << QStringLiteral("Etiket rapor dosyası okunamadı");
    // The layout is valid but has no label band.
    QTest::newRow("layout without the label band")
        << kTemplate << QByteArray("<report version=\"1\"><page name=\"Page1\"/></report>") << true
        << QStringLiteral("Etiket rapor dosyası bozuk");
}

void TestLabelReport::refusals()
{
    QFETCH(QString, templateName);
    QFETCH(QByteArray, layout);
    QFETCH(bool, anyTicked);
    QFETCH(QString, message);

    QVERIFY(resetCards());
    // Two cards, ticked or not depending on the row.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), 2),
                                   anyTicked ? QStringLiteral("E") : QStringLiteral("H")));
    // The static flag inserts the two unprintable templates once for all data rows, since their
    // ids 2 and 3 can be inserted only once.
    static bool unprintableStored = false;
    if (!unprintableStored) {
        labels::LabelTemplate noColumns = labels::LabelTemplate::defaults();
        noColumns.id = 2;
        noColumns.name = QStringLiteral("Kolonsuz");
        noColumns.columnCount = 0;
        labels::LabelTemplate noHeight = labels::LabelTemplate::defaults();
        noHeight.id = 3;
        noHeight.name = QStringLiteral("Boysuz");
        noHeight.labelHeight = 3;
        noHeight.verticalGap = -3;
        QVERIFY(test::insertTemplate(&m_dm->VMTS, noColumns, test::nameAndSayin()));
        QVERIFY(test::insertTemplate(&m_dm->VMTS, noHeight, test::nameAndSayin()));
        unprintableStored = true;
    }

    const QString shipped = LabelReport::layoutPath();
    // The shipped layout is read first so it can be written back after the call.
    const QByteArray original = m_fx->folder.readFile(QStringLiteral("Raporlar/Etiket.fr3"));
    // "-" deletes the layout file; any other non-empty value is written over it.
    if (layout == "-")
        QVERIFY(QFile::remove(shipped));
    else if (!layout.isEmpty())
        QVERIFY(m_fx->folder.writeFile(QStringLiteral("Raporlar/Etiket.fr3"), layout));

    const QString pdfPath = m_out.filePath(QStringLiteral("refused.pdf"));
    QFile::remove(pdfPath);
    auto written = LabelReport::writePdf(&m_dm->VMTS, templateName, pdfPath, 1, false,
                                         labels::ScreenDensity::pixelsPerMillimetre());
    // The layout is restored right after the call and before any check, so a failing check cannot
    // leave a broken layout for later rows and tests.
    QVERIFY(m_fx->folder.writeFile(QStringLiteral("Raporlar/Etiket.fr3"), original));

    QVERIFY(!written.ok());
    QVERIFY(!written.error().message.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(written.error().message.startsWith(message), qPrintable(written.error().message));
    // A refused print leaves no PDF behind.
    QVERIFY(!QFile::exists(pdfPath));
}

// The command-line tool runs in its own program folder with its own database. Ticked and unticked
// cards are stored there, then the test checks exit codes, stderr messages and label positions for
// start, all, filter, copies and bad arguments.
void TestLabelReport::commandLine()
{
    // The tool runs on a program folder of its own, with a copy of the build's Firebird root and a
    // database of its own: two engines with different lock folders must never share a file.
    test::TempProgramFolder tool;
    // The tool needs its own copy of the Firebird root next to its folder.
    QVERIFY(tool.copyFirebirdRoot());
    QVERIFY(tool.copyShippedFiles(QStringLiteral("Raporlar")));
    QVERIFY(!test::createTestDatabase(tool.databasePath()).isEmpty());
    {
        // The connection is closed before the tool opens the same database file.
        db::Connection connection;
        db::ConnectionParams params;
        params.database = tool.databasePath();
        QVERIFY(connection.open(params).ok());
        db::Transaction tra(&connection);
        labels::LabelTemplate t = labels::LabelTemplate::defaults();
        t.id = 7;
        // An apostrophe in the name must survive both the command line and the template lookup.
        t.name = QStringLiteral("O'Neil");
        QVERIFY(test::insertTemplate(&tra, t, test::nameAndSayin()));
        // Five ticked "Kart" cards start at id 1, and two unticked "Digeri" cards at id 10.
        QVERIFY(test::insertLabelCards(&tra, 1, test::cardNames(QStringLiteral("Kart"), 5), QStringLiteral("E")));
        QVERIFY(test::insertLabelCards(&tra, 10, test::cardNames(QStringLiteral("Digeri"), 2), QStringLiteral("H")));
        // Committed before closing, so the tool sees the rows.
        QVERIFY(tra.commit().ok());
        connection.close();
    }

    // Runs the tool with a 300 s limit, stores its stderr through the pointer and returns the exit
    // code.
    auto run = [&](const QStringList &args, QString *stdErr) {
        const test::ProgramRun r = test::ProgramRun::ofTool(QStringLiteral(LORVAN_CLI_PATH), tool.path(), args, 300000);
        *stdErr = r.err;
        return r.code;
    };
    QString stdErr;
    const QString pdfPath = m_out.filePath(QStringLiteral("cli.pdf"));
    // Starting at 4, Kart01 must stand at position 4.
    QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath, QStringLiteral("--start"),
                  QStringLiteral("4")},
                 &stdErr),
             0);
    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    const auto fourth = pdf.find(0, QStringLiteral("Kart01"));
    QCOMPARE(fourth.size(), 1);
    QVERIFY(near(fourth.first(), placeOf(4, test::kNameLeftPx, test::kNameTopPx)));
    // Unticked cards do not print without --all.
    QVERIFY(pdf.find(0, QStringLiteral("Digeri01")).isEmpty());

    // --all prints the unticked cards too.
    QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath, QStringLiteral("--all")}, &stdErr), 0);
    // The same path is read again after the second run has rewritten the PDF.
    test::PopplerPdf every(pdfPath);
    QCOMPARE(every.find(0, QStringLiteral("Digeri02")).size(), 1);

    // An unknown template exits with 1 and names the template on stderr.
    QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("Yok"), pdfPath}, &stdErr), 1);
    QVERIFY2(stdErr.contains(QStringLiteral("\"Yok\" adında bir şablon yok.")), qPrintable(stdErr));
    // Start 0 is refused with exit code 2.
    QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath, QStringLiteral("--start"),
                  QStringLiteral("0")},
                 &stdErr),
             2);

    // The start lies on the first sheet of 18 places: its last place is the last start allowed, and
    // a start beyond it is refused before anything is written.
    QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath, QStringLiteral("--start"),
                  QStringLiteral("18")},
                 &stdErr),
             0);
    // Five cards from position 18 take positions 18 to 22, so the output has two sheets.
    test::PopplerPdf last(pdfPath);
    QCOMPARE(last.pageCount(), 2);
    QVERIFY(near(last.find(0, QStringLiteral("Kart01")).value(0), placeOf(18, test::kNameLeftPx, test::kNameTopPx)));
    // Kart02 goes to position 19, the first place of the second sheet.
    QVERIFY(near(last.find(1, QStringLiteral("Kart02")).value(0), placeOf(19, test::kNameLeftPx, test::kNameTopPx)));
    // Starts past 18 are refused with exit code 1 and the range message before any file is
    // written.
    for (const QString &start : {QStringLiteral("19"), QStringLiteral("22"), QStringLiteral("1000000")}) {
        // The PDF from the run before is removed, so the existence check proves that nothing was
        // written.
        QFile::remove(pdfPath);
        QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath, QStringLiteral("--start"), start},
                     &stdErr),
                 1);
        QVERIFY2(stdErr.contains(QStringLiteral("1 ile 18 arasında")), qPrintable(stdErr));
        QVERIFY(!QFile::exists(pdfPath));
    }

    // A filter prints the cards it lets through without ticking them; --copies gives each card
    // that many labels side by side.
    QCOMPARE(run({QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath, QStringLiteral("--filter"),
                  QStringLiteral("adi_soyadi=igeri"), QStringLiteral("--copies"), QStringLiteral("2")},
                 &stdErr),
             0);
    test::PopplerPdf copies(pdfPath);
    QVERIFY2(copies.isValid(), qPrintable(copies.error()));
    // The filter lets only the two unticked "Digeri" cards through, so no Kart card is printed.
    QVERIFY(copies.find(0, QStringLiteral("Kart01")).isEmpty());
    // With two copies, Digeri01 takes positions 1 and 2, and Digeri02 takes 3 and 4.
    for (const auto &[name, first] : {std::pair{"Digeri01", 1}, std::pair{"Digeri02", 3}}) {
        const auto found = copies.find(0, QLatin1String(name));
        QCOMPARE(found.size(), 2);
        QVERIFY(near(found.at(0), placeOf(first, test::kNameLeftPx, test::kNameTopPx)));
        QVERIFY(near(found.at(1), placeOf(first + 1, test::kNameLeftPx, test::kNameTopPx)));
    }
    struct Refused {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Each case adds its arguments after the template and path, and names the exit code and a
    // piece of stderr it expects.
    const Refused refused[] = {
        {{QStringLiteral("--copies"), QStringLiteral("100")}, 2, QStringLiteral("--copies 1 ile 99 arasında")},
        {{QStringLiteral("--copies"), QStringLiteral("0")}, 2, QStringLiteral("--copies 1 ile 99 arasında")},
        {{QStringLiteral("--filter"), QStringLiteral("KART_ID=1")},
         2,
         QStringLiteral("\"KART_ID\" kolonuna göre süzülemez")},
        {{QStringLiteral("--filter"), QStringLiteral("IS_IL) OR (1=1")}, 2, QStringLiteral("kolonuna göre süzülemez")},
        {{QStringLiteral("--filter"), QStringLiteral("IS_IL")}, 2, QStringLiteral("KOLON=METİN")},
        {{QStringLiteral("--filter"), QStringLiteral("SEC=E")}, 2, QStringLiteral("\"SEC\" kolonuna göre süzülemez")},
        // A quote in the text is text: no card matches, and no statement breaks.
        {{QStringLiteral("--group"), QStringLiteral("x' OR '1'='1")}, 1, LabelReport::noCardsMessage()},
    };
    // Every refused run must also leave no PDF behind.
    for (const Refused &r : refused) {
        QFile::remove(pdfPath);
        QCOMPARE(run(QStringList{QStringLiteral("labels"), QStringLiteral("O'Neil"), pdfPath} + r.args, &stdErr),
                 r.exitCode);
        QVERIFY2(stdErr.contains(r.message), qPrintable(stdErr));
        QVERIFY(!QFile::exists(pdfPath));
    }
}

// Installs the wizard's preview handler and a shower that counts the pages and writes them to a
// PDF. It then checks that both unticked cards reach the preview.
void TestLabelReport::wizardPreviewShowsEveryCard()
{
    QVERIFY(resetCards());
    // Both cards are unticked ('H'), so a print of selected cards would have nothing to show.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), 2), QStringLiteral("H")));
    LabelPrinting::installPreviewHandler();
    QVERIFY(LabelPreview::hasHandler());
    int shownPages = 0;
    QString pdfPath = m_out.filePath(QStringLiteral("wizard.pdf"));
    // The shower captures shownPages and pdfPath by reference; cleanup removes it after the test.
    LabelOutput::setPreviewShower([&](report::PreparedReport pages, QWidget *) -> Result<void> {
        shownPages = pages.pageCount();
        return report::PdfExport::write(pages, pdfPath);
    });
    LabelPreviewRequest request;
    request.labelTemplate = labels::LabelTemplate::defaults();
    request.items = test::nameAndSayin();
    auto geometry = labels::LabelReportGeometry::build(request.labelTemplate, request.items,
                                                       labels::ScreenDensity::pixelsPerMillimetre(), true);
    QVERIFY(geometry.ok());
    request.geometry = geometry.value();
    auto shown = LabelPreview::show(request, nullptr);
    QVERIFY2(shown.ok(), qPrintable(shown.error().message));
    // Two cards fit on a single sheet.
    QCOMPARE(shownPages, 1);
    test::PopplerPdf pdf(pdfPath);
    QCOMPARE(pdf.find(0, QStringLiteral("Kart02")).size(), 1); // unticked cards too: the wizard shows every card
}

QTEST_MAIN(TestLabelReport)
#include "tst_labelreport.moc"
