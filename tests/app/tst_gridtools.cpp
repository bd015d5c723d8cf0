// The grid toolkit on the card page over a real database: the header menu (sorting, removing a
// column, the field chooser, best fit), each entry of a column's filter drop-down, the custom
// condition, filters of two columns together, the filter bar, and the filter conditions that reach
// SQL run by the database itself. The record navigator's delete question on the group grid.

#include "AppFixture.h"
#include "CardFixture.h"

#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "core/text/Turkish.h"
#include "db/Statement.h"
#include "headless/cardlist/ColumnFilterSql.h"
#include "ui/CustomFilterDialog.h"
#include "ui/DataGrid.h"
#include "ui/GridFilterPopup.h"
#include "ui/GridHeaderView.h"
#include "ui/GridNavigator.h"
#include "ui/GridSortProxy.h"
#include "ui/ReadOnlyGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using text::ColumnCondition;
using text::ColumnFilter;

namespace {

// Tests the card page's read-only grid and the group grid's navigator against one database.
// initTestCase creates that database once and inserts the sample cards, so no test may leave KART
// changed. init gives every test a fresh data module and card page, so filters, sort order and
// column widths never carry over. Expected names come from namesOfIds or kAll, and the names
// actually shown come from shownNames in display order. Message boxes are recorded in m_fx->shown
// and answered from m_fx->answers. kName, kTitle and kPlace are column indexes in the grid's
// model.
constexpr int kName = 1; // ADI_SOYADI
constexpr int kTitle = 2; // UNVANI
constexpr int kPlace = 3; // DOGUM_YERI: İzmir for odd card numbers, Muğla for even ones

// The names of all thirteen sample cards, in the order the grid shows them when sorted ascending
// by name: the Turkish letters Ç, İ, Ö and Ş come right after C, I, O and S.
const QStringList kAll = {u"3M Türkiye"_qs,    u"A1 Market"_qs, u"Ali Veli"_qs,    u"Cem Demir"_qs,   u"Çağla Şen"_qs,
                          u"Dursun O'Neil"_qs, u"Irmak Su"_qs,  u"İsmail Kaya"_qs, u"Kalite Ltd."_qs, u"Oya Ün"_qs,
                          u"Ömer Öz"_qs,       u"Sema Ur"_qs,   u"Şule Ak"_qs};

// Collects the full names of the sample cards whose id is in ids and sorts them the same Turkish
// way, so the list can be compared directly with a name-sorted grid. Ids that match no card are
// ignored, and a repeated id adds its name only once because each card is visited once.
QStringList namesOfIds(std::initializer_list<int> ids)
{
    QStringList out;
    for (const test::SampleCard &c : test::sampleCards())
        if (std::find(ids.begin(), ids.end(), c.id) != ids.end())
            out << test::fullName(c);
    std::sort(out.begin(), out.end(), text::Turkish::lessThan);
    return out;
}

// Looks an action up by its objectName rather than its caption, so caption changes do not break
// the lookup. Returns nullptr when no action matches, and the tests that call trigger on the
// result depend on the name existing.
QAction *action(QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

class TestGridTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerMenuSorts();
    void headerMenuRemovesAColumnButNotAFixedOne();
    void fieldChooserShowsTheRemovedColumnAgain();
    void bestFitWidensToTheLongestText();
    void filterEntries_data();
    void filterEntries();
    void dropDownListsTheDistinctValuesUnderTheOtherFilters();
    void customCondition_data();
    void customCondition();
    void customConditionCancelledKeepsTheFilter();
    void filterBarNamesAndClearsTheFilter();
    void filterButtonOpensTheDropDownWithoutSorting();
    void sqlConditionsRunOnTheDatabase_data();
    void sqlConditionsRunOnTheDatabase();
    void sqlConditionRefusesOtherColumns();
    void navigatorDeleteQuestion_data();
    void navigatorDeleteQuestion();

private:
    QStringList shownNames() const;
    void choose(int column, const QString &entry);

    // Lives for the whole run and owns the database folder. The data module and page below are
    // rebuilt for every test.
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    // Built on m_dm.get(), so cleanup destroys it before the data module.
    std::unique_ptr<CardPage> m_page;
};

// Inserts the sample cards once for all tests, through a connection and transaction that exist
// only inside this function.
void TestGridTools::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    db::Connection c;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    QVERIFY(c.open(p).ok());
    db::Transaction t(&c);
    QVERIFY(test::insertCards(&t, test::sampleCards()));
}

