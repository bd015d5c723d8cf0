// "Grup Tanımları" on the data module's GrupTB against a real database: names typed into the
// new-row line stored on closing, blank pending rows dropped silently, deletion without a
// question that leaves the cards' group text alone, duplicate names, and the commit at once seen
// by a second connection.

#include "AppFixture.h"

#include "app/cards/TGrupForm.h"
#include "app/data/TDM.h"
#include "core/settings/IniFile.h"
#include "db/Statement.h"
#include "ui/DataGrid.h"
#include "ui/DataGridView.h"
#include "ui/GridNavigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace lorvan;
using lorvan::app::TDM;
using lorvan::app::TGrupForm;
using lorvan::ui::GridNavigator;

namespace {

// Tests TGrupForm against a new database created for every test by init. typeText delivers text as
// a single key event, so the form reacts as if the text were typed, and cellEditor returns the
// line edit open on the grid's current cell. storedNames reads the GRUP table through a separate
// connection, so it shows only rows that were actually committed. m_fx->shown records message
// boxes, and each test checks that the form raised none.
void typeText(QWidget *w, const QString &text)
{
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// Returns null when no editor is open on the current cell, which tests check with QVERIFY before
// typing.
QLineEdit *cellEditor(TGrupForm &form)
{
    auto *view = form.grid()->view();
    return qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
}

} // namespace

class TstGrupForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedNameStoredOnClose();
    void closingWithPendingRow_data();
    void closingWithPendingRow();
    void deletingKeepsCardsName();
    void sameNameTwice();

private:
    // What another program sees: a connection of its own.
    QStringList storedNames();
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
};

void TstGrupForm::init()
{
    // A new database for every test, so groups added in one test never reach the next.
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
}

void TstGrupForm::cleanup()
{
    // The data module's connection is closed before the fixture that owns the database folder is
    // dropped.
    m_dm.reset();
    m_fx.reset();
}

QStringList TstGrupForm::storedNames()
{
    db::Connection other;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    // On failure it returns a marker string instead of an empty list, so the QCOMPARE fails and
    // shows the reason. Rows come in GRUP_ID order, not name order.
    if (!other.open(p))
        return {QStringLiteral("<no connection>")};
    db::Transaction t(&other);
    db::Statement st(&t, QStringLiteral("SELECT GRUP_ADI FROM GRUP ORDER BY GRUP_ID"));
    QStringList out;
    if (!st.open())
        return {QStringLiteral("<no select>")};
    while (st.next())
        out << st.value(0).toString();
    return out;
}

