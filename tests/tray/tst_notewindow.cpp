// The desktop note window: its drawn pictures and the shape cut from them (also at device pixel ratio
// 2), its two states, dragging by the background, the context menu, a long text, and its place in
// FormNot.ini (read back with QSettings) under good, foreign and broken files.

#include "tray/NoteSkin.h"
#include "tray/TAsNotForm.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lorvan::tray;

namespace {

// A pixel counts as cut out when its RGB part is pure red, whatever its alpha byte holds.
bool isCutOut(QRgb pixel) { return (pixel & 0xffffff) == 0xff0000; }

// Moves report no changing button while buttons carries the held ones, as a real drag does; the
// global point is mapped from the widget and the event is delivered synchronously.
void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Every test shares the FormNot.ini of one temporary folder; init() deletes it before each test so
// a stored place never carries over.
class TestNoteWindow : public QObject {
    Q_OBJECT

private slots:
    void init();

    void pictureAndShape_data();
    void pictureAndShape();
    void dateText_data();
    void dateText();
    void shrinkAndEnlarge();
    void contextMenu();
    void dragsByTheBackgroundOnly();
    void longTextScrolls();
    void placeIsKeptPerNote();
    void storedPlaceIsUsedOnlyWhenItFits_data();
    void storedPlaceIsUsedOnlyWhenItFits();

private:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("FormNot.ini")); }
    // Shows note 12 once at a place and closes it, so that the file holds its section.
    void storePlace(QPoint at);

    QTemporaryDir m_dir;
};

void TestNoteWindow::init() { QFile::remove(iniPath()); }

void TestNoteWindow::pictureAndShape_data()
{
    QTest::addColumn<NoteSkin::Kind>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("cutOut");
    // The cut-out probes are corners: the far bottom-right of the large picture and the origin of
    // the small one.
    QTest::newRow("large") << NoteSkin::Kind::Large << QSize(152, 151) << QPoint(70, 70) << QPoint(151, 150);
    QTest::newRow("small") << NoteSkin::Kind::Small << QSize(48, 25) << QPoint(24, 12) << QPoint(0, 0);
}

void TestNoteWindow::pictureAndShape()
{
    QFETCH(NoteSkin::Kind, kind);
    QFETCH(QSize, size);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, cutOut);

    const QImage image = NoteSkin::image(kind);
    QCOMPARE(image.size(), size);
    const QRegion region = NoteSkin::region(kind);
    QVERIFY(region.contains(inside));
    QVERIFY(!region.contains(cutOut));
    // The shape is exactly the picture without its pure red pixels.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QVERIFY2(isCutOut(image.pixel(x, y)) != region.contains(QPoint(x, y)),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));

    // At ratio 2 the picture has twice the pixels, and no red shows inside the shape: the edge is
    // as sharp as the screen.
    const QImage twice = NoteSkin::picture(kind, 2.0).toImage();
    // Twice 152x151 is 304x302 for the large picture; twice 48x25 is 96x50 for the small one.
    QCOMPARE(twice.size(), size * 2);
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x < twice.width(); ++x)
            QVERIFY2(isCutOut(twice.pixel(x, y)) != region.contains(QPoint(x / 2, y / 2)),
                     qPrintable(QStringLiteral("pixel %1,%2 at ratio 2").arg(x).arg(y)));
    // More than a scaled copy: the details are drawn at the finer grid.
    QVERIFY(twice != image.scaled(size * 2).convertToFormat(twice.format()));
}

void TestNoteWindow::dateText_data()
{
    QTest::addColumn<QDateTime>("recorded");
    QTest::addColumn<QString>("text");
    QTest::newRow("with time") << QDateTime(QDate(2026, 12, 13), QTime(9, 5, 3)) << u"13.12.2026 09:05:03"_qs;
    // Exact midnight drops the time part while one second past keeps it; an invalid date gives an
    // empty text.
    QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 2), QTime(0, 0)) << u"02.01.2026"_qs;
    QTest::newRow("a second past midnight")
        << QDateTime(QDate(2026, 1, 2), QTime(0, 0, 1)) << u"02.01.2026 00:00:01"_qs;
    QTest::newRow("none") << QDateTime() << QString();
}

void TestNoteWindow::dateText()
{
    QFETCH(QDateTime, recorded);
    QFETCH(QString, text);
    QCOMPARE(TAsNotForm::dateText(recorded), text);
}

