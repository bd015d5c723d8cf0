// The card page against a real database: the letter panel and its highlight, the search box, the grid's
// own Turkish order, columns and footer, the contact list and what its double-clicks open, the Excel
// export as the grid shows the list, and the list coming back on the same card after editing.

#include "AppFixture.h"
#include "CardFixture.h"
#include "XlsReaders.h"

#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "app/main/ContactList.h"
#include "app/main/LetterPanel.h"
#include "db/Statement.h"
#include "platform/UrlOpener.h"
#include "ui/FileChooser.h"
#include "ui/GridSortProxy.h"
#include "ui/ReadOnlyGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;

namespace {

// Drives a real CardPage over a TDM connected to a fixture database seeded once with the sample
// cards, and checks what a user sees: the grid's rows in Turkish order, the letter panel's
// highlight, search results, columns and footer, the contact list, and the files the Excel button
// writes. initTestCase creates the database and installs RecordingOpener as the URL opener for the
// whole run. Before each test, init builds a fresh TDM and page and clicks "Tümü", so every test
// starts from the full list. cleanup destroys the page before the TDM it was given. The tests read
// rows only through the view's model, so they see them in the order the view shows them.
struct RecordingOpener : platform::UrlOpener {
    // Every URL the page asked to open, in call order; init clears it so each test sees only its
    // own double-clicks.
    QStringList opened;
    // Records the URL instead of launching anything and reports success, so the page never takes
    // its failure path in these tests.
    bool open(const QString &url) override
    {
        opened << url;
        return true;
    }
};

const QStringList kTurkishOrder = {u"3M Türkiye"_qs,  u"A1 Market"_qs,     u"Ali Veli"_qs, u"Cem Demir"_qs,
                                   u"Çağla Şen"_qs,   u"Dursun O'Neil"_qs, u"Irmak Su"_qs, u"İsmail Kaya"_qs,
                                   u"Kalite Ltd."_qs, u"Oya Ün"_qs,        u"Ömer Öz"_qs,  u"Sema Ur"_qs,
                                   u"Şule Ak"_qs};

// Each character goes in as its own key click carrying the character as text, so the box receives
// the text one character at a time, as real typing would.
void typeText(QWidget *w, const QString &text)
{
    // Qt 6.4's keyClicks trips over non-ASCII text; one event per character does not.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// Every test shares one seeded database. Only reloadAfterEditingKeepsTheCard changes rows, and it
// works on a database of its own, so the shared list stays at the thirteen sample cards for every
// other test.
class TestCardPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startsWithEveryCardInTurkishOrder();
    void letterButtons_data();
    void letterButtons();
    void emptyList();
    void search_data();
    void search();
    void blanksOnlySearchDoesNothing();
    void failedQueryKeepsTheListClosed();
    void gridColumns();
    void sortingByOtherColumns();
    void contactList_data();
    void contactList();
    void excelExport();
    void excelExportCancelledOrRefused();
    void reloadAfterEditingKeepsTheCard();

private:
    // Reads column 1, the name column, of each row as the view's model presents it, from top to
    // bottom.
    QStringList shownNames() const;
    // When no button has that caption, the QVERIFY2 fails the test and returns from this helper
    // only; the calling test keeps running.
    void clickLetter(const QString &caption);
    // Clicks the name cell of the row showing that name and returns the name label's text
    // afterwards. When no row shows the name, it clicks nothing and returns an empty string.
    QString selectCard(const QString &name);

    // Owns the temporary program folder and database for the whole run. Its shown list collects
    // the message boxes raised, which tests clear and count.
    std::unique_ptr<test::AppFixture> m_fx;
    // Recreated for every test, so state such as the connection closed in
    // failedQueryKeepsTheListClosed does not carry into the next test.
    std::unique_ptr<TDM> m_dm;
    // The page is given the TDM by raw pointer, so m_dm must outlive it; cleanup resets the page
    // first.
    std::unique_ptr<CardPage> m_page;
    // Installed as the global URL opener in initTestCase and uninstalled in cleanupTestCase, so it
    // must outlive every page that could open a URL.
    RecordingOpener m_opener;
};

void TestCardPage::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    // The connection and transaction here are local and end with this function; the TDM each test
    // uses connects separately in init.
    db::Connection c;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    QVERIFY(c.open(p).ok());
    db::Transaction t(&c);
    QVERIFY(test::insertCards(&t, test::sampleCards()));
    // Installed globally for the whole run, so the page's double-clicks land in m_opener instead
    // of starting a browser or mail program.
    platform::UrlOpener::install(&m_opener);
}

