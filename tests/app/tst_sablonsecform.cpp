// "Şablon Seç " driven through its own widgets against a real database: the label preview and the
// start-position map of a template, the start position reaching the printout, deleting templates,
// and what the window does with no template or an unprintable one.

#include "AppFixture.h"
#include "LabelFixture.h"

#include "app/data/TDM.h"
#include "app/labels/DecimalEdit.h"
#include "app/labels/LabelOutput.h"
#include "app/labels/TSablonForm.h"
#include "app/labels/TSablonSecForm.h"
#include "core/labels/ScreenDensity.h"
#include "core/report/DrawItem.h"
#include "core/report/PdfExport.h"
#include "headless/labels/TemplateStore.h"
#include "support/PopplerPdf.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

// Drives the label-template chooser form through its own buttons, spin boxes and list against one
// real database, which initTestCase creates and connects before any test runs. Each test clears
// the template tables, stores the templates and cards it needs, opens a form and checks what the
// widgets show and what reaches output. Preview and print output never reaches a real window: init
// and the tests install LabelOutput showers that count calls, keep the pages or write them to a
// PDF read back with Poppler. Message boxes are recorded in the fixture's shown list and answered
// in order from its answers queue.
class TestSablonSecForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void previewAndMapOfTheDefaultTemplate();
    void startPositionReachesThePrintout_data();
    void startPositionReachesThePrintout();
    void printRightAfterOpening();
    void enterInTheListOutputsNothing();
    void unprintableTemplateSaysWhy();
    void deletingTemplates();
    void copyOfAStoredTemplate();
    void printerOffsetAndTestPrint();

private:
    // Stores the default template under the given id and name, changing only the column count and
    // label height, with the two items from nameAndSayin.
    bool store(int id, const QString &name, int columns = 3, int labelHeight = 38);
    bool clearTemplates();
    QPushButton *button(TSablonSecForm &form, const char *name);

    // Created once per test case; createDatabase must succeed before m_dm connects to its database
    // path.
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    // Holds shown.pdf, which the preview shower overwrites on every preview.
    QTemporaryDir m_out;
    // Counts preview shower calls in the current test; init resets it to zero.
    int m_shown = 0;
};

void TestSablonSecForm::initTestCase()
{
    // The database is built once for the whole case, so every test starts with clearTemplates
    // rather than a fresh file.
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    QVERIFY(m_fx->folder.copyShippedFiles(QStringLiteral("Raporlar")));
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
}

void TestSablonSecForm::init()
{
    // Fixing 96 DPI keeps the pixel geometry asserted below deterministic; 96 / 25.4 is also the
    // pixels-per-millimetre used in startPositionReachesThePrintout.
    QVERIFY(labels::ScreenDensity::setLogicalDpi(96).ok());
    m_fx->shown.clear();
    m_fx->answers.clear();
    m_shown = 0;
    // Replaces the preview window: each call bumps m_shown and writes the pages to shown.pdf, so
    // only the latest preview can be read back.
    LabelOutput::setPreviewShower([this](report::PreparedReport pages, QWidget *) -> Result<void> {
        ++m_shown;
        return report::PdfExport::write(pages, m_out.filePath(QStringLiteral("shown.pdf")));
    });
}

void TestSablonSecForm::cleanup()
{
    // Both showers are reset because several tests install print showers that capture their locals
    // by reference; leaving one installed would leave later tests calling into a finished test's
    // stack.
    LabelOutput::setPreviewShower({});
    LabelOutput::setPrintShower({});
}

void TestSablonSecForm::cleanupTestCase()
{
    // Tables are closed and the TDM released before the fixture that created its database goes
    // away.
    m_dm->closeAll();
    m_dm.reset();
    m_fx.reset();
}

bool TestSablonSecForm::store(int id, const QString &name, int columns, int labelHeight)
{
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    t.id = id;
    t.name = name;
    t.columnCount = columns;
    t.labelHeight = labelHeight;
    return test::insertTemplate(&m_dm->VMTS, t, test::nameAndSayin());
}

bool TestSablonSecForm::clearTemplates()
{
    // The four DELETEs run in this order; the && chain stops at the first failure, so a failed
    // delete skips the remaining ones and the commit and returns false.
    db::Statement a(&m_dm->VMTS, QStringLiteral("DELETE FROM ALANLAR"));
    db::Statement s(&m_dm->VMTS, QStringLiteral("DELETE FROM SABLON"));
    db::Statement o(&m_dm->VMTS, QStringLiteral("DELETE FROM SABLON_OLCU"));
    db::Statement k(&m_dm->VMTS, QStringLiteral("DELETE FROM KART"));
    return a.execute().ok() && s.execute().ok() && o.execute().ok() && k.execute().ok()
           && m_dm->VMTS.commitRetaining().ok();
}