void TestNoteWindow::shrinkAndEnlarge()
{
    // The date is handed over already formatted, so this test does not depend on dateText.
    TAsNotForm note(7, iniPath());
    note.setNote(u"13.12.2026"_qs, u"Metin"_qs, u"Konu"_qs);
    note.show();
    QCOMPARE(note.windowTitle(), u"AsNotForm"_qs);
    QVERIFY(note.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(note.pos(), TAsNotForm::kDesignPosition);
    QCOMPARE(note.size(), QSize(152, 151));
    QVERIFY(note.Image3->isHidden());

    // The window keeps its top-left when it shrinks, as the position check after the click shows.
    QTest::mouseClick(note.BtnKucuk, Qt::LeftButton);
    QVERIFY(note.isSmall());
    QCOMPARE(note.size(), QSize(48, 25));
    QCOMPARE(note.pos(), TAsNotForm::kDesignPosition);
    QCOMPARE(note.mask(), NoteSkin::region(NoteSkin::Kind::Small));
    for (QWidget *w : {static_cast<QWidget *>(note.NotMemo), static_cast<QWidget *>(note.TarLbl),
                       static_cast<QWidget *>(note.KonuLbl)})
        QVERIFY(w->isHidden());
    QVERIFY(note.Image3->isVisible());
    // The restore button lies inside the small shape; the shrink and close buttons are out of reach.
    QVERIFY(note.mask().contains(note.Image3->geometry().center()));
    // The close button's corner lies outside the 48x25 window, so it cannot be reached while
    // small.
    QVERIFY(!QRect(QPoint(0, 0), note.size()).contains(note.BtnKapat->geometry().topLeft()));

    // Image3 is the only visible way back in the small state.
    QTest::mouseClick(note.Image3, Qt::LeftButton);
    QVERIFY(!note.isSmall());
    QCOMPARE(note.size(), QSize(152, 151));
    QCOMPARE(note.mask(), NoteSkin::region(NoteSkin::Kind::Large));
    QVERIFY(note.NotMemo->isVisible() && note.TarLbl->isVisible() && note.KonuLbl->isVisible());
    QVERIFY(note.Image3->isHidden());
}

void TestNoteWindow::contextMenu()
{
    // Held through QPointer because closing is expected to free the window; a stack object would
    // be destroyed a second time here.
    QPointer<TAsNotForm> note = new TAsNotForm(8, iniPath());
    note->show();
    QStringList captions;
    QHash<QString, QAction *> byCaption;
    for (QAction *a : note->PopupMenu->actions()) {
        // Separators are recorded as "-" so the expected list shows the menu layout as well as the
        // captions.
        captions << (a->isSeparator() ? u"-"_qs : a->text());
        byCaption.insert(a->text(), a);
    }
    QCOMPARE(captions, (QStringList{u"Notu Küçült"_qs, u"Notu Büyült"_qs, u"-"_qs, u"Notu Kapat"_qs}));
    byCaption.value(u"Notu Küçült"_qs)->trigger();
    QVERIFY(note->isSmall());
    byCaption.value(u"Notu Büyült"_qs)->trigger();
    QVERIFY(!note->isSmall());
    byCaption.value(u"Notu Kapat"_qs)->trigger();
    // Closed and freed.
    QTRY_VERIFY(note.isNull());
}

void TestNoteWindow::dragsByTheBackgroundOnly()
{
    TAsNotForm note(9, iniPath());
    note.show();
    const QPoint start = note.pos();

    // On a label: nothing moves.
    const QPoint onLabel = note.TarLbl->geometry().center();
    // Guards the premise: if the label's centre hit no child, the unchanged position below would
    // prove nothing.
    QVERIFY(note.childAt(onLabel));
    sendMouse(&note, QEvent::MouseButtonPress, onLabel, Qt::LeftButton);
    // A drag of 40 to the right and 40 down with the button held.
    sendMouse(&note, QEvent::MouseMove, onLabel + QPoint(40, 40), Qt::LeftButton);
    sendMouse(&note, QEvent::MouseButtonRelease, onLabel + QPoint(40, 40), Qt::NoButton);
    QCOMPARE(note.pos(), start);

    // On the picture beside the text: the window follows the mouse.
    const QPoint background(148, 70);
    // (148,70) lies inside the large window but right of the memo and labels, so the press lands
    // on the window itself.
    QVERIFY(!note.childAt(background));
    sendMouse(&note, QEvent::MouseButtonPress, background, Qt::LeftButton);
    // Built by hand because the move keeps its local point while its global point lies 30 left and
    // 25 below; the window is expected to move by that global difference.
    QMouseEvent move(QEvent::MouseMove, QPointF(background), QPointF(note.mapToGlobal(background) + QPoint(-30, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&note, &move);
    sendMouse(&note, QEvent::MouseButtonRelease, background, Qt::NoButton);
    QCOMPARE(note.pos(), start + QPoint(-30, 25));
}

void TestNoteWindow::longTextScrolls()
{
    TAsNotForm note(10, iniPath());
    QString text;
    // Sixty lines make the text taller than the 139x97 memo, so the scroll bar gets a range; the
    // exact round trip also checks the non-Latin letters.
    for (int i = 1; i <= 60; ++i)
        text += u"Satır %1: Çağrı, İşçi, ığdır, Şükrü\n"_qs.arg(i);
    note.setNote(QString(), text, QString());
    note.show();
    QCOMPARE(note.NotMemo->size(), QSize(139, 97));
    QVERIFY(note.NotMemo->isReadOnly());
    QVERIFY(note.NotMemo->verticalScrollBar()->maximum() > 0);
    QCOMPARE(note.NotMemo->toPlainText(), text);
}

void TestNoteWindow::storePlace(QPoint at)
{
    // Closing is what writes the section, marked not visible.
    TAsNotForm note(12, iniPath());
    note.show();
    note.move(at);
    note.close();
}

void TestNoteWindow::placeIsKeptPerNote()
{
    storePlace(QPoint(300, 210));
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        // QSettings reads the file independently of the window's own writer; the first two NormPos
        // fields are x and y.
        QCOMPARE(ini.value(u"NotForm12/Visible"_qs).toString(), u"0"_qs);
        QCOMPARE(ini.value(u"NotForm12/NormPos"_qs).toStringList().mid(0, 2), (QStringList{u"300"_qs, u"210"_qs}));
        // Note 13 has never been shown, so it has no section yet.
        QVERIFY(!ini.childGroups().contains(u"NotForm13"_qs));
    }
    // Shown again, it comes back there; another note starts at the design position.
    {
        TAsNotForm again(12, iniPath());
        TAsNotForm other(13, iniPath());
        again.show();
        other.show();
        QCOMPARE(again.pos(), QPoint(300, 210));
        QCOMPARE(other.pos(), TAsNotForm::kDesignPosition);
        // Program end with the notes open: each writes its section, visible.
        for (TAsNotForm *n : {&again, &other})
            n->findChild<lorvan::ui::WindowPlacement *>()->programEnding();
    }
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(u"NotForm12/Visible"_qs).toString(), u"1"_qs);
    QCOMPARE(ini.value(u"NotForm13/Visible"_qs).toString(), u"1"_qs);
    // Note 13 never moved, so this is where it started, kDesignPosition as stored.
    QCOMPARE(ini.value(u"NotForm13/NormPos"_qs).toStringList().mid(0, 2), (QStringList{u"569"_qs, u"231"_qs}));
}

void TestNoteWindow::storedPlaceIsUsedOnlyWhenItFits_data()
{
    // change names an edit made to the stored file; only the untouched file should move the
    // window.
    QTest::addColumn<QByteArray>("change"); // applied to the stored file
    QTest::addColumn<bool>("moved");
    QTest::newRow("as stored") << QByteArray() << true;
    QTest::newRow("another screen density") << QByteArray("ppi") << false;
    QTest::newRow("garbage") << QByteArray("garbage") << false;
    QTest::newRow("section of another note") << QByteArray("rename") << false;
    QTest::newRow("off every screen") << QByteArray("far") << false;
}

void TestNoteWindow::storedPlaceIsUsedOnlyWhenItFits()
{
    QFETCH(QByteArray, change);
    QFETCH(bool, moved);
    storePlace(QPoint(250, 190));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    if (change == "ppi") {
        const int at = content.indexOf("PixelsPerInch=");
        QVERIFY(at >= 0);
        const int end = content.indexOf('\n', at);
        // 14 is the length of "PixelsPerInch=", so the value starts right after it.
        const int stored = content.mid(at + 14, end - at - 14).trimmed().toInt();
        // 96 becomes 120 and anything else becomes 96, so the stored density always differs
        // afterwards.
        content.replace(at, end - at, "PixelsPerInch=" + QByteArray::number(stored == 96 ? 120 : 96));
    } else if (change == "garbage") {
        // The explicit length of 40 keeps the embedded zero bytes, where the C-string constructor
        // would stop at the first one.
        content = QByteArray("\x01\xff[NotForm12\n=NormPos\n\x00\x00 NormPos=a,b,c\n", 40);
    } else if (change == "rename") {
        // The section now belongs to another note's id, so note 12 finds no place of its own.
        content.replace("[NotForm12]", "[NotForm120]");
    } else if (change == "far") {
        // Puts the stored point far beyond any screen while keeping the rest of the line.
        content.replace("NormPos=250,190", "NormPos=25000,19000");
    }
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    TAsNotForm note(12, iniPath());
    note.show();
    QCOMPARE(note.pos(), moved ? QPoint(250, 190) : TAsNotForm::kDesignPosition);
    // The size is the large one in every case, whatever happened to the position.
    QCOMPARE(note.size(), QSize(152, 151));
}

QTEST_MAIN(TestNoteWindow)
#include "tst_notewindow.moc"
