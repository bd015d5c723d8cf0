// The preview window over real prepared pages: navigation, zoom, search, page set-up, printing and PDF export.
// Printed and exported files are read back with poppler (pdfinfo, pdftotext).
#include "core/report/MemoryDataSource.h"
#include "core/report/Report.h"
#include "core/report/ReportRunner.h"
#include "core/report/Units.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/report/PageSetupDialog.h"
#include "ui/report/PreviewView.h"
#include "ui/report/PreviewWindow.h"
#include "ui/report/ReportPrinter.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::report;
using lorvan::ui::FileChooser;
using lorvan::ui::MessageBox;
using lorvan::ui::PageSetupDialog;
using lorvan::ui::PreviewView;
using lorvan::ui::PreviewWindow;
using lorvan::ui::ReportPrinter;

namespace {

// A4 with 10 mm margins: 277 mm for bands; a 7 mm footer leaves 270 mm, so ten 25 mm rows go on a page.
constexpr int kRowsPerPage = 10;

Report listLayout()
{
    Report report;
    ReportPage page(QStringLiteral("Page1"));
    ReportBand data(ReportBand::Type::MasterData, QStringLiteral("MasterData1"));
    data.setDataset(QStringLiteral("Kartlar"));
    // Each data row fills one 25 mm band, so every expected page count in these tests is the row
    // count divided by kRowsPerPage, rounded up. Changing this height or the footer height changes
    // them all.
    data.setHeight(mmToUnits(25));
    data.addText(QRectF(0, 0, mmToUnits(100), mmToUnits(6)), QStringLiteral("[ADI_SOYADI]"));
    page.addBand(std::move(data));
    ReportBand footer(ReportBand::Type::PageFooter, QStringLiteral("PageFooter1"));
    footer.setHeight(mmToUnits(7));
    // The footer prints the page number and the total, for example "7 / 9" on page 7 of 9. The
    // search for "7 / 9" and the findNext for "4 / 4" depend on this text.
    footer.addText(QRectF(0, 0, mmToUnits(40), mmToUnits(6)), QStringLiteral("[Page#] / [TotalPages#]"));
    page.addBand(std::move(footer));
    report.addPage(std::move(page));
    return report;
}

// Rows count from 0 but names count from 1. Row 56 is "Kişi 57", which with ten rows a page falls
// among rows 50 to 59, on page 6.
QString personName(int row) { return QStringLiteral("Kişi %1").arg(row + 1); }

// Runs the layout over that many people named "Kişi 1", "Kişi 2", ...
PreviewWindow::Preparer people(int count)
{
    // The lambda captures only the count and builds a fresh data source on each call, so the
    // window can run it again over a changed layout.
    return [count](const Report &layout) -> Result<PreparedReport> {
        // The runner holds only a pointer to rows. run() returns before rows goes out of scope at
        // the end of this call.
        MemoryDataSource rows;
        rows.setFields({QStringLiteral("ADI_SOYADI")});
        for (int i = 0; i < count; ++i)
            rows.appendRow({personName(i)});
        ReportRunner runner(layout);
        runner.setDataSource(QStringLiteral("Kartlar"), &rows);
        return runner.run();
    };
}

// Returns the "Pages:" count that pdfinfo reports. It returns -1 when pdfinfo does not finish
// within 30 seconds, exits non-zero (as for a file that was never written), or prints no such
// line. The cancelled print row relies on that -1.
int pdfPages(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Extracts the text of page 1 only ("-f 1 -l 1") to standard output ("-") and keeps the first
// line, trimmed. The exit status is not checked, so a failed run gives an empty string.
QString pdfFirstLine(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), path, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Reads the "Page size:" line, which pdfinfo gives in points. It converts each side to whole
// millimetres: 595.28 pt / 72 × 25.4 rounds to 210, so A4 portrait gives "210x297". It returns an
// empty string when no size line is found.
QString pdfPageSize(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    pdfinfo.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    // Points to whole millimetres.
    return QStringLiteral("%1x%2")
        .arg(qRound(m.captured(1).toDouble() / 72 * 25.4))
        .arg(qRound(m.captured(2).toDouble() / 72 * 25.4));
}

} // namespace

// QtTest runs each private slot as a test function, and each data row of a *_data slot as its own
// run, with init() before and cleanup() after every run. m_dir is created once with the test
// object, so files from earlier runs stay in it until the object is destroyed.
class ReportPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void zoom_data();
    void zoom();
    void fittingZoomsFitTheViewport();
    void onlyPagesInSightArePainted();
    void searchFindsTextOnItsPage_data();
    void searchFindsTextOnItsPage();
    void findNextGoesOnToLaterPages();
    void pageSetupPreparesAgain();
    void failedPageSetupKeepsPages();
    void pageSetupDialog_data();
    void pageSetupDialog();
    void printThroughDialog_data();
    void printThroughDialog();
    void pdfExportThroughChooser_data();
    void pdfExportThroughChooser();
    void savedReportOpensAgain();
    void brokenPreparedFileKeepsPages();
    void escapeCloses();
    void emptyLayoutShowsEmptyPreview();

private:
    std::unique_ptr<PreviewWindow> window(int people);

