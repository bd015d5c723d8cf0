// The editable grid and its navigator over a real GRUP table: the new-row line, editing in place
// with Enter and row changes storing, a refused cell value, the empty grid, and the navigator
// holding only the buttons it was given.

#include "EditorTestBase.h"

#include "db/Statement.h"
#include "ui/DataGrid.h"
#include "ui/DataGridView.h"
#include "ui/GridNavigator.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace lorvan;
using lorvan::db::Dataset;
using lorvan::test::MessageLog;
using lorvan::ui::GridNavigator;

namespace {

// The placeholder text the grid shows in its new-row line. emptyGridAndPrompt compares against
// this same constant, so editing it changes what that test expects.
const QString kPrompt = QStringLiteral("Yeni bir satır eklemek için buraya tıklayın");

void typeText(QWidget *w, const QString &text)
{
    // Sends one key click with Qt::Key_unknown and the whole string as the event text, so the
    // widget receives the characters as typed input in a single event, even for several letters
    // such as "zel".
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// A shown window holding a DataGrid over the given dataset and a GridNavigator over that grid. The
// navigator gets exactly four buttons, in the order Yeni, Sil, Kaydet, Vazgeç, and
// navigatorButtons compares tooltips in that order.
struct GridWindow {
    QWidget window;
    ui::DataGrid *grid;
    GridNavigator *navigator;

    // The dataset is not owned and must outlive the window. The layout, grid and navigator are
    // children of window, so Qt deletes them with it.
    explicit GridWindow(Dataset *ds)
    {
        auto *layout = new QVBoxLayout(&window);
        grid = new ui::DataGrid(&window);
        grid->setDataset(ds, {QStringLiteral("GRUP_ADI")});
        grid->setHeaderCaption(QStringLiteral("GRUP_ADI"), QStringLiteral("Gruplar"));
        grid->setNewRowPrompt(kPrompt);
        // Sorting on the only column is what moves a stored row to its place by name:
        // typingIntoNewRowLine expects "Özel" after "Müşteri" once stored.
        grid->sortByColumn(0);
        navigator = new GridNavigator(grid, &window);
        navigator->addButton(GridNavigator::Button::Insert, QStringLiteral("Yeni"));
        navigator->addButton(GridNavigator::Button::Delete, QStringLiteral("Sil"));
        navigator->addButton(GridNavigator::Button::Post, QStringLiteral("Kaydet"));
        navigator->addButton(GridNavigator::Button::Cancel, QStringLiteral("Vazgeç"));
        layout->addWidget(grid);
        layout->addWidget(navigator);
        window.resize(300, 300);
        window.show();
    }

    QLineEdit *editor() const
    {
        // The cell editor is looked up as the index widget of the current index. The result is
        // null when no editor is open there, which the tests check with QVERIFY(w.editor()).
        return qobject_cast<QLineEdit *>(grid->view()->indexWidget(grid->view()->currentIndex()));
    }
    // Reads column 0 of every row through the view's model, so it reflects what the grid shows,
    // including an unsaved new row as an empty string. storedNames, by contrast, reads the table
    // itself.
    QStringList shownNames() const
    {
        QStringList out;
        auto *m = grid->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
};

} // namespace

class TstDataGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void emptyGridAndPrompt();
    void typingIntoNewRowLine();
    void clickingNewRowLineOpensEmptyEditor();
    void leavingEditedRowStores();
    void refusedCellValueKeepsText();
    void lockedRowStaysInEditing();
    void navigatorButtons();
    void navigatorDeletesAtOnce();

private:
    QStringList storedNames();
    // Created once in initTestCase and wiped by init before every test function, so each test
    // starts with an empty GRUP table and adds only the rows it needs.
    test::EditorDatabase m_db;
};

// If this fails, QtTest skips all the test functions, since none of them can run without the
// database.
void TstDataGrid::initTestCase() { QVERIFY(m_db.create(QStringLiteral("grid"))); }

void TstDataGrid::init() { m_db.wipe(); }

// Reads GRUP through a separate dataset, ordered by GRUP_ADI, so it shows only what was actually
// stored, independent of the grid's own dataset and its pending edits.
QStringList TstDataGrid::storedNames()
{
    auto ds = m_db.grup();
    ds->setSelectSql(QStringLiteral("SELECT * FROM GRUP ORDER BY GRUP_ADI"));
    // On an open failure it returns a marker entry instead of an empty list, so a comparison with
    // an expected empty list fails visibly.
    if (!ds->open())
        return {QStringLiteral("<open failed>")};
    QStringList out;
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->value(r, ds->fieldIndex(QStringLiteral("GRUP_ADI"))).toString();
    return out;
}

void TstDataGrid::emptyGridAndPrompt()
{
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    GridWindow w(grup.get());
    QCOMPARE(w.grid->newRowLine()->placeholderText(), kPrompt);
    QCOMPARE(w.grid->view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gruplar"));
    QVERIFY(w.grid->view()->showsEmptyText());
    QCOMPARE(w.grid->view()->emptyText(), QStringLiteral("<Bilgi bulunmadı>"));
    // grab renders the view once, so the empty-text painting path runs while the table has no
    // rows.
    w.grid->view()->grab();

    m_db.addGrup(QStringLiteral("Aile"));
    // The row is added through m_db, behind the dataset's back, so reopen is needed before the
    // grid sees it and drops the empty text.
    QVERIFY(grup->reopen().ok());
    QVERIFY(!w.grid->view()->showsEmptyText());
}

void TstDataGrid::typingIntoNewRowLine()
{
    m_db.addGrup(QStringLiteral("Müşteri"));
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    GridWindow w(grup.get());

    // Typing into the new-row line starts an insert and moves the typed character into the new
    // row's cell editor, leaving the line itself empty.
    typeText(w.grid->newRowLine(), QStringLiteral("Ö"));
    QCOMPARE(grup->state(), Dataset::State::Insert);
    QLineEdit *editor = w.editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Ö"));
    QVERIFY(w.grid->newRowLine()->text().isEmpty());
    // The new row stands first, right under the new-row line, until it is stored.
    QCOMPARE(w.grid->view()->currentIndex().row(), 0);
    // Row 0 shows an empty name because the editor's text has not been handed to the dataset yet;
    // "Müşteri" follows it.
    QCOMPARE(w.shownNames(), (QStringList{"", "Müşteri"}));
    typeText(editor, QStringLiteral("zel"));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE polls until the state changes or a timeout, so the store may finish after
    // keyClick returns.
    QTRY_COMPARE(grup->state(), Dataset::State::Browse); // Enter after the last cell stores the row
    QCOMPARE(storedNames(), (QStringList{"Müşteri", "Özel"}));
    // Sorted by name once stored.
    QCOMPARE(w.shownNames(), (QStringList{"Müşteri", "Özel"}));
    // The current index follows the stored row to its sorted place: row 1, after "Müşteri".
    QCOMPARE(w.grid->view()->currentIndex().row(), 1);
    QCOMPARE(grup->field(QStringLiteral("GRUP_ADI")).toString(), QStringLiteral("Özel"));
}

void TstDataGrid::clickingNewRowLineOpensEmptyEditor()
{
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    GridWindow w(grup.get());
    QTest::mouseClick(w.grid->newRowLine(), Qt::LeftButton);
    QCOMPARE(grup->state(), Dataset::State::Insert);
    QVERIFY(w.editor());
    QCOMPARE(w.editor()->text(), QString());
    // While a new row is being inserted, the grid has a row to show, so the empty text is off even
    // though the table holds nothing.
    QVERIFY(!w.grid->view()->showsEmptyText());
    // Vazgeç drops the row; the grid is empty again.
    QTest::mouseClick(w.navigator->button(GridNavigator::Button::Cancel), Qt::LeftButton);
    QCOMPARE(grup->state(), Dataset::State::Browse);
    QVERIFY(w.grid->view()->showsEmptyText());
    QVERIFY(storedNames().isEmpty());
}

void TstDataGrid::leavingEditedRowStores()
{
    m_db.addGrup(QStringLiteral("Aile"));
    m_db.addGrup(QStringLiteral("İş"));
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    GridWindow w(grup.get());
    QCOMPARE(w.shownNames(), (QStringList{"Aile", "İş"}));

    QAbstractItemView *view = w.grid->view();
    // Row 0 is "Aile", because the grid sorts by name.
    const QModelIndex first = view->model()->index(0, 0);
    view->setCurrentIndex(first);
    view->edit(first);
    QVERIFY(w.editor());
    w.editor()->selectAll();
    typeText(w.editor(), QStringLiteral("Akraba"));
    // Clicking another row hands the text over, then leaving the row stores it.
    view->setCurrentIndex(view->model()->index(1, 0));
    QCOMPARE(grup->state(), Dataset::State::Browse);
    QCOMPARE(storedNames(), (QStringList{"Akraba", "İş"}));
    // After leaving row 0 the dataset stands on row 1, so the current field reads "İş", not the
    // edited name.
    QCOMPARE(grup->field(QStringLiteral("GRUP_ADI")).toString(), QStringLiteral("İş"));
}

void TstDataGrid::refusedCellValueKeepsText()
{
    m_db.addGrup(QStringLiteral("Aile"));
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    MessageLog log;
    GridWindow w(grup.get());
    QAbstractItemView *view = w.grid->view();
    const QModelIndex first = view->model()->index(0, 0);
    view->setCurrentIndex(first);
    view->edit(first);
    // A 61-character name, which this test expects the store to refuse with a message that names
    // the GRUP_ADI field.
    const QString tooLong(61, QLatin1Char('x'));
    w.editor()->setText(tooLong);
    // QLineEdit::setText clears the modified flag, so it is set again here to make the editor look
    // as it would after typing.
    w.editor()->setModified(true);
    QTest::keyClick(w.editor(), Qt::Key_Return);
    // MessageLog collects the messages that would be shown to the user, so the refusal can be
    // counted and its text checked without a dialog blocking the test.
    QTRY_COMPARE(log.shown.size(), 1);
    QVERIFY(log.shown.first().text.contains(QStringLiteral("GRUP_ADI")));
    // The editor comes back with what was typed; the row keeps its stored name.
    QTRY_VERIFY(w.editor());
    QCOMPARE(w.editor()->text(), tooLong);
    QCOMPARE(grup->field(QStringLiteral("GRUP_ADI")).toString(), QStringLiteral("Aile"));
    QCOMPARE(storedNames(), QStringList{"Aile"});
}

void TstDataGrid::lockedRowStaysInEditing()
{
    m_db.addGrup(QStringLiteral("Aile"));
    m_db.addGrup(QStringLiteral("Dost"));
    // Another program changes "Aile" and has not committed yet.
    db::Connection other;
    QVERIFY(other.open(m_db.connection.params()).ok());
    db::Transaction otherTransaction(&other);
    // The update writes the same value, so nothing changes; it only takes this row's lock in the
    // other connection until otherTransaction ends. execute reports one affected row.
    db::Statement hold(&otherTransaction, QStringLiteral("UPDATE GRUP SET GRUP_ADI = 'Aile' WHERE GRUP_ADI = 'Aile'"));
    QCOMPARE(hold.execute().value(), 1);

    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    MessageLog log;
    GridWindow w(grup.get());
    QAbstractItemView *view = w.grid->view();
    view->setCurrentIndex(view->model()->index(0, 0));
    view->edit(view->currentIndex());
    w.editor()->selectAll();
    typeText(w.editor(), QStringLiteral("Akraba"));
    view->setCurrentIndex(view->model()->index(1, 0)); // leaving the row tries to store it

    // On failure, every collected message is printed, joined by " || ".
    QVERIFY2(log.shown.size() == 1, qPrintable(log.texts().join(QStringLiteral(" || "))));
    QVERIFY2(log.shown.first().text.contains(QStringLiteral("deadlock")), qPrintable(log.shown.first().text));
    // The failed store leaves the dataset in Edit with the typed "Akraba" still in its field,
    // while the table keeps "Aile".
    QCOMPARE(grup->state(), Dataset::State::Edit);
    QCOMPARE(grup->field(QStringLiteral("GRUP_ADI")).toString(), QStringLiteral("Akraba"));
    QTRY_COMPARE(view->currentIndex().row(), 0); // the grid goes back to the row being edited
    QCOMPARE(storedNames(), (QStringList{"Aile", "Dost"}));

    // Once the other program lets go, Kaydet stores what was typed.
    QVERIFY(otherTransaction.rollback().ok());
    // After the rollback releases the lock, Kaydet stores the pending edit.
    QTest::mouseClick(w.navigator->button(GridNavigator::Button::Post), Qt::LeftButton);
    QCOMPARE(grup->state(), Dataset::State::Browse);
    QCOMPARE(storedNames(), (QStringList{"Akraba", "Dost"}));
}

void TstDataGrid::navigatorButtons()
{
    m_db.addGrup(QStringLiteral("Aile"));
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    GridWindow w(grup.get());
    QStringList tips;
    // This relies on findChildren listing the buttons in the order they were added to the
    // navigator.
    for (QToolButton *b : w.navigator->findChildren<QToolButton *>())
        tips << b->toolTip();
    QCOMPARE(tips, (QStringList{"Yeni", "Sil", "Kaydet", "Vazgeç"}));
    // button() returns null for a button that was never added; First was not added in GridWindow.
    QVERIFY(!w.navigator->button(GridNavigator::Button::First));

    auto enabled = [&] {
        QStringList out;
        for (QToolButton *b : w.navigator->findChildren<QToolButton *>())
            if (b->isEnabled())
                out << b->toolTip();
        return out;
    };
    // In Browse with one row, only Yeni and Sil are enabled. Kaydet and Vazgeç become enabled once
    // an insert is pending.
    QCOMPARE(enabled(), (QStringList{"Yeni", "Sil"}));

    // Yeni opens the first cell of a new row; Kaydet stores what the open editor holds.
    QTest::mouseClick(w.navigator->button(GridNavigator::Button::Insert), Qt::LeftButton);
    QCOMPARE(grup->state(), Dataset::State::Insert);
    QCOMPARE(enabled(), (QStringList{"Yeni", "Sil", "Kaydet", "Vazgeç"}));
    QVERIFY(w.editor());
    typeText(w.editor(), QStringLiteral("Çalışma"));
    QTest::mouseClick(w.navigator->button(GridNavigator::Button::Post), Qt::LeftButton);
    QCOMPARE(grup->state(), Dataset::State::Browse);
    QCOMPARE(storedNames(), (QStringList{"Aile", "Çalışma"}));
}

void TstDataGrid::navigatorDeletesAtOnce()
{
    m_db.addGrup(QStringLiteral("Aile"));
    m_db.addGrup(QStringLiteral("Dost"));
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    MessageLog log;
    GridWindow w(grup.get());
    // Making row 1 current moves the dataset to "Dost", which the next line checks.
    w.grid->view()->setCurrentIndex(w.grid->view()->model()->index(1, 0));
    QCOMPARE(grup->field(QStringLiteral("GRUP_ADI")).toString(), QStringLiteral("Dost"));
    QTest::mouseClick(w.navigator->button(GridNavigator::Button::Delete), Qt::LeftButton);
    QVERIFY(log.shown.isEmpty()); // no question
    QCOMPARE(storedNames(), QStringList{"Aile"});
    QCOMPARE(w.shownNames(), QStringList{"Aile"});

    QTest::mouseClick(w.navigator->button(GridNavigator::Button::Delete), Qt::LeftButton);
    QVERIFY(storedNames().isEmpty());
    QVERIFY(w.grid->view()->showsEmptyText());
    // With the table empty there is nothing to delete, so Sil turns disabled.
    QVERIFY(!w.navigator->button(GridNavigator::Button::Delete)->isEnabled());
}

// Creates the application object and runs the private slots in order, calling init before each
// test function.
QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