QPushButton *TestSablonSecForm::button(TSablonSecForm &form, const char *name)
{
    // Looks buttons up by object name; findChild yields nullptr when no such child exists.
    return form.findChild<QPushButton *>(QString::fromLatin1(name));
}

void TestSablonSecForm::previewAndMapOfTheDefaultTemplate()
{
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Üç kolon")));
    QVERIFY(store(2, QStringLiteral("İki kolon"), 2));
    TSablonSecForm form(m_dm.get());
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Şablon Seç "));
    QVERIFY(!form.findChild<QLabel *>(QStringLiteral("EmptyListLabel"))->isVisible());

    // The default label is 63 by 38, so at 96 DPI the surface is 63 × 3.78 ≈ 238 by 38 × 3.78 ≈
    // 144 pixels.
    QCOMPARE(form.labelSurface()->size(), QSize(238, 144));
    const auto items = form.labelSurface()->findChildren<QLabel *>(QStringLiteral("PreviewItem"));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(1)->text(), QStringLiteral("ADI_SOYADI"));
    QCOMPARE(items.at(1)->geometry(), QRect(int(test::kNameLeftPx), int(test::kNameTopPx), 150, 20));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Value_SAYFA_ENI"))->text(), QStringLiteral("210 mm"));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Value_KOLON_SAYISI"))->text(), QStringLiteral("3"));

    QVERIFY(form.positionMap());
    QCOMPARE(form.positionMap()->geometry(), QRect(40, 256, 79, 112));
    const auto buttons = form.positionButtons();
    // Three columns by six rows give 18 position buttons, each 24 by 14, on a 25-pixel column and
    // 15-pixel row pitch.
    QCOMPARE(buttons.size(), 18);
    const int lefts[] = {3, 28, 53};
    const int tops[] = {6, 21, 36, 51, 66, 81};
    // Button i sits in column i % 3 and row i / 3; for i = 4 that is left 28, top 21.
    for (int i = 0; i < 18; ++i)
        QCOMPARE(buttons.at(i)->geometry(), QRect(lefts[i % 3], tops[i / 3], 24, 14));
    QVERIFY(buttons.first()->isChecked());
    QCOMPARE(form.startPosition(), 1);

    // Button index 4 is start position 5, since positions count from 1, and checking it unchecks
    // the first.
    QTest::mouseClick(buttons.at(4), Qt::LeftButton);
    QCOMPARE(form.startPosition(), 5);
    QVERIFY(buttons.at(4)->isChecked() && !buttons.first()->isChecked());

    // Another template: its own map, and the start back at 1.
    form.list()->setCurrentIndex(form.list()->model()->index(1, 0));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Value_KOLON_SAYISI"))->text(), QStringLiteral("2"));
    // Two columns by six rows give 12 buttons.
    QCOMPARE(form.positionButtons().size(), 12);
    QCOMPARE(form.startPosition(), 1);
    QVERIFY(form.positionButtons().first()->isChecked());
    form.close();
    // Closing the form must leave the template and item tables closed.
    QVERIFY(!m_dm->SablonTB.isOpen() && !m_dm->AlanTB.isOpen());
}

void TestSablonSecForm::startPositionReachesThePrintout_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("position");
    QTest::newRow("one card at position 2") << 1 << 2;
    QTest::newRow("three cards from position 7") << 3 << 7;
}

