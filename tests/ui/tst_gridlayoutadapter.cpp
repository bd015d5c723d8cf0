/*
 * Checks that GridLayoutAdapter saves a QTableView's column order, visibility, widths and sort
 * indicator to an ini file and restores them onto a freshly built view. Columns are matched by the
 * name kept in the header's UserRole, or by caption when no names are set. Most tests save from a
 * grid in an inner block and restore into a new Grid, standing in for a program restart.
 * brokenFile checks that unusable files leave the constructor's layout in place and that only
 * valid values are applied. storeKeepsEverything round-trips every GridLayout field through
 * GridLayoutStore.
 */
#include "core/settings/GridLayoutStore.h"
#include "support/TempProgramFolder.h"
#include "ui/GridLayoutAdapter.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

using lorvan::settings::GridColumnLayout;
using lorvan::settings::GridLayout;
using lorvan::settings::GridLayoutStore;
using lorvan::test::TempProgramFolder;
using lorvan::ui::GridLayoutAdapter;

namespace {

// A grid as a window builds it on every start: names in UserRole, captions for the user.
struct Grid {
    // The model is declared before the view, so the view is destroyed first and never holds a
    // dangling model pointer.
    QStandardItemModel model;
    QTableView view;

    // Captions are the lowercased names. With withNames false only the captions exist, which tests
    // the fallback. Cell values are r*7%3, giving 0, 1 and 2 for rows 0 to 2.
    explicit Grid(const QStringList &names, bool withNames = true)
    {
        view.setObjectName(QStringLiteral("grdKisiler"));
        model.setColumnCount(names.size());
        model.setRowCount(3);
        for (int c = 0; c < names.size(); ++c) {
            model.setHeaderData(c, Qt::Horizontal, names[c].toLower(), Qt::DisplayRole);
            if (withNames)
                model.setHeaderData(c, Qt::Horizontal, names[c], Qt::UserRole);
            for (int r = 0; r < 3; ++r)
                model.setItem(r, c, new QStandardItem(QString::number(r * 7 % 3)));
        }
        view.setModel(&model);
        view.setSortingEnabled(true);
        // Ascending on column 0 is the starting sort that brokenFile expects to remain after a
        // failed or partial restore.
        view.sortByColumn(0, Qt::AscendingOrder);
        view.resize(800, 300);
    }

    // Names in the order the user sees them, hidden ones in brackets.
    QStringList visualOrder() const
    {
        QStringList out;
        const QHeaderView *h = view.horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            // Uses the adapter's own column naming, so the names here match those written to the
            // file; without UserRole names they are the lowercase captions.
            const QString name = GridLayoutAdapter::columnName(&view, logical);
            out << (h->isSectionHidden(logical) ? u'[' + name + u']' : name);
        }
        return out;
    }
};

const QStringList kColumns = {u"AD"_qs, u"SOYAD"_qs, u"ŞEHİR"_qs, u"TELEFON"_qs, u"EPOSTA"_qs};

} // namespace

class TstGridLayoutAdapter : public QObject {
    Q_OBJECT
private slots:
    void roundTripAcrossRestart();
    void captionsWhenNoNames();
    void otherColumnsNow();
    void brokenFile_data();
    void brokenFile();
    void storeKeepsEverything();
};

void TstGridLayoutAdapter::roundTripAcrossRestart()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"IniFile/grdKisiler.ini"_qs);
    QStringList expectedOrder;
    {
        Grid g(kColumns);
        QHeaderView *h = g.view.horizontalHeader();
        h->setSectionHidden(3, true); // TELEFON
        // moveSection takes visual indices. ŞEHİR is logical 2, at visual 2, and goes to visual 0,
        // giving ŞEHİR, AD, SOYAD.
        h->moveSection(h->visualIndex(2), 0); // ŞEHİR first
        // resizeSection takes a logical index, so 187 goes to AD wherever it is shown.
        h->resizeSection(0, 187); // AD
        g.view.sortByColumn(1, Qt::DescendingOrder); // SOYAD
        expectedOrder = g.visualOrder();
        QCOMPARE(expectedOrder, (QStringList{u"ŞEHİR"_qs, u"AD"_qs, u"SOYAD"_qs, u"[TELEFON]"_qs, u"EPOSTA"_qs}));
        QVERIFY(GridLayoutAdapter::save(&g.view, path).ok());
    }
    Grid g(kColumns);
    QVERIFY(GridLayoutAdapter::restore(&g.view, path));
    QCOMPARE(g.visualOrder(), expectedOrder);
    QCOMPARE(g.view.horizontalHeader()->sectionSize(0), 187);
    QCOMPARE(g.view.horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(g.view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Restoring changes only the header, never the model's columns.
    QCOMPARE(g.model.columnCount(), kColumns.size());

    // Saving the restored grid gives the same file: nothing drifts from one start to the next.
    const QString again = folder.filePath(u"IniFile/again.ini"_qs);
    QVERIFY(GridLayoutAdapter::save(&g.view, again).ok());
    // The two files are compared byte for byte.
    QCOMPARE(folder.readFile(u"IniFile/again.ini"_qs), folder.readFile(u"IniFile/grdKisiler.ini"_qs));
}

void TstGridLayoutAdapter::captionsWhenNoNames()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"grid.ini"_qs);
    {
        Grid g(kColumns, false);
        // EPOSTA, logical 4 at visual 4, moves to the front; with only captions, restore must
        // match it as "eposta".
        g.view.horizontalHeader()->moveSection(4, 0);
        QVERIFY(GridLayoutAdapter::save(&g.view, path).ok());
    }
    Grid g(kColumns, false);
    QVERIFY(GridLayoutAdapter::restore(&g.view, path));
    QCOMPARE(g.visualOrder().first(), u"eposta"_qs);
}