void TestCardPage::init()
{
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    m_page = std::make_unique<CardPage>(m_dm.get());
    // A fixed size keeps the cells that visualRect-based clicks aim at on screen, and gives the
    // footer geometry check room.
    m_page->resize(1000, 600);
    m_page->show();
    // Clicks by position need the window mapped; before it is exposed, the visualRect coordinates
    // could hit nothing.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Lists every card under "Tümü" with the first row current, which is the starting state each
    // test assumes.
    m_page->TumuClick();
    // Drops messages and URLs produced during setup, so counts in a test include only what that
    // test triggered.
    m_fx->shown.clear();
    m_opener.opened.clear();
}

void TestCardPage::cleanup()
{
    m_page.reset();
    m_dm.reset();
    // A responder set by an export test would otherwise answer the next test's file dialogs.
    ui::FileChooser::clearResponder();
}

void TestCardPage::cleanupTestCase()
{
    // Uninstalled before m_opener is destroyed together with the test object.
    platform::UrlOpener::install(nullptr);
    m_fx.reset();
}

QStringList TestCardPage::shownNames() const
{
    const QAbstractItemModel *m = m_page->grid()->view()->model();
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, 1).data().toString();
    return names;
}

void TestCardPage::clickLetter(const QString &caption)
{
    QPushButton *b = m_page->letterPanel()->button(caption);
    QVERIFY2(b, qPrintable(caption));
    QTest::mouseClick(b, Qt::LeftButton);
}

QString TestCardPage::selectCard(const QString &name)
{
    // Finds the row by the displayed names, so it follows whatever sort and filter are in force.
    const int row = shownNames().indexOf(name);
    if (row < 0)
        return {};
    QTableView *view = m_page->grid()->view();
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // Returns the label's text rather than a bool, so callers can check that the selection really
    // moved to this card.
    return m_page->nameLabel()->text();
}

void TestCardPage::startsWithEveryCardInTurkishOrder()
{
    // The query asks for ORDER BY ADI; the grid shows its own order whatever the query's.
    QCOMPARE(m_dm->KartQR.selectSql(), u"SELECT * FROM KART ORDER BY ADI"_qs);
    QCOMPARE(shownNames(), kTurkishOrder);
    QCOMPARE(m_page->letterPanel()->highlighted(), u"Tümü"_qs);
    // The footer counts the rows: 13 sample cards.
    QCOMPARE(m_page->grid()->footerText(), u"Kart Sayısı 13"_qs);
    // After a fresh open the first row is current, and the name label follows it in bold.
    QCOMPARE(m_page->grid()->view()->currentIndex().row(), 0);
    QCOMPARE(m_page->nameLabel()->text(), u"3M Türkiye"_qs);
    QVERIFY(m_page->nameLabel()->font().bold());
    // The trailing space is part of the expected title, and the comparison is exact.
    QCOMPARE(m_page->title(), u"Kart Arama "_qs);
}

void TestCardPage::letterButtons_data()
{
    // The İ/I and C/Ç rows check that each Turkish letter button lists only its own letter, not
    // the dotted, dotless or cedilla-less partner. The "123" button collects the names that start
    // with a digit.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("İ") << u"İ"_qs << QStringList{u"İsmail Kaya"_qs};
    QTest::newRow("I") << u"I"_qs << QStringList{u"Irmak Su"_qs};
    QTest::newRow("C") << u"C"_qs << QStringList{u"Cem Demir"_qs};
    QTest::newRow("Ç") << u"Ç"_qs << QStringList{u"Çağla Şen"_qs};
    QTest::newRow("Ş") << u"Ş"_qs << QStringList{u"Şule Ak"_qs};
    // Both A names appear, and the one whose second character is a digit comes first.
    QTest::newRow("A, Turkish order") << u"A"_qs << QStringList{u"A1 Market"_qs, u"Ali Veli"_qs};
    QTest::newRow("123") << u"123"_qs << QStringList{u"3M Türkiye"_qs};
    QTest::newRow("Tümü") << u"Tümü"_qs << kTurkishOrder;
}

