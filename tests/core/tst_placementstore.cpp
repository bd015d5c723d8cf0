/*
 * Tests PlacementStore, which saves a window's placement and per-control values into a named
 * section of an IniFile and reads them back. writeOrder checks the exact bytes of a save: the
 * placement keys are rewritten in a fixed order, FormVersion to Visible, and any other keys of the
 * section follow them, while other sections stay untouched. restore is table-driven: each row's
 * section body is parsed and read against the same current window, and the rows check which parts
 * are taken and which fall back. controlValues checks how a QVariant is stored as text and how the
 * default value's type decides what is read back.
 */
#include "core/settings/IniFile.h"
#include "core/settings/PlacementStore.h"
#include "support/TempProgramFolder.h"

#include <QTest>

using lorvan::settings::IniFile;
using lorvan::settings::Placement;
using lorvan::settings::PlacementStore;
using lorvan::test::TempProgramFolder;
using State = Placement::State;

// Needed so that Placement::State can be a QTest column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(Placement::State)

namespace {
// The section name holds non-ASCII letters, so a save and a read must both keep its UTF-8 form for
// the section to be found again.
const QString kSection = QStringLiteral("Kişi Kartı");
}

class TstPlacementStore : public QObject {
    Q_OBJECT
private slots:
    void writeOrder();
    void restore_data();
    void restore();
    void controlValues_data();
    void controlValues();
};

void TstPlacementStore::writeOrder()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/Formlar.ini"_qs);
    // A control value that came first and a stale key of the placement: both end up after it.
    QVERIFY(folder.writeFile(u"IniFile/Formlar.ini"_qs,
                             "[Ana Form]\nVisible=1\n\n[Kişi Kartı]\ncbTumu_Checked=True\nNormPos=1,2,3,4\n"));
    // With these fields the save writes ShowCmd=2 for Minimised, MinMaxPos as minPosition then
    // maxPosition (-1,-1,-8,-30), and NormPos as left,top,right,bottom (10,20,650,500).
    Placement p;
    p.flags = 2;
    p.state = State::Minimised;
    p.pixelsPerInch = 120;
    p.minPosition = {-1, -1};
    p.maxPosition = {-8, -30};
    p.left = 10;
    p.top = 20;
    p.right = 650;
    p.bottom = 500;
    p.visible = true;
    QVERIFY(PlacementStore::save(path, kSection, p).ok());
    // The stale NormPos=1,2,3,4 is replaced and cbTumu_Checked moves after Visible. FormVersion=0
    // is written although this test sets no such field.
    QCOMPARE(folder.readFile(u"IniFile/Formlar.ini"_qs),
             u"[Ana Form]\nVisible=1\n\n[Kişi Kartı]\nFormVersion=0\nFlags=2\nShowCmd=2\nPixelsPerInch=120\n"
             "MinMaxPos=-1,-1,-8,-30\nNormPos=10,20,650,500\nVisible=1\ncbTumu_Checked=True\n"_qs.toUtf8());

    // A second save over the same file must replace values in place: Maximised gives ShowCmd 3 and
    // visible=false gives 0.
    p.state = State::Maximised;
    p.visible = false;
    QVERIFY(PlacementStore::save(path, kSection, p).ok());
    IniFile ini;
    QVERIFY(ini.load(path).ok());
    QCOMPARE(ini.value(kSection, u"ShowCmd"_qs), u"3"_qs);
    QCOMPARE(ini.value(kSection, u"Visible"_qs), u"0"_qs);
    // 8 keys are the seven placement keys plus cbTumu_Checked, so the save added no duplicate
    // keys.
    QCOMPARE(ini.keys(kSection).size(), 8);
}