void TestSablonSecForm::startPositionReachesThePrintout()
{
    QFETCH(int, cards);
    QFETCH(int, position);
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Varsayılan")));
    QVERIFY(
        test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), cards), QStringLiteral("E")));
    TSablonSecForm form(m_dm.get());
    form.show();
    // Positions are 1-based, so button position − 1 is clicked.
    QTest::mouseClick(form.positionButtons().at(position - 1), Qt::LeftButton);
    QTest::mouseClick(button(form, "PreviewButton"), Qt::LeftButton);
    QCOMPARE(m_shown, 1);
    // On failure, prints the texts of any message boxes that were shown.
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));
    QVERIFY(!m_dm->EtiketQR.isOpen());

    test::PopplerPdf pdf(m_out.filePath(QStringLiteral("shown.pdf")));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    const auto first = pdf.find(0, QStringLiteral("Kart01"));
    QCOMPARE(first.size(), 1);
    const double ppm = 96.0 / 25.4;
    const int index = position - 1;
    // Expected left edge in the PDF: margin 7, plus 66 per column, plus the name item's pixel
    // offset converted back through ppm, plus 2/3.78; position 2 gives column 1, so 7 + 66 + …,
    // within 0.6.
    QVERIFY(std::abs(first.first().box.left() - (7 + index % 3 * 66 + test::kNameLeftPx / ppm + 2 / 3.78)) < 0.6);
    // Rows step by 41 from the top margin 15; position 7 gives index 6, row 2, so the top starts
    // at 15 + 82.
    QVERIFY(std::abs(first.first().box.top() - (15 + index / 3 * 41 + test::kNameTopPx / ppm + 1 / 3.78)) < 0.6);
}

void TestSablonSecForm::printRightAfterOpening()
{
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Varsayılan")));
    // Twenty cards on an 18-label sheet need two sheets.
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), 20), QStringLiteral("E")));
    int printedPages = 0;
    LabelOutput::setPrintShower([&](report::PreparedReport pages, QWidget *) -> Result<void> {
        printedPages = pages.pageCount();
        return {};
    });
    TSablonSecForm form(m_dm.get());
    form.show();
    auto *summary = form.findChild<QLabel *>(QStringLiteral("SummaryText"));
    QCOMPARE(summary->text(), QStringLiteral("20 kart seçili: 2 sayfa"));
    QTest::mouseClick(button(form, "PrintButton"), Qt::LeftButton);
    QCOMPARE(printedPages, 2);
    // Printing goes through the print shower only, never through the preview shower.
    QCOMPARE(m_shown, 0);
    QVERIFY(!m_dm->EtiketQR.isOpen());

    // Three labels of each card from position 5: 4 + 60 places, four sheets of 18.
    form.findChild<QSpinBox *>(QStringLiteral("CopiesSpin"))->setValue(3);
    QTest::mouseClick(form.positionButtons().at(4), Qt::LeftButton);
    // The summary updates as soon as copies and start position change, before anything is printed.
    QCOMPARE(summary->text(), QStringLiteral("20 kart seçili: 4 sayfa"));
    QTest::mouseClick(button(form, "PrintButton"), Qt::LeftButton);
    QCOMPARE(printedPages, 4);
}

void TestSablonSecForm::enterInTheListOutputsNothing()
{
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Varsayılan")));
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), 2), QStringLiteral("E")));
    int printed = 0;
    LabelOutput::setPrintShower([&](report::PreparedReport, QWidget *) -> Result<void> {
        ++printed;
        return {};
    });
    TSablonSecForm form(m_dm.get());
    form.show();
    // Waits until the window is exposed so the key clicks reach the focused list.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.list()->setFocus();
    // Both the main Return key and the keypad Enter are tried; neither may preview, print or close
    // the form.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(form.list(), key);
    QCOMPARE(m_shown, 0);
    QCOMPARE(printed, 0);
    QVERIFY(form.isVisible());
}

void TestSablonSecForm::unprintableTemplateSaysWhy()
{
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Boysuz"), 3, -3)); // no height left for a row
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1, {QStringLiteral("Kart01")}, QStringLiteral("E")));
    TSablonSecForm form(m_dm.get());
    form.show();
    // A template with no room for a row yields an empty position map.
    QVERIFY(form.positionButtons().isEmpty());
    QTest::mouseClick(button(form, "PreviewButton"), Qt::LeftButton);
    QCOMPARE(m_shown, 0);
    // Instead of a preview, exactly one message box with a non-empty text explains the refusal.
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY(!m_fx->shown.first().text.isEmpty());
    QVERIFY(!m_dm->EtiketQR.isOpen());
}