// A later version dropped TELEFON and added GSM: the known columns follow the file, GSM stays, nothing is made up.
void TstGridLayoutAdapter::otherColumnsNow()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"grid.ini"_qs);
    {
        Grid g(kColumns);
        QHeaderView *h = g.view.horizontalHeader();
        h->moveSection(h->visualIndex(4), 0); // EPOSTA first
        h->setSectionHidden(1, true); // SOYAD
        QVERIFY(GridLayoutAdapter::save(&g.view, path).ok());
    }
    // TELEFON is gone and GSM is new. The saved positions still place EPOSTA first and AD before
    // ŞEHİR, SOYAD stays hidden, and GSM is kept.
    Grid g({u"AD"_qs, u"SOYAD"_qs, u"ŞEHİR"_qs, u"EPOSTA"_qs, u"GSM"_qs});
    QVERIFY(GridLayoutAdapter::restore(&g.view, path));
    QCOMPARE(g.model.columnCount(), 5);
    const QStringList order = g.visualOrder();
    QCOMPARE(order.first(), u"EPOSTA"_qs);
    QVERIFY(order.contains(u"[SOYAD]"_qs));
    QVERIFY(order.contains(u"GSM"_qs));
    QVERIFY(order.indexOf(u"AD"_qs) < order.indexOf(u"ŞEHİR"_qs));
}

void TstGridLayoutAdapter::brokenFile_data()
{
    // An empty content means brokenFile writes no file at all.
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("missing") << QByteArray() << false << kColumns;
    // The explicit length of 18 keeps the leading zero byte from ending the array.
    QTest::newRow("garbage") << QByteArray("\x00\x01\xFF\xFE garbage\n[[[\n===\n", 18) << false << kColumns;
    QTest::newRow("not a grid layout") << QByteArray("[CLIENT]\nDURUM=1\n") << false << kColumns;
    QTest::newRow("unknown version") << QByteArray("[Grid]\nVersion=9\n[Column AD]\nPosition=4\n") << false << kColumns;
    QTest::newRow("no known columns") << QByteArray("[Grid]\nVersion=1\n[Column YOK]\nPosition=0\n") << false
                                      << kColumns;
    // The test expects EPOSTA's valid Position=0 to put it first and SOYAD's huge Position to put
    // it last. The non-numeric, negative, oversized and unrecognised values must leave widths and
    // sort unchanged.
    QTest::newRow("broken values") << QByteArray("[Grid]\nVersion=1\n[Column AD]\nPosition=x\n"
                                                 "[Column EPOSTA]\nPosition=0\nWidth=-5\nVisible=belki\nSort=Yukarı\n"
                                                 "[Column SOYAD]\nPosition=99999\nWidth=999999999\n")
                                   << true
                                   << QStringList{u"EPOSTA"_qs, u"AD"_qs, u"ŞEHİR"_qs, u"TELEFON"_qs, u"SOYAD"_qs};
}

void TstGridLayoutAdapter::brokenFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, applied);
    QFETCH(QStringList, order);
    TempProgramFolder folder;
    if (!content.isEmpty())
        QVERIFY(folder.writeFile(u"grid.ini"_qs, content));
    Grid g(kColumns);
    // EPOSTA's width is taken before restore; its Width=-5 must not change it.
    const int width = g.view.horizontalHeader()->sectionSize(4);
    QCOMPARE(GridLayoutAdapter::restore(&g.view, folder.filePath(u"grid.ini"_qs)), applied);
    QCOMPARE(g.visualOrder(), order);
    QCOMPARE(g.view.horizontalHeader()->sectionSize(4), width);
    // SOYAD's Width=999999999 must not be applied as given.
    QVERIFY(g.view.horizontalHeader()->sectionSize(1) <= 10000);
    QCOMPARE(g.view.horizontalHeader()->sortIndicatorSection(), 0);
}

void TstGridLayoutAdapter::storeKeepsEverything()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(u"grid.ini"_qs);
    GridLayout layout;
    layout.showFooter = true;
    layout.showGroupBox = true;
    layout.showNewRow = true;
    // AD uses the non-default alignment, sort and flag values, so a field that is not saved or
    // loaded breaks the equality.
    GridColumnLayout ad{u"AD"_qs, 1, true, 120, GridColumnLayout::Alignment::Right, GridColumnLayout::Sort::Descending,
                        1,        -1};
    // The name contains brackets and a space, the characters that frame section headers such as
    // "[Column AD]".
    GridColumnLayout sehir{
        u"ŞEHİR [İl]"_qs, 0, false, -1, GridColumnLayout::Alignment::Center, GridColumnLayout::Sort::Ascending, 0, 0};
    layout.columns = {ad, sehir};
    QVERIFY(GridLayoutStore::save(path, layout).ok());
    QCOMPARE(GridLayoutStore::load(path), std::optional<GridLayout>(layout));

    // A save replaces the file: nothing of the old layout survives.
    layout.columns = {sehir};
    layout.showFooter = false;
    QVERIFY(GridLayoutStore::save(path, layout).ok());
    QCOMPARE(GridLayoutStore::load(path), std::optional<GridLayout>(layout));
}

QTEST_MAIN(TstGridLayoutAdapter)
#include "tst_gridlayoutadapter.moc"