// The window now: at 100,50 sized 400x300, 96 dpi, flags 0.
void TstPlacementStore::restore_data()
{
    QTest::addColumn<QByteArray>("section"); // body of [Kişi Kartı]
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<bool>("applyRect");
    QTest::addColumn<QRect>("rect"); // left, top, right, bottom as x, y, width-as-right, height-as-bottom
    QTest::addColumn<Placement::State>("state");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QPoint>("maxPosition");

    const QRect current(100, 50, 500, 350); // right/bottom
    QTest::newRow("all there") << QByteArray("Flags=2\nShowCmd=1\nPixelsPerInch=96\nMinMaxPos=-1,-1,-8,-8\n"
                                             "NormPos=10,20,610,420\n")
                               << true << true << QRect(10, 20, 610, 420) << State::Normal << 2 << QPoint(-8, -8);
    QTest::newRow("empty section") << QByteArray() << true << false << current << State::AsDesigned << 0 << QPoint();
    // A stored PixelsPerInch of 120 differs from the current 96, so NormPos is ignored and the
    // rect stays the current one, but ShowCmd=3 is still read as Maximised.
    QTest::newRow("other resolution") << QByteArray("PixelsPerInch=120\nNormPos=10,20,610,420\nShowCmd=3\n") << true
                                      << false << current << State::Maximised << 0 << QPoint();
    QTest::newRow("no PixelsPerInch means this one") << QByteArray("NormPos=10,20,610,420\n") << true << true
                                                     << QRect(10, 20, 610, 420) << State::AsDesigned << 0 << QPoint();
    // MinMaxPos alone sets applyRect and takes its third and fourth numbers, 3 and 4, as
    // maxPosition, while the rect stays the current one.
    QTest::newRow("only MinMaxPos") << QByteArray("MinMaxPos=1,2,3,4\n") << true << true << current << State::AsDesigned
                                    << 0 << QPoint(3, 4);
    // Each unreadable NormPos slot keeps the current value: "10,abc,,420" gives left 10, top 50,
    // right 500 and bottom 420. The unreadable MinMaxPos gives QPoint() and the unreadable Flags
    // gives 0. An unreadable PixelsPerInch still lets the rect apply, just as a missing one does.
    QTest::newRow("broken numbers") << QByteArray("NormPos=10,abc,,420\nMinMaxPos=x,y\nFlags=z\nPixelsPerInch=?\n")
                                    << true << true << QRect(10, 50, 500, 420) << State::AsDesigned << 0 << QPoint();
    QTest::newRow("too few numbers") << QByteArray("NormPos=7\n") << true << true << QRect(7, 50, 500, 350)
                                     << State::AsDesigned << 0 << QPoint();
    QTest::newRow("too many numbers") << QByteArray("NormPos=1,2,3,4,5,6\n") << true << true << QRect(1, 2, 3, 4)
                                      << State::AsDesigned << 0 << QPoint();
    // When the window is not sizeable, only the position is taken and the current size of 400x300
    // is kept: right is 10+400=410 and bottom is 20+300=320.
    QTest::newRow("fixed size keeps its size") << QByteArray("NormPos=10,20,900,900\n") << false << true
                                               << QRect(10, 20, 410, 320) << State::AsDesigned << 0 << QPoint();
    QTest::newRow("blanks around numbers") << QByteArray("NormPos= 10 , 20 ,610, 420\nShowCmd= 2\n") << true << true
                                           << QRect(10, 20, 610, 420) << State::Minimised << 0 << QPoint();
    // ShowCmd 1, 5 and 9 map to Normal, and 2, 6 and 7 map to Minimised. With only ShowCmd
    // present, applyRect stays false.
    for (int cmd : {1, 5, 9})
        QTest::addRow("ShowCmd %d", cmd) << QByteArray("ShowCmd=" + QByteArray::number(cmd) + "\n") << true << false
                                         << current << State::Normal << 0 << QPoint();
    for (int cmd : {2, 6, 7})
        QTest::addRow("ShowCmd %d", cmd) << QByteArray("ShowCmd=" + QByteArray::number(cmd) + "\n") << true << false
                                         << current << State::Minimised << 0 << QPoint();
    // Any other number, text, or 99999999999 (beyond the int range) gives AsDesigned.
    for (const char *cmd : {"0", "4", "8", "10", "-1", "abc", "99999999999"})
        QTest::addRow("ShowCmd %s", cmd) << QByteArray("ShowCmd=" + QByteArray(cmd) + "\n") << true << false << current
                                         << State::AsDesigned << 0 << QPoint();
    QTest::newRow("ShowCmd 3") << QByteArray("ShowCmd=3\n") << true << false << current << State::Maximised << 0
                               << QPoint();
}

void TstPlacementStore::restore()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, sizeable);
    QFETCH(bool, applyRect);
    QFETCH(QRect, rect);
    QFETCH(Placement::State, state);
    QFETCH(int, flags);
    QFETCH(QPoint, maxPosition);

    IniFile ini;
    // A following section with its own NormPos checks that read stops at the end of its section.
    // Each non-empty body ends in "\n", so "[Başka]" always starts a new line.
    ini.parse("[Kişi Kartı]\n" + section + "[Başka]\nNormPos=0,0,1,1\nPixelsPerInch=96\n");
    PlacementStore::Current current;
    current.pixelsPerInch = 96;
    current.left = 100;
    current.top = 50;
    current.right = 500;
    current.bottom = 350;
    current.sizeable = sizeable;
    const auto r = PlacementStore::read(ini, kSection, current);
    QCOMPARE(r.applyRect, applyRect);
    // The QRect only packs the four numbers, in the same right/bottom layout the data rows use.
    QCOMPARE(QRect(r.left, r.top, r.right, r.bottom), rect);
    QCOMPARE(r.state, state);
    QCOMPARE(r.flags, flags);
    QCOMPARE(r.maxPosition, maxPosition);
}

void TstPlacementStore::controlValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("readBack");
    QTest::newRow("true") << QVariant(true) << u"True"_qs << QVariant(false) << QVariant(true);
    QTest::newRow("false") << QVariant(false) << u"False"_qs << QVariant(true) << QVariant(false);
    QTest::newRow("int") << QVariant(-42) << u"-42"_qs << QVariant(0) << QVariant(-42);
    QTest::newRow("text") << QVariant(u"Ad Soyad"_qs) << u"Ad Soyad"_qs << QVariant(QString())
                          << QVariant(u"Ad Soyad"_qs);
    // 7 read against a bool default gives false, the default here, instead of being converted to
    // true.
    QTest::newRow("int read as bool") << QVariant(7) << u"7"_qs << QVariant(false) << QVariant(false);
    // Text that is not a number, read against an int default, gives that default of 150.
    QTest::newRow("text read as int") << QVariant(u"geniş"_qs) << u"geniş"_qs << QVariant(150) << QVariant(150);
}

void TstPlacementStore::controlValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, readBack);
    IniFile ini;
    // The key is the control name, an underscore and the property name, as the next line checks.
    PlacementStore::setControlValue(ini, kSection, u"grdKisiler"_qs, u"Width"_qs, value);
    QCOMPARE(ini.value(kSection, u"grdKisiler_Width"_qs), stored);
    QCOMPARE(PlacementStore::controlValue(ini, kSection, u"grdKisiler"_qs, u"Width"_qs, defaultValue), readBack);
    // A control with no stored key gives back the default unchanged.
    QCOMPARE(PlacementStore::controlValue(ini, kSection, u"grdYok"_qs, u"Width"_qs, defaultValue), defaultValue);
}

QTEST_GUILESS_MAIN(TstPlacementStore)
#include "tst_placementstore.moc"
