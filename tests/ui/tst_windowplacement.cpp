/*
 * Tests that a WindowPlacement attached to a widget writes the widget's placement into one ini
 * section when a showing ends, and applies a stored placement when the widget is next shown. Every
 * test works in a TempProgramFolder, builds its window through makeWindow, then drives it with
 * show, move, resize, close or a program-end signal. It then loads the ini file with IniFile and
 * compares keys, or reads back the widget's position, size and state. writes covers each way a
 * showing can end. restore feeds hand-written sections, including damaged ones, and expects the
 * designed geometry whenever the stored one is refused.
 */
#include "core/settings/IniFile.h"
#include "support/TempProgramFolder.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

using lorvan::settings::IniFile;
using lorvan::test::TempProgramFolder;
using lorvan::ui::WindowPlacement;

namespace {

// makeWindow writes under this section and the checks read from it; restore writes the same name
// literally as the file's section header, so the two spellings must match.
const QString kSection = QStringLiteral("Kişi Kartı");

// Each row of writes picks one of these ways for a showing to end, or, for NeverShown, for no
// showing to happen.
enum class Ending {
    Close,
    ProgramEnd,
    AppQuits,
    Destroyed,
    ProgramEndThenClose,
    NeverShown,
    HiddenThenDestroyed,
    MinimisedAtEnd
};

// The DPI is rounded to whole dots, matching the integer text expected in PixelsPerInch; the
// "normal" restore row stores this value so its geometry is accepted.
int screenDpi() { return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()); }

// The geometry 30,40 320x200 is set before the placement is attached, and it is what restore
// expects whenever the stored rectangle is refused. When sizeable is false, the window gets a
// fixed size, so only the position can be restored.
std::unique_ptr<QWidget> makeWindow(const QString &iniPath, bool sizeable = true)
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("kisiKarti"));
    w->resize(320, 200);
    w->move(30, 40);
    if (!sizeable)
        w->setFixedSize(320, 200);
    // The placement is created with the window as its parent; placementOf finds it again through
    // findChild.
    new WindowPlacement(w.get(), iniPath, kSection, sizeable);
    return w;
}

// Returns the first WindowPlacement child, or null if the widget has none.
WindowPlacement *placementOf(QWidget *w) { return w->findChild<WindowPlacement *>(); }

} // namespace

Q_DECLARE_METATYPE(Ending)

class TstWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void closeAndReopenRestores();
    void reopenSameWindow();
    void dialogAcceptCloses();
    void restore_data();
    void restore();
};

void TstWindowPlacement::writes_data()
{
    QTest::addColumn<Ending>("ending");
    // When this column is empty, the ini file must not exist at all after the ending. Otherwise
    // the values are the Visible and ShowCmd texts expected; only the minimised row expects a
    // different ShowCmd.
    QTest::addColumn<QString>("visible"); // empty: nothing written
    QTest::addColumn<QString>("showCmd");
    QTest::newRow("closed") << Ending::Close << u"0"_qs << u"1"_qs;
    QTest::newRow("open at program end") << Ending::ProgramEnd << u"1"_qs << u"1"_qs;
    QTest::newRow("application quits") << Ending::AppQuits << u"1"_qs << u"1"_qs;
    QTest::newRow("destroyed without close") << Ending::Destroyed << u"1"_qs << u"1"_qs;
    QTest::newRow("one write per showing") << Ending::ProgramEndThenClose << u"1"_qs << u"1"_qs;
    QTest::newRow("never shown") << Ending::NeverShown << QString() << QString();
    QTest::newRow("hidden, then destroyed") << Ending::HiddenThenDestroyed << u"1"_qs << u"1"_qs;
    QTest::newRow("minimised at program end") << Ending::MinimisedAtEnd << u"1"_qs << u"2"_qs;
}

// Every ending that shows the window moves it to 150,120 and resizes it to 400x260, so NormPos
// must read 150,120,550,380: right 150+400, bottom 120+260.
void TstWindowPlacement::writes()
{
    QFETCH(Ending, ending);
    QFETCH(QString, visible);
    QFETCH(QString, showCmd);
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    auto w = makeWindow(path);
    if (ending != Ending::NeverShown) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->move(150, 120);
        w->resize(400, 260);
    }
    switch (ending) {
    case Ending::Close:
        w->close();
        break;
    case Ending::ProgramEnd:
        placementOf(w.get())->programEnding();
        break;
    case Ending::AppQuits:
        // What QCoreApplication::exec() emits on its way out.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        break;
    case Ending::Destroyed:
        w.reset();
        break;
    // The move to 300,300 after programEnding must not reach the file: NormPos still holds 150,120
    // and Visible stays 1, so a showing writes only once.
    case Ending::ProgramEndThenClose:
        placementOf(w.get())->programEnding();
        w->move(300, 300);
        w->close();
        break;
    case Ending::NeverShown:
        w.reset();
        break;
    case Ending::HiddenThenDestroyed:
        w->hide();
        QVERIFY(!QFile::exists(path)); // hiding is not closing
        w.reset();
        break;
    case Ending::MinimisedAtEnd:
        w->showMinimized();
        // Minimising goes through the window system, so the state is polled instead of read once.
        QTRY_VERIFY(w->isMinimized());
        placementOf(w.get())->programEnding();
        break;
    }
    if (visible.isEmpty()) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    // The keys are compared as an ordered list, so the write order of the section is part of what
    // is tested.
    QCOMPARE(ini.keys(kSection), (QStringList{u"FormVersion"_qs, u"Flags"_qs, u"ShowCmd"_qs, u"PixelsPerInch"_qs,
                                              u"MinMaxPos"_qs, u"NormPos"_qs, u"Visible"_qs}));
    QCOMPARE(ini.value(kSection, u"Visible"_qs), visible);
    QCOMPARE(ini.value(kSection, u"ShowCmd"_qs), showCmd);
    QCOMPARE(ini.value(kSection, u"NormPos"_qs), u"150,120,550,380"_qs);
    QCOMPARE(ini.value(kSection, u"PixelsPerInch"_qs), QString::number(screenDpi()));
}

