// The two about boxes: the maker's with its links and scrolling text, the product's shaped by its
// picture; opened, dragged and closed the ways a user does.

#include "AppFixture.h"

#include "app/extras/AboutPictures.h"
#include "app/extras/LinkLabel.h"
#include "app/extras/ScrollingText.h"
#include "app/extras/THkForm.h"
#include "app/extras/TLorvanHkForm.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QRegion>

using namespace lorvan;
using namespace lorvan::app;

namespace {

// Stands in for the platform URL opener and records each requested URL instead of opening it.
class RecordingOpener : public platform::UrlOpener {
public:
    bool open(const QString &url) override
    {
        opened << url;
        // Reporting success lets the link handling go on as if the URL had opened.
        return true;
    }
    QStringList opened;
};

} // namespace

class TestAboutBoxes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void makerBoxLinksAndText();
    void makerBoxCloses_data();
    void makerBoxCloses();
    void productBoxIsShapedByItsPicture();
    void productBoxIsDraggedByItsPicture();
    void productBoxCloses_data();
    void productBoxCloses();

private:
    std::unique_ptr<test::AppFixture> m_fx;
    // Installed for every test in init and removed in cleanup, so its list only holds the clicks
    // made by the current test.
    RecordingOpener m_opener;
};

void TestAboutBoxes::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    // The maker box's links are expected to carry this site and mail address, as the comparison of
    // opened URLs shows.
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Internet.ini"_qs,
                                   "[WEB]\nSITE=http://www.velmor.test/\nBILGI_POSTASI=bilgi@velmor.test\n"));
    m_opener.opened.clear();
    platform::UrlOpener::install(&m_opener);
}

void TestAboutBoxes::cleanup()
{
    // The opener is removed before the fixture is destroyed, so no global pointer is left behind
    // to a member of this test object.
    platform::UrlOpener::install(nullptr);
    m_fx.reset();
}

void TestAboutBoxes::makerBoxLinksAndText()
{
    THkForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(550, 400));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);

    auto *web = form.findChild<LinkLabel *>(u"WebLink"_qs);
    auto *mail = form.findChild<LinkLabel *>(u"MailLink"_qs);
    QVERIFY(web && mail);
    QCOMPARE(web->pos(), QPoint(20, 160));
    QCOMPARE(mail->pos(), QPoint(17, 192));
    QCOMPARE(web->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(web->font().pixelSize(), 19);
    QCOMPARE(web->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Entering the link underlines it and turns it blue; leaving removes the underline again.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), web->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(web, &enter);
    QVERIFY(web->font().underline());
    QCOMPARE(web->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(web, &leave);
    QVERIFY(!web->font().underline());

    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    // The site is opened as written, while the mail address is opened with "mailto:" put in front
    // of it.
    QCOMPARE(m_opener.opened, (QStringList{u"http://www.velmor.test/"_qs, u"mailto:bilgi@velmor.test"_qs}));

    auto *text = form.findChild<ScrollingText *>(u"KayanYazi"_qs);
    QCOMPARE(text->geometry(), QRect(280, 144, 232, 201));
    const int before = text->offset();
    // The text offset is read once and then polled until it changes, which shows that the text
    // scrolls by itself.
    QTRY_VERIFY(text->offset() != before); // it keeps moving
    QVERIFY(text->lines().contains(u"Programcılar"_qs));
    auto *close = form.findChild<QPushButton *>(u"KapatBtn"_qs);
    QCOMPARE(close->text(), u"&Kapat"_qs);
    QCOMPARE(close->geometry(), QRect(456, 360, 75, 25));
}

void TestAboutBoxes::makerBoxCloses_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("&Kapat") << false;
    QTest::newRow("Esc") << true;
}

void TestAboutBoxes::makerBoxCloses()
{
    QFETCH(bool, esc);
    THkForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (esc)
        QTest::keyClick(&form, Qt::Key_Escape);
    else
        QTest::mouseClick(form.findChild<QPushButton *>(u"KapatBtn"_qs), Qt::LeftButton);
    // Data-driven: each row closes the box either with Esc or with the Kapat button, and either
    // way the form must end up hidden.
    QTRY_VERIFY(!form.isVisible());
}

void TestAboutBoxes::productBoxIsShapedByItsPicture()
{
    TLorvanHkForm form;
    QCOMPARE(form.size(), QSize(500, 452));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    const QImage picture = form.picture().toImage();
    QCOMPARE(picture.size(), QSize(500, 452));
    const QRegion mask = form.mask();
    // The mask is painted white over a black image, so each pixel shows whether it lies inside the
    // window's shape.
    QImage inWindow(picture.size(), QImage::Format_RGB32);
    inWindow.fill(Qt::black);
    {
        QPainter p(&inWindow);
        p.setClipRegion(mask);
        p.fillRect(inWindow.rect(), Qt::white);
    }
    int black = 0;
    int shown = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool isBlack = (picture.pixel(x, y) & 0xFFFFFF) == 0;
            const bool kept = (inWindow.pixel(x, y) & 0xFFFFFF) != 0;
            // Pixels that are black in the picture must fall outside the mask and every other
            // pixel must fall inside; the first mismatch fails the test with its coordinates.
            if (kept == isBlack)
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2: black %3, in the window %4").arg(x).arg(y).arg(isBlack).arg(kept)));
            (isBlack ? black : shown)++;
        }
    }
    // Both kinds are there: the corners are cut out, the card is kept.
    QVERIFY(black > 1000);
    QVERIFY(shown > 100000);
    // The whole Tamam button rectangle lies within the shaped area, while the top-left corner is
    // cut away.
    QVERIFY(mask.contains(QRect(408, 392, 80, 27))); // the button is on the card
    QVERIFY(!mask.contains(QPoint(0, 0)));
}

void TestAboutBoxes::productBoxIsDraggedByItsPicture()
{
    TLorvanHkForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.move(100, 100);
    QTRY_COMPARE(form.pos(), QPoint(100, 100));
    // A press at (250, 250) followed by a move of 30 right and 20 down drags the form from (100,
    // 100) to (130, 120).
    const QPoint grab(250, 250);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(&form, grab + QPoint(30, 20));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 20));
    QTRY_COMPARE(form.pos(), QPoint(130, 120));
}

void TestAboutBoxes::productBoxCloses_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("Tamam") << false;
    QTest::newRow("Esc") << true;
}

void TestAboutBoxes::productBoxCloses()
{
    QFETCH(bool, esc);
    TLorvanHkForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *ok = form.findChild<QPushButton *>(u"TamamBtn"_qs);
    QCOMPARE(ok->geometry(), QRect(408, 392, 80, 27));
    if (esc)
        QTest::keyClick(&form, Qt::Key_Escape);
    else
        QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!form.isVisible());
}

QTEST_MAIN(TestAboutBoxes)
#include "tst_aboutboxes.moc"