// Each test starts with every card listed, which is what TumuClick is called for here. shown is
// cleared afterwards so that any message box raised while the page opens does not count against
// the test.
void TestGridTools::init()
{
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    m_page = std::make_unique<CardPage>(m_dm.get());
    m_page->resize(1000, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->TumuClick();
    m_fx->shown.clear();
}

void TestGridTools::cleanup()
{
    // The responder lambdas capture a test's local variables by reference, so it must not survive
    // into the next test.
    ui::CustomFilterDialog::clearResponder();
    m_page.reset();
    m_dm.reset();
}

void TestGridTools::cleanupTestCase() { m_fx.reset(); }

// Reads the model the view actually displays, which is the sorting and filtering proxy, so the
// rows come back in their shown order with filtered rows left out.
QStringList TestGridTools::shownNames() const
{
    const QAbstractItemModel *m = m_page->grid()->view()->model();
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, kName).data().toString();
    return names;
}

// Clicks the entry the way a user would, at the centre of its item rect in the list's viewport. A
// QVERIFY failure here returns only from this helper, but QTest still marks the test as failed.
// The final check shows that choosing an entry closes the pop-up.
void TestGridTools::choose(int column, const QString &entry)
{
    ui::GridFilterPopup *popup = m_page->grid()->openFilterPopup(column);
    QVERIFY(popup);
    const int row = popup->rowOf(entry);
    QVERIFY2(row >= 0, qPrintable(entry));
    QListWidget *list = popup->list();
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(!popup->isVisible());
}

// Separators are skipped so the captions are compared in menu order. After the descending sort the
// names must be exactly kAll reversed. The ascending action is taken from a freshly requested
// menu, not from the earlier one.
void TestGridTools::headerMenuSorts()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    QMenu *menu = grid->headerMenu(kName);
    const QStringList captions = [&] {
        QStringList c;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                c << a->text();
        return c;
    }();
    QCOMPARE(captions, (QStringList{u"Artan Sıralama"_qs, u"Azalan Sıralama"_qs, u"Bu sütunu kaldır"_qs,
                                    u"Alan Seçicisi"_qs, u"En Uygun"_qs}));
    action(menu, u"AzalanSiralama"_qs)->trigger();
    QStringList reversed = kAll;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(shownNames(), reversed);
    action(grid->headerMenu(kName), u"ArtanSiralama"_qs)->trigger();
    QCOMPARE(shownNames(), kAll);
}

void TestGridTools::headerMenuRemovesAColumnButNotAFixedOne()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    QVERIFY(grid->isColumnShown(kPlace));
    // Removing the column hides it and also drops it from the ordered list of shown columns.
    action(grid->headerMenu(kPlace), u"SutunuKaldir"_qs)->trigger();
    QVERIFY(!grid->isColumnShown(kPlace));
    QVERIFY(!grid->shownColumnsInOrder().contains(kPlace));

    // The name column is fixed: its remove action is disabled, and triggering it anyway leaves the
    // column shown.
    QAction *removeName = action(grid->headerMenu(kName), u"SutunuKaldir"_qs);
    QVERIFY(!removeName->isEnabled());
    removeName->trigger();
    QVERIFY(grid->isColumnShown(kName));
}