    QTemporaryDir m_dir;
    QStringList m_messages;
};

// Before each run, clears the collected texts and answers every message box with Ok while
// recording its text. No modal box can block the run, and tests can count exactly how many
// messages were raised.
void ReportPreviewTest::init()
{
    m_messages.clear();
    MessageBox::setResponder([this](const MessageBox::Request &request) {
        m_messages << request.text;
        return MessageBox::Answer::Ok;
    });
}

// Removes all four responders. Several tests install lambdas that capture locals by reference;
// leaving them installed would let a later run call into a finished test's stack.
void ReportPreviewTest::cleanup()
{
    MessageBox::clearResponder();
    FileChooser::clearResponder();
    ReportPrinter::clearDialogResponder();
    PageSetupDialog::clearResponder();
}

// Builds a 900×700 preview over the list layout with count people, shows it, and waits until it is
// exposed. This makes viewport sizes and scroll bar values real before a test checks them.
// Failures only warn, so the test's own comparisons report what went wrong.
std::unique_ptr<PreviewWindow> ReportPreviewTest::window(int count)
{
    auto w = std::make_unique<PreviewWindow>();
    w->resize(900, 700);
    const auto set = w->setReportLayout(listLayout(), people(count));
    if (!set)
        qWarning() << set.error().message;
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning() << "preview not exposed";
    return w;
}

void ReportPreviewTest::navigation_data()
{
    QTest::addColumn<QStringList>("steps"); // button names or keys sent to the page view
    QTest::addColumn<int>("page"); // from 1

    QTest::newRow("opens on the first page") << QStringList{} << 1;
    QTest::newRow("next button") << QStringList{"nextPageButton"} << 2;
    QTest::newRow("last button") << QStringList{"lastPageButton"} << 12;
    QTest::newRow("prior after last") << QStringList{"lastPageButton", "priorPageButton"} << 11;
    QTest::newRow("first after last") << QStringList{"lastPageButton", "firstPageButton"} << 1;
    QTest::newRow("page down twice") << QStringList{"PgDn", "PgDn"} << 3;
    QTest::newRow("page up at the first page") << QStringList{"PgUp"} << 1;
    QTest::newRow("end then page up") << QStringList{"End", "PgUp"} << 11;
    QTest::newRow("home after end") << QStringList{"End", "Home"} << 1;
    QTest::newRow("page down past the end") << QStringList{"End", "PgDn"} << 12;
    QTest::newRow("page number typed") << QStringList{"box:7"} << 7;
    QTest::newRow("page number beyond the last") << QStringList{"box:99"} << 12;
}