void TestCardPage::letterButtons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, names);
    clickLetter(u"Z"_qs); // start from another highlight
    clickLetter(button);
    QCOMPARE(shownNames(), names);
    LetterPanel *panel = m_page->letterPanel();
    QCOMPARE(panel->highlighted(), button);
    // Exactly one button is bold, the one clicked; every other button is not.
    for (QPushButton *b : panel->buttons())
        QCOMPARE(b->font().bold(), b->text() == button);

    // "Yenile" runs the same query again and never takes the highlight.
    const QString sql = m_dm->KartQR.selectSql();
    clickLetter(u"Yenile"_qs);
    // The SQL text is identical before and after, so Yenile re-runs the current filter rather than
    // building a new one.
    QCOMPARE(m_dm->KartQR.selectSql(), sql);
    QCOMPARE(shownNames(), names);
    QCOMPARE(panel->highlighted(), button);
}

void TestCardPage::emptyList()
{
    int editRequests = 0;
    // Counts edit requests, to show that a double-click opens the editor only when a card lies
    // under the cursor.
    connect(m_page.get(), &CardPage::cardEditRequested, this, [&] { ++editRequests; });
    QVERIFY(!m_page->grid()->showsEmptyText());
    QTableView *view = m_page->grid()->view();
    // Centre of the first row's name cell, taken while the list is full. After the list empties,
    // the same point falls on blank area.
    const QPoint first = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    // A click and then a double-click, as a user would do; together they give exactly one request.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(editRequests, 1);

    // No sample card starts with W, so the list empties.
    clickLetter(u"W"_qs);
    QCOMPARE(shownNames(), QStringList());
    QVERIFY(m_page->grid()->showsEmptyText());
    QCOMPARE(CardPage::emptyText(), u"<Kart Bulunamadı>"_qs);
    QCOMPARE(m_page->grid()->footerText(), u"Kart Sayısı 0"_qs);
    QCOMPARE(m_page->contactList()->count(), 0);
    QCOMPARE(m_page->nameLabel()->text(), QString());
    QCOMPARE(m_page->currentKartId(), QString());
    // The same point now hits no row, and the request count stays at 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(editRequests, 1);
}

void TestCardPage::search_data()
{
    QTest::addColumn<QString>("letterFirst");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter"); // Enter in the box, else the "Bul" button
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("highlight");
    // Search matches the typed text in the title as well as in the name, and ignores case.
    QTest::newRow("ali + Enter: name and title")
        << QString() << u"ali"_qs << true << QStringList{u"Ali Veli"_qs, u"Kalite Ltd."_qs} << u"Tümü"_qs;
    // Search covers every card even while the Ş filter is in force, yet the Ş highlight stays.
    QTest::newRow("after a letter: over every card")
        << u"Ş"_qs << u"ali"_qs << false << QStringList{u"Ali Veli"_qs, u"Kalite Ltd."_qs} << u"Ş"_qs;
    // A lower-case query containing an apostrophe still finds the capitalised name, so the quote
    // does not break the search.
    QTest::newRow("quotes") << u"D"_qs << u"o'neil"_qs << false << QStringList{u"Dursun O'Neil"_qs} << u"D"_qs;
    // Surrounding blanks are trimmed before matching. The only hit's name does not contain the
    // word, so the match comes from another field.
    QTest::newRow("blank around") << QString() << u"  gıda "_qs << true << QStringList{u"Ömer Öz"_qs} << u"Tümü"_qs;
    QTest::newRow("no match") << QString() << u"xyz"_qs << false << QStringList{} << u"Tümü"_qs;
}

void TestCardPage::search()
{
    QFETCH(QString, letterFirst);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QStringList, names);
    QFETCH(QString, highlight);
    if (!letterFirst.isEmpty())
        clickLetter(letterFirst);
    QLineEdit *box = m_page->searchEdit();
    box->setFocus();
    typeText(box, typed);
    // No search while typing.
    if (!letterFirst.isEmpty())
        QCOMPARE(m_page->letterPanel()->highlighted(), letterFirst);
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
    else
        QTest::mouseClick(m_page->findButton(), Qt::LeftButton);
    QCOMPARE(shownNames(), names);
    QCOMPARE(m_page->letterPanel()->highlighted(), highlight);

    // Emptying the box lists every card again under "Tümü".
    box->end(false);
    // Removes one character at a time from the end, so the keystroke that empties the box is the
    // one that lists every card again.
    while (!box->text().isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(shownNames(), kTurkishOrder);
    QCOMPARE(m_page->letterPanel()->highlighted(), u"Tümü"_qs);
}