void TestGridTools::fieldChooserShowsTheRemovedColumnAgain()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    // Hides the column directly, then checks that the field chooser offers it unchecked and that
    // triggering it shows the column again.
    grid->setColumnShown(kPlace, false);
    action(grid->headerMenu(kName), u"AlanSecicisi"_qs)->trigger();
    QMenu *chooser = grid->columnMenu();
    QAction *place = action(chooser, u"Kolon_DOGUM_YERI"_qs);
    QVERIFY(place);
    QVERIFY(!place->isChecked());
    place->trigger();
    QVERIFY(grid->isColumnShown(kPlace));
    // Closes the chooser so it does not stay open into the next test.
    chooser->close();
}

void TestGridTools::bestFitWidensToTheLongestText()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    QTableView *view = grid->view();
    // Starts from 20 pixels so that best fit has to widen the column. "Öz Gıda A.Ş." is the longer
    // of the only two titles (cards 2 and 12), so the column must be at least as wide as that
    // text.
    view->setColumnWidth(kTitle, 20);
    action(grid->headerMenu(kTitle), u"EnUygun"_qs)->trigger();
    const int needed = view->fontMetrics().horizontalAdvance(u"Öz Gıda A.Ş."_qs);
    QVERIFY2(view->columnWidth(kTitle) >= needed, qPrintable(QString::number(view->columnWidth(kTitle))));
    // And narrows a column far wider than its texts.
    view->setColumnWidth(kPlace, 900);
    action(grid->headerMenu(kPlace), u"EnUygun"_qs)->trigger();
    // Starting from 900 pixels, best fit has to shrink the column to fit the two place names,
    // which here means below 300 pixels.
    QVERIFY(view->columnWidth(kPlace) < 300);
}

void TestGridTools::filterEntries_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("barText");
    // Odd card numbers 1 to 13 give the seven İzmir cards, and even numbers give the six Muğla
    // ones.
    QTest::newRow("a value") << kPlace << u"İzmir"_qs << namesOfIds({1, 3, 5, 7, 9, 11, 13})
                             << u"Doğum Yeri = 'İzmir'"_qs;
    QTest::newRow("another value") << kPlace << u"Muğla"_qs << namesOfIds({2, 4, 6, 8, 10, 12})
                                   << u"Doğum Yeri = 'Muğla'"_qs;
    // Only cards 2 and 12 have a title, so the blank-title filter leaves the other eleven cards.
    QTest::newRow("blanks") << kTitle << u"(Boş Olanlar)"_qs << namesOfIds({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13})
                            << u"Ünvanı boştur"_qs;
    QTest::newRow("non-blanks") << kTitle << u"(Boş Olmayanlar)"_qs << namesOfIds({2, 12}) << u"Ünvanı boş değildir"_qs;
    // (Tümü) removes the column's filter, so every card is shown and the bar reads <Süzme Yok>.
    QTest::newRow("all") << kTitle << u"(Tümü)"_qs << kAll << u"<Süzme Yok>"_qs;
}

void TestGridTools::filterEntries()
{
    QFETCH(int, column);
    QFETCH(QString, entry);
    QFETCH(QStringList, names);
    QFETCH(QString, barText);
    // Start from another filter on the same column: a choice replaces it.
    m_page->grid()->setColumnFilter(column, ColumnFilter::value(u"nothing like it"_qs));
    QVERIFY(shownNames().isEmpty());
    choose(column, entry);
    QCOMPARE(shownNames(), names);
    QCOMPARE(m_page->grid()->filterText(), barText);
    // The footer counts the rows shown.
    QCOMPARE(m_page->grid()->footerText(), u"Kart Sayısı "_qs + QString::number(names.size()));
}