void ReportPreviewTest::navigation()
{
    QFETCH(QStringList, steps);
    QFETCH(int, page);
    // 12 × 10 − 3 = 117 rows: eleven full pages and seven rows on a twelfth. The last page is only
    // partly filled but still counts.
    auto w = window(12 * kRowsPerPage - 3);
    QCOMPARE(w->pageCount(), 12);
    const QHash<QString, Qt::Key> keys{
        {"PgDn", Qt::Key_PageDown}, {"PgUp", Qt::Key_PageUp}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End}};
    for (const QString &step : steps) {
        if (keys.contains(step)) {
            QTest::keyClick(w->view(), keys.value(step));
        } else if (step.startsWith("box:")) {
            auto *box = w->findChild<QSpinBox *>("pageBox");
            // QSpinBox::setValue clamps to the box's range. The "box:99" row expects page 12, so
            // it relies on the box's maximum being the page count.
            box->setValue(step.mid(4).toInt());
        } else {
            auto *button = w->findChild<QPushButton *>(step);
            QVERIFY2(button, qPrintable(step));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    // currentPage() counts from 0, while the page column, the label and the spin box count from 1.
    QCOMPARE(w->currentPage(), page - 1);
    QCOMPARE(w->pageText(), QStringLiteral("Sayfa %1 / 12").arg(page));
    QCOMPARE(w->findChild<QSpinBox *>("pageBox")->value(), page);
    // The page in sight is the one named: its top is at the top of the view.
    QCOMPARE(w->view()->verticalScrollBar()->value() > 0, page > 1);
    // Next is disabled only on the last page, and prior only on the first.
    QCOMPARE(w->findChild<QPushButton *>("nextPageButton")->isEnabled(), page < 12);
    QCOMPARE(w->findChild<QPushButton *>("priorPageButton")->isEnabled(), page > 1);
}

void ReportPreviewTest::zoom_data()
{
    QTest::addColumn<QStringList>("steps"); // zoom box entries or keys
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("50 from the box") << QStringList{"%50"} << 50 << "%50";
    QTest::newRow("200 from the box") << QStringList{"%200"} << 200 << "%200";
    QTest::newRow("plus from 100") << QStringList{"%100", "+"} << 150 << "%150";
    QTest::newRow("minus from 100") << QStringList{"%100", "-"} << 75 << "%75";
    // Together the rows show the zoom steps 50, 75, 100, 150 and 200. Extra presses at either end
    // leave the zoom where it is.
    QTest::newRow("plus stops at 200") << QStringList{"%150", "+", "+", "+"} << 200 << "%200";
    QTest::newRow("minus stops at 50") << QStringList{"%75", "-", "-"} << 50 << "%50";
}

void ReportPreviewTest::zoom()
{
    QFETCH(QStringList, steps);
    QFETCH(int, percent);
    QFETCH(QString, boxText);
    // The test moves to the second of three pages first. A zoom that jumped back to the start
    // would then fail the page checks at the end.
    auto w = window(3 * kRowsPerPage);
    w->goToPage(1);
    auto *box = w->findChild<QComboBox *>("zoomBox");
    for (const QString &step : steps) {
        if (step == "+" || step == "-") {
            QTest::keyClick(w->view(), step == "+" ? Qt::Key_Plus : Qt::Key_Minus);
        } else {
            // findText needs the exact entry, for example "%50". The QVERIFY fails the row if the
            // box does not list it.
            const int index = box->findText(step);
            QVERIFY(index >= 0);
            box->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice.
            // Emitting it by hand drives the window's handler as a user pick would.
            emit box->activated(index);
        }
    }
    QCOMPARE(w->view()->zoomMode(), PreviewView::ZoomMode::Percent);
    QCOMPARE(w->view()->zoomPercent(), percent);
    QCOMPARE(box->currentText(), boxText);
    // Zooming keeps the page in sight.
    QCOMPARE(w->currentPage(), 1);
    QCOMPARE(w->pageText(), QStringLiteral("Sayfa 2 / 3"));
}

void ReportPreviewTest::fittingZoomsFitTheViewport()
{
    auto w = window(3 * kRowsPerPage);
    PreviewView *view = w->view();
    auto *box = w->findChild<QComboBox *>("zoomBox");
    // The page size is in report units, so multiplying by scale() gives pixels on screen.
    const double pageWidth = mmToUnits(210);
    const double pageHeight = mmToUnits(297);

    box->setCurrentIndex(box->findText("Sayfa Genişliği"));
    emit box->activated(box->currentIndex());
    QCOMPARE(view->zoomMode(), PreviewView::ZoomMode::PageWidth);
    // Page width mode: the scaled page plus one kPageGap on each side fills the viewport width,
    // within a pixel.
    QVERIFY(qAbs(pageWidth * view->scale() - (view->viewport()->width() - 2 * PreviewView::kPageGap)) < 1.0);

    box->setCurrentIndex(box->findText("Tüm Sayfa"));
    emit box->activated(box->currentIndex());
    QCOMPARE(view->zoomMode(), PreviewView::ZoomMode::WholePage);
    // Whole page mode: both scaled sides fit inside the viewport less the gaps, with half a pixel
    // allowed for rounding.
    QVERIFY(pageHeight * view->scale() <= view->viewport()->height() - 2 * PreviewView::kPageGap + 0.5);
    QVERIFY(pageWidth * view->scale() <= view->viewport()->width() - 2 * PreviewView::kPageGap + 0.5);
    QCOMPARE(box->currentText(), QStringLiteral("Tüm Sayfa"));
}

void ReportPreviewTest::onlyPagesInSightArePainted()
{
    // 20000 rows make 2000 pages.
    auto w = window(2000 * kRowsPerPage);
    QCOMPARE(w->pageCount(), 2000);
    // Lets the shown window finish pending layout and painting before the jumps.
    QApplication::processEvents();
    w->goToPage(1499);
    // repaint() paints at once rather than scheduling a paint, so the view draws at this scroll
    // position before the next jump.
    w->view()->viewport()->repaint();
    QCOMPARE(w->pageText(), QStringLiteral("Sayfa 1500 / 2000"));
    w->lastPage();
    w->view()->viewport()->repaint();
    QCOMPARE(w->pageText(), QStringLiteral("Sayfa 2000 / 2000"));
    // Against 2000 pages, at most ten rendered pages shows that painting at two positions drew
    // only pages near them. The lower bound shows that more than one page was drawn at all.
    QVERIFY2(w->view()->renderedPages() <= 10, qPrintable(QString::number(w->view()->renderedPages())));
    QVERIFY(w->view()->renderedPages() >= 2);
}

void ReportPreviewTest::searchFindsTextOnItsPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page"); // from 1; 0: not found

    QTest::newRow("a name on a later page") << "Kişi 57" << 6;
    // Upper case with dotted İ must match. Plain Unicode folding turns "I" into "i" and would make
    // the next row match, so both rows together require Turkish case rules.
    QTest::newRow("Turkish capitals") << "KİŞİ 57" << 6;
    QTest::newRow("small letters") << "kişi 57" << 6;
    QTest::newRow("dotless capital I does not match i") << "KIŞI 57" << 0;
    // This text appears only in the footer of page 7 of 9.
    QTest::newRow("page total") << "7 / 9" << 7;
    QTest::newRow("missing") << "Ayşe" << 0;
}