void TestCardPage::blanksOnlySearchDoesNothing()
{
    clickLetter(u"Ç"_qs);
    {
        // Blanks that arrive without a text change (the box already held them).
        const QSignalBlocker quiet(m_page->searchEdit());
        m_page->searchEdit()->setText(u" \t "_qs);
    }
    // Bul and Enter both treat text that trims to nothing as no request: the Ç filter and its
    // highlight stay, and no message is shown.
    QTest::mouseClick(m_page->findButton(), Qt::LeftButton);
    QTest::keyClick(m_page->searchEdit(), Qt::Key_Return);
    QCOMPARE(shownNames(), QStringList{u"Çağla Şen"_qs});
    QCOMPARE(m_page->letterPanel()->highlighted(), u"Ç"_qs);
    QVERIFY(m_fx->shown.isEmpty());

    // Typing blanks into an empty box is a text that is empty when trimmed: every card again.
    m_page->searchEdit()->clear();
    // Ç is clicked again after clearing, so the typed blanks start from a letter filter whatever
    // the clearing did.
    clickLetter(u"Ç"_qs);
    typeText(m_page->searchEdit(), u"  "_qs);
    QCOMPARE(shownNames(), kTurkishOrder);
    QCOMPARE(m_page->letterPanel()->highlighted(), u"Tümü"_qs);
}

void TestCardPage::failedQueryKeepsTheListClosed()
{
    clickLetter(u"A"_qs);
    m_dm->VMDB.close(); // a lost connection
    // Messages from earlier steps are dropped, so the counts below start at the first failed
    // query.
    m_fx->shown.clear();

    // "123" and "Tümü" take the highlight only after their query opened.
    clickLetter(u"123"_qs);
    // The failed "123" query raises one error box.
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Error);
    QCOMPARE(m_page->letterPanel()->highlighted(), u"A"_qs);
    // The query stays closed and the grid shows no rows, not the earlier A list.
    QVERIFY(!m_dm->KartQR.isOpen());
    QCOMPARE(shownNames(), QStringList());
    // "Tümü" fails the same way, raising the second message, and also leaves the A highlight in
    // place.
    clickLetter(u"Tümü"_qs);
    QCOMPARE(m_page->letterPanel()->highlighted(), u"A"_qs);

    // A letter takes it before its query runs.
    clickLetter(u"B"_qs);
    QCOMPARE(m_page->letterPanel()->highlighted(), u"B"_qs);
    // Three errors in all: "123", "Tümü" and B, whose query also fails after it has taken the
    // highlight.
    QCOMPARE(m_fx->shown.size(), 3);
}