void TestGridTools::dropDownListsTheDistinctValuesUnderTheOtherFilters()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    ui::GridFilterPopup *popup = grid->openFilterPopup(kPlace);
    QStringList entries;
    for (int r = 0; r < popup->list()->count(); ++r)
        entries << popup->list()->item(r)->text();
    // The four fixed entries come first, followed by the column's distinct values in order.
    QCOMPARE(entries, (QStringList{u"(Tümü)"_qs, u"(Özel...)"_qs, u"(Boş Olanlar)"_qs, u"(Boş Olmayanlar)"_qs,
                                   u"İzmir"_qs, u"Muğla"_qs}));
    popup->close();

    // Titles are only on cards 2 and 12, both even: Muğla alone is left to choose.
    grid->setColumnFilter(kTitle, ColumnFilter::nonBlanks());
    // Asks the proxy directly rather than opening the pop-up again. Only cards 2 and 12 pass the
    // title filter, and both are Muğla cards.
    QCOMPARE(grid->proxy()->distinctValues(kPlace), QStringList{u"Muğla"_qs});
    // A column's own filter does not narrow its own choices.
    grid->setColumnFilter(kPlace, ColumnFilter::value(u"Muğla"_qs));
    QCOMPARE(grid->proxy()->distinctValues(kPlace), QStringList{u"Muğla"_qs});
    QCOMPARE(grid->proxy()->distinctValues(kTitle), (QStringList{u"Kalite Ltd."_qs, u"Öz Gıda A.Ş."_qs}));
    QCOMPARE(shownNames(), namesOfIds({2, 12}));
    // Filters on two columns are joined with "ve", in the order they were set.
    QCOMPARE(grid->filterText(), u"Ünvanı boş değildir ve Doğum Yeri = 'Muğla'"_qs);
}

void TestGridTools::customCondition_data()
{
    QTest::addColumn<int>("firstOp");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<bool>("orJoined");
    QTest::addColumn<int>("secondOp"); // -1: none
    QTest::addColumn<QString>("secondValue");
    QTest::addColumn<QStringList>("names");
    // The operators are stored as ints because the QTest data columns are ints. The dialog's combo
    // boxes find them by item data.
    const int eq = int(ColumnCondition::Op::Equals);
    const int has = int(ColumnCondition::Op::Contains);
    const int begins = int(ColumnCondition::Op::BeginsWith);
    const int empty = int(ColumnCondition::Op::IsEmpty);
    // Letter case by the Turkish rules: "i" begins "İsmail", not "Irmak"; "ı" begins "Irmak".
    QTest::newRow("begins with i") << begins << u"i"_qs << false << -1 << QString() << QStringList{u"İsmail Kaya"_qs};
    QTest::newRow("begins with ı") << begins << u"ı"_qs << false << -1 << QString() << QStringList{u"Irmak Su"_qs};
    QTest::newRow("contains, any case") << has << u"ŞE"_qs << false << -1 << QString() << QStringList{u"Çağla Şen"_qs};
    QTest::newRow("equals, any case") << eq << u"cem demir"_qs << false << -1 << QString()
                                      << QStringList{u"Cem Demir"_qs};
    QTest::newRow("or") << has << u"şe"_qs << true << begins << u"i"_qs
                        << QStringList{u"Çağla Şen"_qs, u"İsmail Kaya"_qs};
    QTest::newRow("and") << begins << u"a"_qs << false << has << u"market"_qs << QStringList{u"A1 Market"_qs};
    QTest::newRow("a quote and a wildcard match literally")
        << has << u"O'N"_qs << false << -1 << QString() << QStringList{u"Dursun O'Neil"_qs};
    // No name contains a literal %, so if % worked as a wildcard this row would match every card
    // and fail.
    QTest::newRow("percent is no wildcard") << has << u"%"_qs << false << -1 << QString() << QStringList{};
    // Every sample card has a name, so "is empty" on the name column matches nothing.
    QTest::newRow("is empty") << empty << QString() << false << -1 << QString() << QStringList{};
}