// Checks that the stored place is applied when the window is shown, not when the placement is
// created: before show, the new window still sits at its designed 30,40.
void TstWindowPlacement::closeAndReopenRestores()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    {
        auto w = makeWindow(path);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // setGeometry keeps the current top-left and changes only the size to 420x310; the move
        // comes after it.
        w->setGeometry(QRect(w->geometry().topLeft(), QSize(420, 310)));
        w->move(210, 130);
        w->close();
    }
    // The next session: a new window of the same kind.
    auto w = makeWindow(path);
    QCOMPARE(w->pos(), QPoint(30, 40));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->pos(), QPoint(210, 130));
    QCOMPARE(w->size(), QSize(420, 310));
}

void TstWindowPlacement::reopenSameWindow()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    auto w = makeWindow(path);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->move(111, 99);
    w->close();
    w->move(5, 5); // moved while hidden by the program: the user's place wins
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->pos(), QPoint(111, 99));
    w->move(160, 100);
    w->hide();
    w->show(); // shown again after a plain hide: stays where the user put it
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->pos(), QPoint(160, 100));
    w->close(); // a new showing writes again
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    // The size was never changed, so it is still the designed 320x200: 160+320 gives 480 and
    // 100+200 gives 300.
    QCOMPARE(ini.value(kSection, u"NormPos"_qs), u"160,100,480,300"_qs);
}

// accept() and reject() hide a dialog; for the placement that is its closing.
void TstWindowPlacement::dialogAcceptCloses()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    // The dialog's placement is created with sizeable false and under its own section, Ayarlar.
    QDialog dialog;
    dialog.setObjectName(u"ayarlar"_qs);
    new WindowPlacement(&dialog, path, u"Ayarlar"_qs, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(70, 60);
    dialog.accept();
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    QCOMPARE(ini.value(u"Ayarlar"_qs, u"Visible"_qs), u"0"_qs);
    // Only the first two comma fields, the position, are compared; the test never sets the
    // dialog's size.
    QCOMPARE(ini.value(u"Ayarlar"_qs, u"NormPos"_qs).section(u',', 0, 1), u"70,60"_qs);
}

// Each section text goes under the [Kişi Kartı] header. The expected geometry is position plus
// client size: NormPos 100,80,600,480 gives 500x400. A foreign PixelsPerInch, unparsable fields or
// an off-screen rectangle fall back to the designed rectangle. The zero-sized 100,80,100,80 gives
// a 1x1 window.
void TstWindowPlacement::restore_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("state"); // Qt::WindowStates

    const QByteArray dpi = QByteArray::number(screenDpi());
    const QRect designed(30, 40, 320, 200);
    QTest::newRow("normal") << QByteArray("ShowCmd=1\nPixelsPerInch=" + dpi + "\nNormPos=100,80,600,480\n") << true
                            << QRect(100, 80, 500, 400) << int(Qt::WindowNoState);
    QTest::newRow("other resolution") << QByteArray("PixelsPerInch=1\nNormPos=100,80,600,480\n") << true << designed
                                      << int(Qt::WindowNoState);
    QTest::newRow("fixed size: position only")
        << QByteArray("NormPos=100,80,600,480\n") << false << QRect(100, 80, 320, 200) << int(Qt::WindowNoState);
    QTest::newRow("maximised") << QByteArray("ShowCmd=3\nNormPos=100,80,600,480\n") << true << QRect(100, 80, 500, 400)
                               << int(Qt::WindowMaximized);
    QTest::newRow("broken") << QByteArray("ShowCmd=x\nNormPos=a,b,c,d\nPixelsPerInch=\n") << true << designed
                            << int(Qt::WindowNoState);
    QTest::newRow("empty rectangle") << QByteArray("NormPos=100,80,100,80\n") << true << QRect(100, 80, 1, 1)
                                     << int(Qt::WindowNoState);
    QTest::newRow("far off every screen")
        << QByteArray("NormPos=-90000,-90000,-89000,-89000\n") << true << designed << int(Qt::WindowNoState);
}

void TstWindowPlacement::restore()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, sizeable);
    QFETCH(QRect, geometry);
    QFETCH(int, state);
    TempProgramFolder folder;
    QVERIFY(folder.writeFile(u"IniFile/FormNot.ini"_qs, "[Kişi Kartı]\n" + section));
    auto w = makeWindow(folder.filePath(u"IniFile/FormNot.ini"_qs), sizeable);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The window state and geometry settle asynchronously after the window is exposed, so both are
    // polled with QTRY.
    QTRY_COMPARE(int(w->windowState()), state);
    if (w->isMaximized()) {
        w->showNormal(); // the stored rectangle is where it comes back to
        QTRY_VERIFY(!w->isMaximized());
    }
    // NormPos holds the frame's position and the client's size.
    QTRY_COMPARE(QRect(w->pos(), w->size()), geometry);
}

QTEST_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