void TstGrupForm::typedNameStoredOnClose()
{
    // Whatever query GrupTB had before, the window shows every group.
    m_dm->GrupTB.setSelectSql(QStringLiteral("SELECT * FROM GRUP WHERE 1 = 0"));
    TGrupForm form;
    form.show();
    QVERIFY2(m_dm->GrupTB.isOpen(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));
    QCOMPARE(m_dm->GrupTB.selectSql(), QStringLiteral("SELECT * FROM GRUP"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Grup Tanımları"));
    QVERIFY(form.grid()->view()->showsEmptyText());
    QCOMPARE(form.grid()->newRowLine()->placeholderText(),
             QStringLiteral("Yeni bir satır eklemek için buraya tıklayın"));
    QStringList tips;
    for (QToolButton *b : form.navigator()->findChildren<QToolButton *>())
        tips << b->toolTip();
    // The navigator's tool tips must appear in exactly this order.
    QCOMPARE(tips, (QStringList{"Yeni", "Sil", "Kaydet", "Vazgeç"}));

    QTest::mouseClick(form.grid()->newRowLine(), Qt::LeftButton);
    QVERIFY(cellEditor(form));
    typeText(cellEditor(form), QStringLiteral("Müşteriler"));
    // Still in the cell editor when "Kapat" is pressed.
    QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(!m_dm->GrupTB.isOpen());
    QCOMPARE(storedNames(), QStringList{"Müşteriler"});
    QVERIFY(m_fx->shown.isEmpty());

    settings::IniFile ini;
    // The form stores its settings in Formlar.ini under a section named after its window title.
    QVERIFY(ini.load(settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini"))).ok());
    QVERIFY(ini.containsSection(QStringLiteral("Grup Tanımları")));
}

void TstGrupForm::closingWithPendingRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    // Empty text, spaces, and a tab plus a control character all leave the pending row blank, so
    // it is dropped and only Aile remains. Surrounding spaces on a real name are stored unchanged.
    QTest::newRow("nothing typed") << QString() << QStringList{"Aile"};
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringList{"Aile"};
    QTest::newRow("tab and control character") << QStringLiteral("\t\x01 ") << QStringList{"Aile"};
    QTest::newRow("name with blanks around") << QStringLiteral("  İş  ") << QStringList{"Aile", "  İş  "};
}

void TstGrupForm::closingWithPendingRow()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);

    TGrupForm form;
    form.show();
    QVERIFY(m_dm->GrupTB.append().ok());
    QVERIFY(m_dm->GrupTB.setField(QStringLiteral("GRUP_ADI"), QStringLiteral("Aile")).ok());
    QVERIFY(m_dm->GrupTB.post().ok());

    QTest::mouseClick(form.navigator()->button(GridNavigator::Button::Insert), Qt::LeftButton);
    QCOMPARE(m_dm->GrupTB.state(), db::Dataset::State::Insert);
    if (!typed.isEmpty()) {
        cellEditor(form)->setText(typed);
        // setModified makes the line edit count as edited, as it would after typing.
        cellEditor(form)->setModified(true);
    }
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(storedNames(), stored);
}

void TstGrupForm::deletingKeepsCardsName()
{
    {
        db::Dataset &kart = m_dm->KartTB;
        kart.setSelectSql(QStringLiteral("SELECT * FROM KART"));
        QVERIFY(kart.open().ok());
        QVERIFY(kart.append().ok());
        QVERIFY(kart.setField(QStringLiteral("ADI"), QStringLiteral("Ayşe")).ok());
        // The card refers to the group by its name text, which is what this test checks
        // afterwards.
        QVERIFY(kart.setField(QStringLiteral("GRUP"), QStringLiteral("Komşu")).ok());
        QVERIFY(kart.post().ok());
        kart.close();
    }
    TGrupForm form;
    form.show();
    for (const char *name : {"Komşu", "Dost"}) {
        QVERIFY(m_dm->GrupTB.append().ok());
        QVERIFY(m_dm->GrupTB.setField(QStringLiteral("GRUP_ADI"), QString::fromUtf8(name)).ok());
        QVERIFY(m_dm->GrupTB.post().ok());
    }
    // Sorted by name: "Dost" first.
    auto *view = form.grid()->view();
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("Dost"));
    // Row 1 is Komşu because the grid sorts by name. Selecting the row moves GrupTB onto that
    // record.
    view->setCurrentIndex(view->model()->index(1, 0));
    QCOMPARE(m_dm->GrupTB.field(QStringLiteral("GRUP_ADI")).toString(), QStringLiteral("Komşu"));
    // The group is deleted without any question, and the deletion is committed at once.
    QTest::mouseClick(form.navigator()->button(GridNavigator::Button::Delete), Qt::LeftButton);
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(storedNames(), QStringList{"Dost"});
    form.close();

    db::Connection other;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    QVERIFY(other.open(p).ok());
    db::Transaction t(&other);
    db::Statement st(&t, QStringLiteral("SELECT GRUP FROM KART"));
    // Read through a connection of its own: the card still holds the deleted group's name.
    QCOMPARE(st.scalar().value().toString(), QStringLiteral("Komşu"));
}

void TstGrupForm::sameNameTwice()
{
    TGrupForm form;
    form.show();
    for (int i = 0; i < 2; ++i) {
        // Typing "A" into the new-row line opens a cell editor that already contains it, and "ile"
        // completes the name. Return posts the row, and QTRY waits for GrupTB to return to Browse.
        typeText(form.grid()->newRowLine(), QStringLiteral("A"));
        QVERIFY(cellEditor(form));
        typeText(cellEditor(form), QStringLiteral("ile"));
        QTest::keyClick(cellEditor(form), Qt::Key_Return);
        QTRY_COMPARE(m_dm->GrupTB.state(), db::Dataset::State::Browse);
    }
    // Both rows are stored, so the same name twice is accepted.
    QCOMPARE(storedNames(), (QStringList{"Aile", "Aile"}));
    form.close();
}

QTEST_MAIN(TstGrupForm)
#include "tst_grupform.moc"