void TestGridTools::customCondition()
{
    QFETCH(int, firstOp);
    QFETCH(QString, firstValue);
    QFETCH(bool, orJoined);
    QFETCH(int, secondOp);
    QFETCH(QString, secondValue);
    QFETCH(QStringList, names);
    QString title;
    // The responder stands in for the user: it fills the dialog's controls and returns true to
    // accept them. With secondOp -1, findData finds no item and setCurrentIndex(-1) leaves the
    // second operator unselected.
    ui::CustomFilterDialog::setResponder([&](ui::CustomFilterDialog &d) {
        title = d.findChild<QLabel *>(u"SutunAdi"_qs)->text();
        d.firstOp()->setCurrentIndex(d.firstOp()->findData(firstOp));
        d.firstValue()->setText(firstValue);
        (orJoined ? d.orButton() : d.andButton())->setChecked(true);
        d.secondOp()->setCurrentIndex(d.secondOp()->findData(secondOp));
        d.secondValue()->setText(secondValue);
        return true;
    });
    choose(kName, u"(Özel...)"_qs);
    QCOMPARE(title, u"Satırları göster: Adı Soyadı"_qs);
    QCOMPARE(shownNames(), names);
    QCOMPARE(m_page->grid()->columnFilter(kName).kind(), ColumnFilter::Kind::Custom);

    // The same condition run by the database gives the same cards.
    const QString where = ColumnFilterSql::condition(u"ADI_SOYADI"_qs, m_page->grid()->columnFilter(kName));
    QVERIFY(!where.isEmpty());
    db::Statement q(&m_dm->VMTS, u"SELECT ADI_SOYADI FROM KART WHERE "_qs + where);
    QVERIFY2(q.open().ok(), qPrintable(where));
    QStringList fromDb;
    while (q.next())
        fromDb << q.value(0).toString();
    std::sort(fromDb.begin(), fromDb.end(), text::Turkish::lessThan);
    QCOMPARE(fromDb, names);
}

void TestGridTools::customConditionCancelledKeepsTheFilter()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    grid->setColumnFilter(kPlace, ColumnFilter::value(u"İzmir"_qs));
    ColumnFilter seen;
    // Returning false cancels the dialog, so the edit to Muğla must be thrown away.
    ui::CustomFilterDialog::setResponder([&](ui::CustomFilterDialog &d) {
        seen = d.filter(); // the dialog opens on the filter in force
        d.firstValue()->setText(u"Muğla"_qs);
        return false;
    });
    choose(kPlace, u"(Özel...)"_qs);
    // The dialog opens showing the value filter in force as an equivalent custom Equals condition,
    // while the filter itself stays the plain value filter.
    QCOMPARE(seen, ColumnFilter::custom({ColumnCondition::Op::Equals, u"İzmir"_qs}));
    QCOMPARE(grid->columnFilter(kPlace), ColumnFilter::value(u"İzmir"_qs));
    QCOMPARE(shownNames(), namesOfIds({1, 3, 5, 7, 9, 11, 13}));
}

void TestGridTools::filterBarNamesAndClearsTheFilter()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    QWidget *bar = grid->filterBar();
    auto *label = bar->findChild<QLabel *>(u"SuzmeMetni"_qs);
    auto *clear = bar->findChild<QToolButton *>(u"SuzmeTemizle"_qs);
    QVERIFY(label && clear);
    // The bar stays hidden until it is set to be always shown, and with no filter its clear button
    // is disabled.
    QVERIFY(!bar->isVisible());
    grid->setFilterBarAlwaysShown(true);
    QVERIFY(bar->isVisible());
    QCOMPARE(label->text(), u"<Süzme Yok>"_qs);
    QVERIFY(!clear->isEnabled());

    // Contains "Ltd" or is empty: Kalite Ltd. matches the first condition and the eleven untitled
    // cards match the second, so twelve of the thirteen cards remain.
    grid->setColumnFilter(kTitle, ColumnFilter::custom({ColumnCondition::Op::Contains, u"Ltd"_qs}, true,
                                                       {ColumnCondition::Op::IsEmpty, {}}));
    QCOMPARE(label->text(), u"Ünvanı 'Ltd' içerir veya boştur"_qs);
    QCOMPARE(shownNames().size(), kAll.size() - 1); // all but "Öz Gıda A.Ş."'s card
    // Clicking the clear button removes every filter and brings back all the names.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(label->text(), u"<Süzme Yok>"_qs);
    QCOMPARE(shownNames(), kAll);
}