void TestSablonSecForm::deletingTemplates()
{
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Birinci")));
    QVERIFY(store(2, QStringLiteral("İkinci")));
    TSablonSecForm form(m_dm.get());
    form.show();

    // Answering No to the confirmation must keep both templates.
    m_fx->answers = {Answer::No};
    QTest::mouseClick(button(form, "DeleteButton"), Qt::LeftButton);
    QCOMPARE(m_fx->shownTexts(), QStringList{QStringLiteral("Seçilen Şablon Silinsin mi ?")});
    QCOMPARE(form.list()->model()->rowCount(), 2);

    // One Yes for each of the two following deletions, each asking once.
    m_fx->answers = {Answer::Yes, Answer::Yes};
    QTest::mouseClick(button(form, "DeleteButton"), Qt::LeftButton);
    QCOMPARE(form.list()->model()->rowCount(), 1);
    // After deleting the first template, the table sits on the remaining one and its 18-button map
    // is rebuilt.
    QCOMPARE(m_dm->SablonTB.field(QStringLiteral("SABLON_ADI")).toString(), QStringLiteral("İkinci"));
    QCOMPARE(form.positionButtons().size(), 18);
    QTest::mouseClick(button(form, "DeleteButton"), Qt::LeftButton);
    QCOMPARE(form.list()->model()->rowCount(), 0);
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("EmptyListLabel"))->isVisible());
    QVERIFY(!form.labelSurface()->isVisible());
    // With the list empty, the preview surface is hidden and no position map exists.
    QVERIFY(!form.positionMap());

    // With no template the commands do nothing.
    m_fx->shown.clear();
    // With no template neither command asks a question nor previews.
    QTest::mouseClick(button(form, "DeleteButton"), Qt::LeftButton);
    QTest::mouseClick(button(form, "PreviewButton"), Qt::LeftButton);
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(m_shown, 0);

    // Deleted for good, each template with its items.
    db::Statement count(
        &m_dm->VMTS,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM SABLON), (SELECT COUNT(*) FROM ALANLAR) FROM RDB$DATABASE"));
    // RDB$DATABASE has exactly one row, so both counts come back in a single row.
    QVERIFY(count.open().ok() && count.next());
    QCOMPARE(count.value(0).toInt(), 0);
    QCOMPARE(count.value(1).toInt(), 0);
}

void TestSablonSecForm::copyOfAStoredTemplate()
{
    QVERIFY(clearTemplates());
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    t.id = 500; // above the keys the generator hands out here
    t.name = QStringLiteral("Kaynak");
    t.labelWidth = 64;
    t.exact = labels::ExactSheet{721, 721, 1515, 1515, 21000, 29700, 6350, 3810, 254, 0};
    QVERIFY(test::insertTemplate(&m_dm->VMTS, t, test::nameAndSayin()));
    // The exact sheet is written apart from insertTemplate and then committed, so the form reads
    // both.
    QVERIFY(TemplateStore::writeSheet(&m_dm->VMTS, t.id, *t.exact).ok());
    QVERIFY(m_dm->VMTS.commitRetaining().ok());

    TSablonSecForm form(m_dm.get());
    form.show();
    QString name;
    std::optional<double> labelWidth;
    QList<labels::TemplateItem> placed;
    // The single-shot timer fires once the event loop spins during the CopyButton click, so the
    // lambda reads and drives the wizard before mouseClick returns; if no wizard exists yet it
    // does nothing and the comparisons below fail.
    QTimer::singleShot(0, this, [&] {
        auto *wizard = form.findChild<TSablonForm *>();
        if (!wizard)
            return;
        name = wizard->findChild<QLineEdit *>(QStringLiteral("SablonAdiEdit"))->text();
        labelWidth = wizard->findChild<DecimalEdit *>(QStringLiteral("EtiketEniEdit"))->number();
        // Two steps forward before reading the placed items and finishing.
        wizard->goForward();
        wizard->goForward();
        placed = wizard->templateItems();
        // Queues the Yes for the question asked while finishing.
        m_fx->answers = {Answer::Yes};
        wizard->finish();
        // Rejects the wizard if finishing left it open, so the click can return.
        if (wizard->isVisible())
            wizard->done(QDialog::Rejected);
    });
    QTest::mouseClick(button(form, "CopyButton"), Qt::LeftButton);
    QCOMPARE(name, QStringLiteral("Kaynak - kopya"));
    // The wizard shows 63.5 for the width while the stored copy keeps labelWidth 64, checked
    // below.
    QCOMPARE(labelWidth, std::optional<double>(63.5));
    QCOMPARE(m_fx->shownTexts().last(), QStringLiteral("Kayıt işlemi tamamlandı.."));

    // Stored as a new template with the same sheet and items; the original stays; the list shows both.
    auto copy = TemplateStore::read(&m_dm->VMTS, QStringLiteral("Kaynak - kopya"));
    QVERIFY2(copy.ok(), qPrintable(copy.error().message));
    QCOMPARE(copy->labelTemplate.exact, t.exact);
    QCOMPARE(copy->labelTemplate.labelWidth, 64);
    QCOMPARE(copy->items.size(), 2);
    const auto original = test::nameAndSayin();
    // Each copied item is paired with the original item of the same text and must match its
    // geometry, font size and kind.
    for (const labels::TemplateItem &item : copy->items) {
        const auto same = std::find_if(original.begin(), original.end(),
                                       [&](const labels::TemplateItem &o) { return o.text == item.text; });
        QVERIFY(same != original.end());
        QCOMPARE(QRectF(item.left, item.top, item.width, item.height),
                 QRectF(same->left, same->top, same->width, same->height));
        QCOMPARE(item.fontSize, same->fontSize);
        QCOMPARE(item.kind, same->kind);
    }
    QVERIFY(TemplateStore::read(&m_dm->VMTS, QStringLiteral("Kaynak")).ok());
    QCOMPARE(form.list()->model()->rowCount(), 2);
}