void TestCardPage::gridColumns()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    QTableView *view = grid->view();
    const QAbstractItemModel *m = view->model();
    QHeaderView *header = view->horizontalHeader();
    // The model has twenty columns, but only five are shown at the start.
    QCOMPARE(m->columnCount(), 20);

    QStringList shownCaptions;
    // Visual order, so moving a column would change this list.
    for (int c : grid->shownColumnsInOrder())
        shownCaptions << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shownCaptions,
             (QStringList{u"S/F"_qs, u"Adı Soyadı"_qs, u"Ünvanı"_qs, u"Doğum Yeri"_qs, u"Doğum Tarihi"_qs}));
    QCOMPARE(header->sectionSize(0), 25);
    QCOMPARE(header->sectionSize(1), 200);
    QCOMPARE(m->headerData(18, Qt::Horizontal).toString(), u"Vergi Dairesi"_qs);
    grid->setColumnShown(18, true); // hidden at first, 150 wide when shown
    QCOMPARE(header->sectionSize(18), 150);
    // Column 3, the birth place, is centred through the model's alignment role.
    QCOMPARE(m->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

    // Read-only, whole rows.
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));

    // "S/F": an icon for S and F, nothing for anything else, never the letter.
    const QStringList names = shownNames();
    // Finds the row by name in the current order, then reads column 0 in the given role.
    auto sf = [&](const QString &name, int role) { return m->index(names.indexOf(name), 0).data(role); };
    QVERIFY(!sf(u"Ali Veli"_qs, Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!sf(u"Kalite Ltd."_qs, Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(sf(u"Dursun O'Neil"_qs, Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(sf(u"Ömer Öz"_qs, Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(sf(u"Ali Veli"_qs, Qt::DisplayRole).toString(), QString());
    // The grid shows the birth date as day.month.year; the Excel export writes the same date in a
    // different form.
    QCOMPARE(m->index(names.indexOf(u"Ali Veli"_qs), 4).data().toString(), u"14.03.1970"_qs);

    // The column chooser: a check box per column; the name and the title cannot be hidden.
    QMenu *menu = grid->columnMenu();
    // One action for each of the 20 model columns.
    QCOMPARE(menu->actions().size(), 20);
    // Each action is found by its object name: Kolon_ followed by the field name.
    auto action = [&](const QString &field) { return menu->findChild<QAction *>(u"Kolon_"_qs + field); };
    QVERIFY(!action(u"ADI_SOYADI"_qs)->isEnabled());
    QVERIFY(!action(u"UNVANI"_qs)->isEnabled());
    QVERIFY(action(u"DOGUM_YERI"_qs)->isChecked());
    QVERIFY(!action(u"CEP_TEL_1"_qs)->isChecked());
    // Toggling the two actions hides column 3 (DOGUM_YERI) and shows column 5 (CEP_TEL_1).
    action(u"DOGUM_YERI"_qs)->toggle();
    action(u"CEP_TEL_1"_qs)->toggle();
    QVERIFY(header->isSectionHidden(3));
    QVERIFY(!header->isSectionHidden(5));
    // Even a direct setColumnShown call cannot hide the name column.
    grid->setColumnShown(1, false);
    QVERIFY(!header->isSectionHidden(1));

    // The footer stays under "Adı Soyadı" when columns move.
    header->moveSection(header->visualIndex(1), 4);
    const QRect under = m_page->grid()->footerLabel()->geometry();
    QCOMPARE(under.width(), header->sectionSize(1));
    // The expected left edge is the view's frame width, plus the row header's width, plus the
    // section's position in the viewport.
    QCOMPARE(under.left(), view->frameWidth() + view->verticalHeader()->width() + header->sectionViewportPosition(1));
}

void TestCardPage::sortingByOtherColumns()
{
    QTableView *view = m_page->grid()->view();
    QHeaderView *header = view->horizontalHeader();
    // Makes a card current before sorting, to check that the current card survives the sort.
    const QString current = selectCard(u"Çağla Şen"_qs);
    QCOMPARE(current, u"Çağla Şen"_qs);

    // Birth dates: empty first, then by date; the current card stays current.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 10, header->height() / 2));
    // A click 10 pixels into section 4 sorts the grid by the birth date column.
    QCOMPARE(header->sortIndicatorSection(), 4);
    const QStringList names = shownNames();
    QCOMPARE(names.mid(names.size() - 3), (QStringList{u"Ali Veli"_qs, u"İsmail Kaya"_qs, u"Çağla Şen"_qs}));
    QCOMPARE(m_page->nameLabel()->text(), u"Çağla Şen"_qs);
    // The current row moved with its card and is now the last row.
    QCOMPARE(view->currentIndex().row(), names.size() - 1);

    // Descending names in Turkish order.
    m_page->grid()->sortBy(1, Qt::DescendingOrder);
    QStringList reversed = kTurkishOrder;
    // Descending by name must give exactly kTurkishOrder reversed.
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(shownNames(), reversed);
}

void TestCardPage::contactList_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("opened"); // double-clicking each item in turn
    // Phone fields appear as kind, dash, number. Only the mail item opens anything, and it opens
    // as mailto: followed by the address.
    QTest::newRow("phones, fax, mobile, mail") << u"Ali Veli"_qs
                                               << QStringList{u"İş-0212 555 10 10"_qs, u"Faks-0212 555 10 11"_qs,
                                                              u"Cep-0532 111 22 33"_qs, u"ali.veli@ornek.com.tr"_qs}
                                               << QStringList{u"mailto:ali.veli@ornek.com.tr"_qs};
    // Two phone fields of the same kind each get their own item, and the web address is handed to
    // the opener exactly as shown.
    QTest::newRow("web without scheme, unchanged")
        << u"Kalite Ltd."_qs << QStringList{u"İş-0312 444 00 01"_qs, u"İş-0312 444 00 02"_qs, u"www.kalite.com.tr"_qs}
        << QStringList{u"www.kalite.com.tr"_qs};
    // A field holding only a blank still gets an item, and neither phone item opens anything.
    QTest::newRow("a blank counts as a value")
        << u"Dursun O'Neil"_qs << QStringList{u"Ev- "_qs, u"Cep-0555 000 00 00"_qs} << QStringList{};
    // A card without contact fields gives an empty list, and nothing is opened.
    QTest::newRow("nothing to show") << u"3M Türkiye"_qs << QStringList{} << QStringList{};
}

void TestCardPage::contactList()
{
    QFETCH(QString, card);
    QFETCH(QStringList, items);
    QFETCH(QStringList, opened);
    // Selecting another card first ensures the list is rebuilt for the card under test and is not
    // left from init.
    selectCard(u"Sema Ur"_qs);
    QCOMPARE(selectCard(card), card);
    ContactList *list = m_page->contactList();
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    QCOMPARE(texts, items);
    QCOMPARE(list->iconSize(), QSize(48, 48));
    for (int i = 0; i < list->count(); ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        // A click before each double-click makes the item current first, as a user's double-click
        // would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    QCOMPARE(m_opener.opened, opened);
}

void TestCardPage::excelExport()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    QHeaderView *header = grid->view()->horizontalHeader();
    grid->setColumnShown(3, false); // "Doğum Yeri" hidden
    grid->setColumnShown(5, true); // "Cep Tel 1" shown
    header->moveSection(header->visualIndex(2), 0); // "Ünvanı" first
    grid->sortBy(1, Qt::DescendingOrder);
    // Letter A plus the search "ali": by the search test, the search covers every card and returns
    // one name match and one title match.
    clickLetter(u"A"_qs);
    typeText(m_page->searchEdit(), u"ali"_qs);
    QTest::mouseClick(m_page->findButton(), Qt::LeftButton);

    // The user answers with a .txt name, but the export writes liste.xls instead, as the two file
    // checks below show.
    const QString typed = m_fx->folder.filePath(u"liste.txt"_qs);
    QList<ui::FileChooser::Request> asked;
    // Answers the save dialog without showing it and records what was asked.
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &r) {
        asked << r;
        return typed;
    });
    QTest::mouseClick(m_page->excelButton(), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, ui::FileChooser::Kind::SaveFile);
    QCOMPARE(asked.first().filter, u"*.xls (*.xls)"_qs);
    QVERIFY(m_fx->shown.isEmpty()); // no message afterwards
    QVERIFY(!QFile::exists(typed));
    const QString written = m_fx->folder.filePath(u"liste.xls"_qs);

    // readWithXlrd returns JSON. Each row is an array of cells, and each cell is a pair whose
    // second element holds the value.
    const QJsonArray rows =
        test::readWithXlrd(written).value(u"sheets"_qs).toArray().at(0).toObject().value(u"rows"_qs).toArray();
    auto row = [&](int r) {
        QStringList out;
        for (const QJsonValue &c : rows.at(r).toArray())
            out << c.toArray().at(1).toVariant().toString();
        return out;
    };
    // One header row plus the two cards found.
    QCOMPARE(rows.size(), 3);
    // Columns follow the grid's visual order: Ünvanı moved to the front, Doğum Yeri left out, Cep
    // Tel 1 included.
    QCOMPARE(row(0), (QStringList{u"Ünvanı"_qs, u"S/F"_qs, u"Adı Soyadı"_qs, u"Doğum Tarihi"_qs, u"Cep Tel 1"_qs}));
    // The sheet holds stored values: S/F as its letter although the grid shows only an icon, and
    // empty cells for empty fields.
    QCOMPARE(row(1), (QStringList{u"Kalite Ltd."_qs, u"F"_qs, u"Kalite Ltd."_qs, QString(), QString()}));
    // The birth date comes back from the reader as 1970-03-14T00:00:00, not in the grid's
    // 14.03.1970 form.
    QCOMPARE(row(2),
             (QStringList{QString(), u"S"_qs, u"Ali Veli"_qs, u"1970-03-14T00:00:00"_qs, u"0532 111 22 33"_qs}));

    // The same list exported again replaces the file.
    clickLetter(u"Tümü"_qs);
    // The responder still answers liste.txt, so the same liste.xls is written again.
    QTest::mouseClick(m_page->excelButton(), Qt::LeftButton);
    const QJsonObject again = test::readWithXlrd(written);
    // 14 rows, the header plus 13 cards, so the earlier 3-row file was replaced, not appended to.
    QCOMPARE(again.value(u"sheets"_qs).toArray().at(0).toObject().value(u"nrows"_qs).toInt(), 14);
}

void TestCardPage::excelExportCancelledOrRefused()
{
    int asked = 0;
    // An empty answer means the dialog was cancelled.
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) {
        ++asked;
        return QString();
    });
    const QStringList before = QDir(m_fx->folder.path()).entryList();
    QTest::mouseClick(m_page->excelButton(), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QVERIFY(m_fx->shown.isEmpty());
    // The folder listing is unchanged, so a cancelled dialog writes no file.
    QCOMPARE(QDir(m_fx->folder.path()).entryList(), before);

    // A folder that does not exist: the error reaches the general error display.
    ui::FileChooser::setResponder(
        [&](const ui::FileChooser::Request &) { return m_fx->folder.filePath(u"yok/liste.xls"_qs); });
    QTest::mouseClick(m_page->excelButton(), Qt::LeftButton);
    // One error message reports the missing folder.
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Error);
    QVERIFY2(m_fx->shown.first().text.contains(u"klasörü bulunamadı"_qs), qPrintable(m_fx->shown.first().text));
    QCOMPARE(shownNames(), kTurkishOrder); // the list is as it was
}

void TestCardPage::reloadAfterEditingKeepsTheCard()
{
    // A database of its own: this test changes cards.
    test::TempProgramFolder other;
    QVERIFY(!test::createTestDatabase(other.databasePath()).isEmpty());
    {
        db::Connection c;
        db::ConnectionParams p;
        p.database = other.databasePath();
        QVERIFY(c.open(p).ok());
        db::Transaction t(&c);
        QVERIFY(test::insertCards(&t, test::sampleCards()));
    }
    // Points the same TDM at the private database; the page keeps using that TDM.
    QVERIFY(m_dm->connectTo(other.databasePath()).ok());
    clickLetter(u"S"_qs);
    clickLetter(u"İ"_qs);
    QCOMPARE(shownNames(), QStringList{u"İsmail Kaya"_qs});
    clickLetter(u"Tümü"_qs);
    QCOMPARE(selectCard(u"İsmail Kaya"_qs), u"İsmail Kaya"_qs);
    // KART_ID 5 is the key that the SQL below changes and then deletes.
    QCOMPARE(m_page->currentKartId(), u"5"_qs);

    // Each change is executed on the TDM's own transaction and committed before the reload, so the
    // page's next query reads it.
    auto exec = [&](const QString &sql) {
        db::Statement st(&m_dm->VMTS, sql);
        QVERIFY(st.execute().ok());
        QVERIFY(m_dm->VMTS.commitRetaining().ok());
    };
    // Changed in the editor: the list is queried again and the card is current again.
    exec(u"UPDATE KART SET SOYADI = 'Kayalı' WHERE KART_ID = 5"_qs);
    // A 14th card whose name sorts near the top. It shifts card 5 down one row, so the page must
    // find the card by its id, not by its row.
    exec(u"INSERT INTO KART (KART_ID, ADI, SOYADI) VALUES (14, 'Aaron', 'Yeni')"_qs);
    m_page->reloadKeepingCard();
    // The new surname shows that the row was read again, while the id stays 5.
    QCOMPARE(m_page->nameLabel()->text(), u"İsmail Kayalı"_qs);
    QCOMPARE(m_page->currentKartId(), u"5"_qs);
    QVERIFY(shownNames().contains(u"Aaron Yeni"_qs));
    QCOMPARE(m_page->grid()->footerText(), u"Kart Sayısı 14"_qs);

    // Deleted in the editor: the first row is current.
    exec(u"DELETE FROM KART WHERE KART_ID = 5"_qs);
    m_page->reloadKeepingCard();
    // With card 5 gone, the page falls back to the first row, the first name in Turkish order.
    QCOMPARE(m_page->grid()->view()->currentIndex().row(), 0);
    QCOMPARE(m_page->nameLabel()->text(), u"3M Türkiye"_qs);

    // The filter stays.
    clickLetter(u"Ç"_qs);
    m_page->reloadKeepingCard();
    QCOMPARE(shownNames(), QStringList{u"Çağla Şen"_qs});
    QCOMPARE(m_page->letterPanel()->highlighted(), u"Ç"_qs);
}

QTEST_MAIN(TestCardPage)
#include "tst_cardpage.moc"