void TestGridTools::filterButtonOpensTheDropDownWithoutSorting()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    ui::GridHeaderView *header = grid->header();
    const QRect button = header->filterButtonRect(kPlace);
    QVERIFY(!button.isEmpty());
    // The sort indicator is saved before the click so the test can show the filter button does not
    // change it.
    const int sortColumn = header->sortIndicatorSection();
    const Qt::SortOrder sortOrder = header->sortIndicatorOrder();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    ui::GridFilterPopup *popup = grid->findChild<ui::GridFilterPopup *>();
    QVERIFY(popup && popup->isVisible());
    QVERIFY(popup->rowOf(u"Muğla"_qs) >= 0);
    QCOMPARE(header->sortIndicatorSection(), sortColumn);
    QCOMPARE(header->sortIndicatorOrder(), sortOrder);
    popup->close();
    // A click beside the button still sorts.
    const QRect section(header->sectionViewportPosition(kPlace), 0, 10, header->height());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section.center());
    QCOMPARE(header->sortIndicatorSection(), kPlace);
}

void TestGridTools::sqlConditionsRunOnTheDatabase_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<ColumnFilter>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("value") << u"DOGUM_YERI"_qs << ColumnFilter::value(u"Muğla"_qs) << namesOfIds({2, 4, 6, 8, 10, 12});
    QTest::newRow("blanks") << u"UNVANI"_qs << ColumnFilter::blanks()
                            << namesOfIds({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13});
    // The column name is given in lower case to show that the name check ignores case.
    QTest::newRow("non-blanks") << u"unvani"_qs << ColumnFilter::nonBlanks() << namesOfIds({2, 12});
    // No sample card has a phone with anything but blanks in it. Such a value is treated as blank
    // (compare the TRIM in the expected SQL below), so "non-blanks" finds no cards.
    QTest::newRow("a blank-only phone counts as blank") << u"EV_TEL"_qs << ColumnFilter::nonBlanks() << QStringList{};
    QTest::newRow("value with a quote") << u"ADI_SOYADI"_qs << ColumnFilter::value(u"Dursun O'Neil"_qs)
                                        << QStringList{u"Dursun O'Neil"_qs};
    QTest::newRow("underscore is no wildcard")
        << u"ADI_SOYADI"_qs << ColumnFilter::custom({ColumnCondition::Op::BeginsWith, u"_"_qs}) << QStringList{};
    // The quote and the SQL comment inside the value must stay part of the text being searched
    // for. If they escaped, the query would match every card or fail to open.
    QTest::newRow("a statement in a value stays a value")
        << u"ADI_SOYADI"_qs << ColumnFilter::custom({ColumnCondition::Op::Contains, u"') OR 1=1 --"_qs})
        << QStringList{};
}

void TestGridTools::sqlConditionsRunOnTheDatabase()
{
    QFETCH(QString, column);
    QFETCH(ColumnFilter, filter);
    QFETCH(QStringList, names);
    // Passes a list of column and filter pairs. The all() filter on the name column must not
    // narrow the result, so the rows match those of the single filter alone.
    const QString where = ColumnFilterSql::condition({{column, filter}, {u"ADI_SOYADI"_qs, ColumnFilter::all()}});
    QVERIFY(!where.isEmpty());
    db::Statement q(&m_dm->VMTS, u"SELECT ADI_SOYADI FROM KART WHERE "_qs + where);
    QVERIFY2(q.open().ok(), qPrintable(where));
    QStringList fromDb;
    while (q.next())
        fromDb << q.value(0).toString();
    std::sort(fromDb.begin(), fromDb.end(), text::Turkish::lessThan);
    QCOMPARE(fromDb, names);
}