void ReportPreviewTest::searchFindsTextOnItsPage()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    auto w = window(9 * kRowsPerPage);
    auto *search = w->findChild<QLineEdit *>("searchBox");
    search->setText(text);
    QTest::mouseClick(w->findChild<QPushButton *>("findButton"), Qt::LeftButton);
    if (page == 0) {
        QCOMPARE(w->view()->highlightPage(), -1);
        // A miss raises exactly one message quoting the searched text, sets no highlight (-1) and
        // leaves the view on the first page.
        QCOMPARE(m_messages, QStringList{QStringLiteral("\"%1\" bulunamadı.").arg(text)});
        QCOMPARE(w->currentPage(), 0);
        return;
    }
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(w->currentPage(), page - 1);
    QCOMPARE(w->view()->highlightPage(), page - 1);
}

void ReportPreviewTest::findNextGoesOnToLaterPages()
{
    // "Kişi 3" is in "Kişi 3" (page 1), "Kişi 30" (page 3), "Kişi 31" ... and after the last, back to the first.
    auto w = window(4 * kRowsPerPage);
    // With 40 rows, "Kişi 3" matches Kişi 3 on page 1, Kişi 30 on page 3 (rows 21 to 30), and Kişi
    // 31 to 39 on page 4. "Kişi 13" does not match, because "1" comes between the space and the 3.
    // That makes eleven matches; the twelfth call wraps to page 1 and the thirteenth goes on to
    // page 3.
    QList<int> pages;
    for (int i = 0; i < 13; ++i) {
        QVERIFY(w->findNext(QStringLiteral("Kişi 3")));
        pages << w->currentPage() + 1;
    }
    // Page 4 appears nine times, so findNext steps through each match, not each page.
    QCOMPARE(pages, (QList<int>{1, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 3}));
}