void TestSablonSecForm::printerOffsetAndTestPrint()
{
    QVERIFY(clearTemplates());
    QVERIFY(store(1, QStringLiteral("Birinci")));
    QVERIFY(store(2, QStringLiteral("İkinci")));
    std::vector<report::PreparedReport> printed;
    LabelOutput::setPrintShower([&](report::PreparedReport pages, QWidget *) -> Result<void> {
        printed.push_back(std::move(pages));
        return {};
    });
    TSablonSecForm form(m_dm.get());
    form.show();
    auto *x = form.findChild<QSpinBox *>(QStringLiteral("OffsetXSpin"));
    auto *y = form.findChild<QSpinBox *>(QStringLiteral("OffsetYSpin"));
    QCOMPARE(x->value(), 0);
    // Changing the spins stores the offset for the selected template at once; template 2 keeps 0,
    // 0.
    x->setValue(-12);
    y->setValue(5);
    QCOMPARE(TemplateStore::readOffset(&m_dm->VMTS, 1).value(), QPoint(-12, 5));
    QCOMPARE(TemplateStore::readOffset(&m_dm->VMTS, 2).value(), QPoint(0, 0));

    // The test print: one sheet of the 18 label outlines, moved by the offset, and no text.
    QTest::mouseClick(button(form, "TestPrintButton"), Qt::LeftButton);
    QCOMPARE(printed.size(), size_t(1));
    QCOMPARE(printed.front().pageCount(), 1);
    QList<QRectF> outlines;
    const report::PreparedPage page = printed.front().page(0);
    for (const report::DrawItem &item : page.items()) {
        // A test print may carry empty text items but no text.
        QVERIFY(item.kind != report::DrawItem::Text || item.text.isEmpty());
        // Box rectangles are divided by 3.78 so they compare against the 63 by 38 label size and
        // the 7, 15 margins.
        if (item.kind == report::DrawItem::Box)
            outlines << QRectF(item.rect.x() / 3.78, item.rect.y() / 3.78, item.rect.width() / 3.78,
                               item.rect.height() / 3.78);
    }
    QCOMPARE(outlines.size(), 18);
    const auto near = [](const QRectF &r, double left, double top) {
        return std::abs(r.left() - left) < 0.01 && std::abs(r.top() - top) < 0.01 && std::abs(r.width() - 63) < 0.01
               && std::abs(r.height() - 38) < 0.01;
    };
    // Offset −12, 5 moves every outline by −1.2 and +0.5, so the first box starts at 5.8, 15.5.
    QVERIFY(near(outlines.first(), 7 - 1.2, 15 + 0.5));
    // The last box is column 2, row 5: 7 + 132 − 1.2 = 137.8 and 15 + 205 + 0.5 = 220.5.
    QVERIFY(near(outlines.last(), 7 + 2 * 66 - 1.2, 15 + 5 * 41 + 0.5));

    // The other template shows its own offset; coming back shows the stored one.
    form.list()->setCurrentIndex(form.list()->model()->index(1, 0));
    QCOMPARE(x->value(), 0);
    form.list()->setCurrentIndex(form.list()->model()->index(0, 0));
    // Coming back to the first template reloads its stored offset into both spins.
    QCOMPARE(x->value(), -12);
    QCOMPARE(y->value(), 5);
}

// Runs every private slot of the test class; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestSablonSecForm)
#include "tst_sablonsecform.moc"