void TestGridTools::sqlConditionRefusesOtherColumns()
{
    // Anything that is not a known column name makes condition return an empty string, including
    // an expression, a name with a trailing comment, and an empty name.
    for (const QString &column : {u"NOTLAR"_qs, u"1=1 OR ADI"_qs, u"ADI_SOYADI--"_qs, QString()})
        QVERIFY2(ColumnFilterSql::condition(column, ColumnFilter::blanks()).isEmpty(), qPrintable(column));
    // A known name is accepted in any case, written in upper case, and a blank test also catches
    // values that are only spaces.
    QCOMPARE(ColumnFilterSql::condition(u"adi_soyadi"_qs, ColumnFilter::blanks()),
             u"(ADI_SOYADI IS NULL OR TRIM(ADI_SOYADI) = '')"_qs);
}

void TestGridTools::navigatorDeleteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    // Answers are stored as ints to fit the QTest data column. Closing the box counts the same as
    // Hayır.
    QTest::newRow("Evet deletes") << int(ui::MessageBox::Answer::Yes) << true;
    QTest::newRow("Hayır keeps") << int(ui::MessageBox::Answer::No) << false;
    QTest::newRow("closed keeps") << int(ui::MessageBox::Answer::Closed) << false;
}

void TestGridTools::navigatorDeleteQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    {
        // The row is committed with commitRetaining so that GrupTB, opened next, sees it.
        db::Statement add(&m_dm->VMTS, u"INSERT INTO GRUP (GRUP_ID, GRUP_ADI) VALUES (1, 'Müşteri')"_qs);
        QVERIFY(add.execute().ok());
        QVERIFY(m_dm->VMTS.commitRetaining().ok());
    }
    db::Dataset &groups = m_dm->GrupTB;
    groups.setSelectSql(u"SELECT * FROM GRUP"_qs);
    QVERIFY(groups.open().ok());
    QCOMPARE(groups.rowCount(), 1);
    ui::DataGrid grid;
    grid.setDataset(&groups, {u"GRUP_ADI"_qs});
    ui::GridNavigator navigator(&grid);
    navigator.addButton(ui::GridNavigator::Button::Delete, u"Sil"_qs);
    navigator.setAskBeforeDelete(true);
    // The fixture answers the next message box from this queue and records what was shown. Exactly
    // one question must have been asked.
    m_fx->answers = {static_cast<ui::MessageBox::Answer>(answer)};
    QTest::mouseClick(navigator.button(ui::GridNavigator::Button::Delete), Qt::LeftButton);
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.at(0).title, u"Onay"_qs);
    QCOMPARE(m_fx->shown.at(0).text, u"Kayıt silinsin mi?"_qs);
    QCOMPARE(m_fx->shown.at(0).buttons, ui::MessageBox::Buttons::YesNo);
    QCOMPARE(groups.rowCount(), deleted ? 0 : 1);
    // What the database holds, read by a statement of its own.
    db::Statement count(&m_dm->VMTS, u"SELECT COUNT(*) FROM GRUP"_qs);
    auto n = count.scalar();
    QVERIFY(n.ok());
    QCOMPARE(n.value().toInt(), deleted ? 0 : 1);
    // The database is shared by every test in this file, so the group table is emptied and
    // committed to let the next data row start from no groups.
    groups.close();
    db::Statement wipe(&m_dm->VMTS, u"DELETE FROM GRUP"_qs);
    QVERIFY(wipe.execute().ok());
    QVERIFY(m_dm->VMTS.commitRetaining().ok());
}

QTEST_MAIN(TestGridTools)
#include "tst_gridtools.moc"