void ReportPreviewTest::pageSetupPreparesAgain()
{
    auto w = window(12 * kRowsPerPage);
    QCOMPARE(w->pageCount(), 12);
    PageSetupDialog::Values asked;
    // The responder receives the values the dialog would open with, records them in asked, and
    // returns a landscape copy. Returning a value, not std::nullopt, accepts it.
    PageSetupDialog::setResponder([&asked](const PageSetupDialog::Values &current) {
        asked = current;
        PageSetupDialog::Values landscape = current;
        landscape.orientation = ReportPage::Orientation::Landscape;
        // QMarginsF takes left, top, right and bottom, so this is 20 mm at the sides and 15 mm at
        // the top and bottom.
        landscape.margins = QMarginsF(20, 15, 20, 15);
        return std::optional(landscape);
    });
    QTest::mouseClick(w->findChild<QPushButton *>("pageSetupButton"), Qt::LeftButton);
    // The dialog was offered the current portrait A4 with 10 mm margins.
    QCOMPARE(asked.paperWidth, 210.0);
    QCOMPARE(asked.margins, QMarginsF(10, 10, 10, 10));
    // Landscape A4 with 15 mm margins: 180 mm, 173 mm for rows of 25 mm: six to a page.
    QCOMPARE(w->preparedReport().paperSize(0), QSizeF(297, 210));
    // 120 rows at six a page give 20 pages.
    QCOMPARE(w->pageCount(), 20);
    QCOMPARE(w->pageText(), QStringLiteral("Sayfa 1 / 20"));
    // The new margin is kept in the window's layout, not only in the prepared pages.
    QCOMPARE(w->reportLayout().pages().front().leftMargin(), 20.0);
}

void ReportPreviewTest::failedPageSetupKeepsPages()
{
    auto w = window(3 * kRowsPerPage);
    // Margins larger than the paper: the engine refuses, the pages in sight stay.
    PageSetupDialog::setResponder([](const PageSetupDialog::Values &current) {
        PageSetupDialog::Values values = current;
        // 150 + 150 = 300 mm of side margins against a 210 mm wide page.
        values.margins = QMarginsF(150, 10, 150, 10);
        return std::optional(values);
    });
    w->pageSetup();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(w->pageCount(), 3);
    // The layout keeps its old 10 mm margin after the refusal.
    QCOMPARE(w->reportLayout().pages().front().leftMargin(), 10.0);
}

void ReportPreviewTest::pageSetupDialog_data()
{
    QTest::addColumn<QString>("paper"); // entry of the paper box; empty: left as it is
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("leftMargin");
    QTest::addColumn<double>("rightMargin");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QSizeF>("size"); // as designed, portrait

    QTest::newRow("A5 landscape") << "A5 (148 × 210 mm)" << true << 10.0 << 10.0 << true << QSizeF(148, 210);
    QTest::newRow("wide margins that fit") << "" << false << 100.0 << 100.0 << true << QSizeF(210, 297);
    // 110 + 100 = 210 mm equals the A4 width and is refused, so margins that leave no printable
    // width do not fit. The row above, with 200 mm, leaves 10 mm.
    QTest::newRow("margins wider than the paper") << "" << false << 110.0 << 100.0 << false << QSizeF(210, 297);
    // Turned, A4 is 297 mm wide.
    QTest::newRow("fit only when landscape") << "" << true << 110.0 << 100.0 << true << QSizeF(210, 297);
}

void ReportPreviewTest::pageSetupDialog()
{
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(double, leftMargin);
    QFETCH(double, rightMargin);
    QFETCH(bool, accepted);
    QFETCH(QSizeF, size);
    // Default-constructed values open the dialog on A4.
    PageSetupDialog dialog(PageSetupDialog::Values{});
    QCOMPARE(dialog.findChild<QComboBox *>("paperBox")->currentText(), QStringLiteral("A4 (210 × 297 mm)"));
    if (!paper.isEmpty()) {
        auto *box = dialog.findChild<QComboBox *>("paperBox");
        box->setCurrentIndex(box->findText(paper));
        emit box->activated(box->currentIndex());
    }
    if (landscape)
        dialog.findChild<QRadioButton *>("landscapeButton")->setChecked(true);
    dialog.findChild<QDoubleSpinBox *>("leftMarginBox")->setValue(leftMargin);
    dialog.findChild<QDoubleSpinBox *>("rightMarginBox")->setValue(rightMargin);
    // The dialog is shown before the click so the OK button is visible and the click takes effect.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    // A refused OK leaves the dialog unaccepted and raises exactly one message.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(m_messages.size(), accepted ? 0 : 1);
    const PageSetupDialog::Values values = dialog.values();
    QCOMPARE(QSizeF(values.paperWidth, values.paperHeight), size);
    QCOMPARE(values.orientation == ReportPage::Orientation::Landscape, landscape);
    // Top and bottom stay at the 10 mm of the default values.
    QCOMPARE(values.margins, QMarginsF(leftMargin, 10, rightMargin, 10));
}

void ReportPreviewTest::printThroughDialog_data()
{
    QTest::addColumn<QString>("range"); // "all", "2-4", "current", "cancel"
    QTest::addColumn<int>("pages"); // in the printed file; -1: nothing printed
    QTest::addColumn<QString>("firstLine"); // of the printed file's first page

    QTest::newRow("all pages") << "all" << 5 << "Kişi 1";
    QTest::newRow("a range") << "2-4" << 3 << "Kişi 11";
    QTest::newRow("the current page") << "current" << 1 << "Kişi 31";
    QTest::newRow("cancelled") << "cancel" << -1 << "";
}

void ReportPreviewTest::printThroughDialog()
{
    QFETCH(QString, range);
    QFETCH(int, pages);
    QFETCH(QString, firstLine);
    auto w = window(5 * kRowsPerPage);
    // Index 3 is the fourth page, whose first row is Kişi 31; the "current" row expects that line.
    w->goToPage(3);
    // Each data row writes its own file in the shared directory, so the cancelled row cannot find
    // a file left by another row.
    const QString path = m_dir.filePath(QStringLiteral("yazici-%1.pdf").arg(QTest::currentDataTag()));
    int asked = 0;
    // The responder receives the QPrinter that printing will use, sends its output to a PDF file
    // and, for the range rows, sets the range. Its return value decides whether printing goes
    // ahead.
    ReportPrinter::setDialogResponder([&](QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (range == "2-4") {
            printer.setPrintRange(QPrinter::PageRange);
            // Pages 2 to 4 make three pages, starting with row 11, named Kişi 11.
            printer.setFromTo(2, 4);
        } else if (range == "current") {
            printer.setPrintRange(QPrinter::CurrentPage);
        }
        return range != "cancel";
    });
    // Ctrl+P is sent to the window itself. asked must then be 1, so the print dialog was asked
    // exactly once.
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(m_messages.isEmpty());
    // After a cancel no file exists, so pdfPages gives -1 as the row expects.
    QCOMPARE(pdfPages(path), pages);
    if (pages > 0)
        QCOMPARE(pdfPageSize(path), QStringLiteral("210x297"));
    if (pages > 0)
        QCOMPARE(pdfFirstLine(path), firstLine);
}

void ReportPreviewTest::pdfExportThroughChooser_data()
{
    QTest::addColumn<QString>("chosen"); // the name the user types; empty: cancelled
    QTest::addColumn<QString>("written");

    QTest::newRow("with suffix") << "liste.pdf"
                                 << "liste.pdf";
    QTest::newRow("suffix added") << "liste2"
                                  << "liste2.pdf";
    QTest::newRow("cancelled") << ""
                               << "";
}

void ReportPreviewTest::pdfExportThroughChooser()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // 71 rows make seven full pages plus one row on an eighth.
    auto w = window(7 * kRowsPerPage + 1);
    QCOMPARE(w->pageCount(), 8);
    FileChooser::Request request;
    FileChooser::setResponder([&](const FileChooser::Request &r) {
        request = r;
        // An empty string from the responder means the save was cancelled.
        return chosen.isEmpty() ? QString() : m_dir.filePath(chosen);
    });
    // The directory is shared by all runs, so a cancel is checked by an unchanged file count, not
    // an empty directory.
    const int filesBefore = int(QDir(m_dir.path()).entryList(QDir::Files).size());
    QTest::mouseClick(w->findChild<QPushButton *>("pdfButton"), Qt::LeftButton);
    QCOMPARE(request.kind, FileChooser::Kind::SaveFile);
    QCOMPARE(request.caption, QStringLiteral("PDF Olarak Kaydet"));
    QVERIFY(m_messages.isEmpty());
    if (written.isEmpty()) {
        QCOMPARE(int(QDir(m_dir.path()).entryList(QDir::Files).size()), filesBefore);
        return;
    }
    // For "liste2" the page count is read from "liste2.pdf", so the window added the suffix before
    // writing.
    QCOMPARE(pdfPages(m_dir.filePath(written)), 8);
}

void ReportPreviewTest::savedReportOpensAgain()
{
    auto w = window(4 * kRowsPerPage);
    // The save answer has no suffix; the window adds ".lrp", as checked below. The open answer
    // names the file with its suffix.
    const QString path = m_dir.filePath(QStringLiteral("hazir"));
    FileChooser::setResponder([&](const FileChooser::Request &r) {
        return r.kind == FileChooser::Kind::SaveFile ? path : path + QStringLiteral(".lrp");
    });
    QTest::mouseClick(w->findChild<QPushButton *>("saveButton"), Qt::LeftButton);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(QFile::exists(path + QStringLiteral(".lrp")));

    // A fresh window with no layout and no pages, filled only from the saved file.
    PreviewWindow other;
    QTest::mouseClick(other.findChild<QPushButton *>("openButton"), Qt::LeftButton);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(other.pageCount(), 4);
    QCOMPARE(other.pageText(), QStringLiteral("Sayfa 1 / 4"));
    // A prepared report has no layout behind it to set up again.
    QVERIFY(!other.findChild<QPushButton *>("pageSetupButton")->isEnabled());
    // "4 / 4" is the footer of the last page, index 3, so search works on the loaded pages too.
    QVERIFY(other.findNext(QStringLiteral("4 / 4")));
    QCOMPARE(other.currentPage(), 3);
}

void ReportPreviewTest::brokenPreparedFileKeepsPages()
{
    auto w = window(2 * kRowsPerPage);
    const QString path = m_dir.filePath(QStringLiteral("bozuk.lrp"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Any bytes that are not a prepared report will do.
        file.write("bu bir rapor değil");
    }
    FileChooser::setResponder([&](const FileChooser::Request &) { return path; });
    QTest::mouseClick(w->findChild<QPushButton *>("openButton"), Qt::LeftButton);
    // A failed open raises exactly one message and leaves the two earlier pages and their layout
    // in place, so page set-up stays enabled.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("hazır rapor değil")));
    QCOMPARE(w->pageCount(), 2);
    QVERIFY(w->findChild<QPushButton *>("pageSetupButton")->isEnabled());
}

void ReportPreviewTest::escapeCloses()
{
    auto w = window(kRowsPerPage);
    QVERIFY(w->isVisible());
    // Escape is sent to the page view, not the window, and still hides the window.
    QTest::keyClick(w->view(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void ReportPreviewTest::emptyLayoutShowsEmptyPreview()
{
    PreviewWindow w;
    // A report with no pages prepares without error, yet gives no pages.
    QVERIFY(w.setReportLayout(Report(), people(3)).ok());
    w.show();
    QCOMPARE(w.pageCount(), 0);
    QCOMPARE(w.pageText(), QStringLiteral("Sayfa 0 / 0"));
    // With nothing to print or export, both buttons are disabled.
    QVERIFY(!w.findChild<QPushButton *>("printButton")->isEnabled());
    QVERIFY(!w.findChild<QPushButton *>("pdfButton")->isEnabled());
    // Paging and zooming with no pages must leave the "0 / 0" label unchanged.
    QTest::keyClick(w.view(), Qt::Key_PageDown);
    QTest::keyClick(w.view(), Qt::Key_Plus);
    QCOMPARE(w.pageText(), QStringLiteral("Sayfa 0 / 0"));
}

// QTEST_MAIN creates the application object that widgets need and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ReportPreviewTest)
#include "tst_ReportPreview.moc"
