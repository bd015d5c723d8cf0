// "Etiket" driven through its own widgets against a real database: every card unticked on opening,
// ticking stored when the row is left or the selection window is opened, the filter turned into a
// database condition that selects exactly the listed cards, "Hepsini Seç" / "Hiçbirini Seçme" over
// them, the Turkish order, and the layout kept under "ETIKET" without the filter.

#include "AppFixture.h"
#include "LabelFixture.h"

#include "app/data/TDM.h"
#include "app/labels/LabelOutput.h"
#include "app/labels/TEtiketForm.h"
#include "app/labels/TSablonSecForm.h"
#include "core/labels/ScreenDensity.h"
#include "core/report/PdfExport.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "headless/labels/CardFilter.h"
#include "support/PopplerPdf.h"
#include "ui/ReadOnlyGrid.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;

class TestEtiketForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void filterCondition_data();
    void filterCondition();
    void openingUnticksAndListsInTurkishOrder();
    void tickIsStoredBeforeTheSelectionWindow_data();
    void tickIsStoredBeforeTheSelectionWindow();
    void tickIsCommittedAtOnce();
    void enterInAFilterBoxOnlyFilters();
    void selectAllOverTheFilteredCards();
    void layoutKeptWithoutTheFilter();
    void printingThroughTheWindows();

private:
    // Maps each card's name to its stored SEC value, with "-" for NULL so a NULL can be told apart
    // from an empty string. A failed query gives an empty map, so every lookup returns an empty
    // string and the comparisons fail.
    QMap<QString, QString> flags();
    QStringList listed(TEtiketForm &form);
    QString flagSeenByAnotherProgram(const QString &name);

    // Both fixture and connection live for the whole test case. Only the KART rows are rebuilt
    // before each test.
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
};

void TestEtiketForm::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    QVERIFY(m_fx->folder.copyShippedFiles(QStringLiteral("Raporlar")));
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    t.id = 1;
    t.name = QStringLiteral("Varsayılan");
    // Stores the default layout as template 1 with the nameAndSayin fields, so the printing test
    // has a template to choose.
    QVERIFY(test::insertTemplate(&m_dm->VMTS, t, test::nameAndSayin()));
}

void TestEtiketForm::init()
{
    m_fx->shown.clear();
    // Every test starts from the same six cards. Three İzmir cards are flagged E, two Muğla cards
    // are flagged H, and O'Neil has an empty flag and a city that contains a quote.
    db::Statement wipe(&m_dm->VMTS, QStringLiteral("DELETE FROM KART"));
    QVERIFY(wipe.execute().ok());
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 1,
                                   {QStringLiteral("Zeki"), QStringLiteral("Çetin"), QStringLiteral("Cem")},
                                   QStringLiteral("E"), QStringLiteral("İzmir")));
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 10, {QStringLiteral("Ömer"), QStringLiteral("Orhan")},
                                   QStringLiteral("H"), QStringLiteral("Muğla")));
    QVERIFY(test::insertLabelCards(&m_dm->VMTS, 20, {QStringLiteral("O'Neil")}, QString(),
                                   QStringLiteral("Kilis'in köyü")));
}

void TestEtiketForm::cleanup()
{
    // Resets the three static hooks so lambdas capturing a finished test's locals are never called
    // again.
    TEtiketForm::setSelectionOpener({});
    TEtiketForm::setWizardOpener({});
    LabelOutput::setPreviewShower({});
}

void TestEtiketForm::cleanupTestCase()
{
    // All of TDM's datasets are closed before it is destroyed and before the fixture removes the
    // database folder.
    m_dm->closeAll();
    m_dm.reset();
    m_fx.reset();
}

QMap<QString, QString> TestEtiketForm::flags()
{
    QMap<QString, QString> result;
    db::Statement select(&m_dm->VMTS, QStringLiteral("SELECT ADI_SOYADI, SEC FROM KART"));
    if (!select.open())
        return result;
    while (select.next())
        result.insert(select.value(0).toString(),
                      select.value(1).isNull() ? QStringLiteral("-") : select.value(1).toString());
    return result;
}

QStringList TestEtiketForm::listed(TEtiketForm &form)
{
    QStringList names;
    // Reads column 1 of the view's model, so the names come in display order after filtering and
    // sorting.
    QAbstractItemModel *model = form.grid()->view()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 1).data().toString();
    return names;
}

void TestEtiketForm::filterCondition_data()
{
    QTest::addColumn<QStringList>("columnsAndTexts");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("accepted");
    // With no filter set, the condition is empty.
    QTest::newRow("none") << QStringList{} << QString() << true;
    QTest::newRow("one column") << QStringList{QStringLiteral("IS_IL"), QStringLiteral("İz")}
                                << QStringLiteral("(IS_IL CONTAINING 'İz')") << true;
    // Conditions on two columns are joined with AND in the order they were set, and a quote inside
    // a value is doubled.
    QTest::newRow("two columns, a quote doubled")
        << QStringList{QStringLiteral("IS_IL"), QStringLiteral("a"), QStringLiteral("ADI_SOYADI"),
                       QStringLiteral("O'N")}
        << QStringLiteral("(IS_IL CONTAINING 'a' AND ADI_SOYADI CONTAINING 'O''N')") << true;
    // A column outside the filterable list, the SEC flag itself, or a name carrying SQL is
    // rejected. A rejected set leaves the condition empty.
    QTest::newRow("a column off the list")
        << QStringList{QStringLiteral("KART_ID"), QStringLiteral("1")} << QString() << false;
    QTest::newRow("the flag itself") << QStringList{QStringLiteral("SEC"), QStringLiteral("E")} << QString() << false;
    QTest::newRow("a name made to break out")
        << QStringList{QStringLiteral("IS_IL) OR (1=1"), QStringLiteral("x")} << QString() << false;
}

void TestEtiketForm::filterCondition()
{
    QFETCH(QStringList, columnsAndTexts);
    QFETCH(QString, condition);
    QFETCH(bool, accepted);
    CardFilter filter;
    bool all = true;
    // Walks the list in column and text pairs. An odd trailing element is ignored. set is called
    // first in each step, so every pair is applied even after an earlier one fails.
    for (int i = 0; i + 1 < columnsAndTexts.size(); i += 2)
        all = filter.set(columnsAndTexts.at(i), columnsAndTexts.at(i + 1)) && all;
    QCOMPARE(all, accepted);
    QCOMPARE(filter.sqlCondition(), condition);
}

void TestEtiketForm::openingUnticksAndListsInTurkishOrder()
{
    TEtiketForm form(m_dm.get());
    form.show();
    // Opening the form sets every stored flag to H, including O'Neil's empty one and the three
    // that were E.
    const auto stored = flags();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        QCOMPARE(it.value(), QStringLiteral("H"));
    // Turkish order puts C before Ç and O before Ö. O'Neil sorts before Orhan, so the list runs
    // Cem, Çetin, O'Neil, Orhan, Ömer, Zeki.
    QCOMPARE(listed(form), (QStringList{QStringLiteral("Cem"), QStringLiteral("Çetin"), QStringLiteral("O'Neil"),
                                        QStringLiteral("Orhan"), QStringLiteral("Ömer"), QStringLiteral("Zeki")}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Etiket"));
    QCOMPARE(form.grid()->view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Seç"));
    QVERIFY(form.grid()->view()->isColumnHidden(3)); // "Mesleği" starts hidden
    // The tick column can never be hidden.
    QVERIFY(!form.grid()->isColumnHideable(0));
    QCOMPARE(form.filterEdit(QStringLiteral("IS_IL"))->placeholderText(), TEtiketForm::filterHint());
    // SEC has no filter box, matching the filter's refusal of that column.
    QVERIFY(!form.filterEdit(QStringLiteral("SEC")));
}

void TestEtiketForm::tickIsStoredBeforeTheSelectionWindow_data()
{
    QTest::addColumn<bool>("moveAway");
    QTest::newRow("selection window opened at once") << false;
    QTest::newRow("another row focused") << true;
}

// Opens a second connection with its own transaction, so only committed data is visible to it. The
// two marker strings it returns on failure never equal E or H.
QString TestEtiketForm::flagSeenByAnotherProgram(const QString &name)
{
    db::Connection other;
    db::ConnectionParams params;
    params.database = m_fx->folder.databasePath();
    if (!other.open(params))
        return QStringLiteral("(açılamadı)");
    db::Transaction tra(&other);
    db::Statement select(&tra, QStringLiteral("SELECT SEC FROM KART WHERE ADI_SOYADI=:AD"));
    select.setParam(QStringLiteral("AD"), name);
    if (!select.open() || !select.next())
        return QStringLiteral("(yok)");
    return select.value(0).toString();
}

void TestEtiketForm::tickIsCommittedAtOnce()
{
    // A tick is in the database for every other program (a label run from the command line) the
    // moment it is made, with the row still current; so is taking it back.
    TEtiketForm form(m_dm.get());
    form.show();
    QAbstractItemModel *model = form.grid()->view()->model();
    const int row = int(listed(form).indexOf(QStringLiteral("Çetin")));
    QVERIFY(row >= 0);
    form.grid()->setCurrentSourceRow(row);
    // Ticks and then unticks the same row while it stays current. Each step must already be
    // committed, must stay visible in the check column, and must update the count of selected
    // cards.
    for (const auto &[state, flag] : {std::pair{Qt::Checked, "E"}, std::pair{Qt::Unchecked, "H"}}) {
        QVERIFY(model->setData(model->index(row, 0), state, Qt::CheckStateRole));
        QCOMPARE(flagSeenByAnotherProgram(QStringLiteral("Çetin")), QString::fromLatin1(flag));
        QCOMPARE(model->index(row, 0).data(Qt::CheckStateRole).toInt(), int(state));
        QCOMPARE(form.summaryText()->text(),
                 state == Qt::Checked ? QStringLiteral("1 kart seçili") : QStringLiteral("0 kart seçili"));
    }
    // After both changes the dataset is back in Browse, so no edit is left pending.
    QCOMPARE(m_dm->EtiketTB.state(), db::Dataset::State::Browse);
}

void TestEtiketForm::tickIsStoredBeforeTheSelectionWindow()
{
    QFETCH(bool, moveAway);
    TEtiketForm form(m_dm.get());
    form.show();
    QAbstractItemModel *model = form.grid()->view()->model();
    // O'Neil's flag is empty in the database until the opening clears it; tick it.
    const int row = int(listed(form).indexOf(QStringLiteral("O'Neil")));
    QVERIFY(row >= 0);
    QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model->index(row, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    bool opened = false;
    QString seen;
    // The hook runs in place of the selection window and reads the stored flag at the moment it
    // opens.
    TEtiketForm::setSelectionOpener([&](TEtiketForm *) {
        opened = true;
        seen = flags().value(QStringLiteral("O'Neil"));
    });
    if (moveAway) {
        // Moves to row 0, or to row 1 if O'Neil happened to be first, so the current row really
        // changes.
        form.grid()->setCurrentSourceRow(model->index(0, 1).data().toString() == QStringLiteral("O'Neil") ? 1 : 0);
        // The dataset's own current row is moved too. Leaving the ticked row there is what must
        // store the flag.
        m_dm->EtiketTB.setCurrentRow(m_dm->EtiketTB.currentRow() == 0 ? 1 : 0);
        QCOMPARE(flags().value(QStringLiteral("O'Neil")), QStringLiteral("E"));
    } else {
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SelectButton")), Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(seen, QStringLiteral("E"));
    }
}

void TestEtiketForm::enterInAFilterBoxOnlyFilters()
{
    TEtiketForm form(m_dm.get());
    form.show();
    // Waits until the form is on screen so the key clicks reach the focused filter box.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int wizards = 0;
    int selections = 0;
    TEtiketForm::setWizardOpener([&](TEtiketForm *) { ++wizards; });
    TEtiketForm::setSelectionOpener([&](TEtiketForm *) { ++selections; });
    QLineEdit *edit = form.filterEdit(QStringLiteral("IS_IL"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Mu"));
    // Return and Enter each only apply the filter. "Mu" leaves the two Muğla cards in Turkish
    // order, and neither the wizard nor the selection window opens.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(edit, key);
        QCOMPARE(listed(form), (QStringList{QStringLiteral("Orhan"), QStringLiteral("Ömer")}));
        QCOMPARE(wizards, 0);
        QCOMPARE(selections, 0);
        QVERIFY(form.isVisible());
        QVERIFY(m_fx->shown.isEmpty());
    }
}

void TestEtiketForm::selectAllOverTheFilteredCards()
{
    TEtiketForm form(m_dm.get());
    form.show();
    // CONTAINING 'zmir' matches İzmir without depending on how the capital dotted İ is matched.
    QVERIFY(form.setColumnFilter(QStringLiteral("IS_IL"), QStringLiteral("zmir")));
    QCOMPARE(listed(form).size(), 3);
    QVERIFY(form.filterPanelText()->text().contains(QStringLiteral("İş İl")));
    // Select all ticks only the three listed cards, so Ömer, who is hidden by the filter, stays H.
    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("SelectAllButton")), Qt::LeftButton);
    QCOMPARE(form.summaryText()->text(), QStringLiteral("3 kart seçili"));
    auto stored = flags();
    QCOMPARE(stored.value(QStringLiteral("Cem")), QStringLiteral("E"));
    QCOMPARE(stored.value(QStringLiteral("Zeki")), QStringLiteral("E"));
    QCOMPARE(stored.value(QStringLiteral("Ömer")), QStringLiteral("H"));

    // A value with a quote filters as typed.
    QVERIFY(form.setColumnFilter(QStringLiteral("IS_IL"), QString()));
    QVERIFY(form.setColumnFilter(QStringLiteral("ADI_SOYADI"), QStringLiteral("O'N")));
    QCOMPARE(listed(form), QStringList{QStringLiteral("O'Neil")});
    // The lowercase name is found from "ZEK" because Firebird's CONTAINING ignores case.
    QVERIFY(form.setColumnFilter(QStringLiteral("ADI_SOYADI"), QStringLiteral("ZEK")));
    QCOMPARE(listed(form), QStringList{QStringLiteral("Zeki")});
    QVERIFY(m_fx->shown.isEmpty());

    // With the filter cleared all six cards return, and each tick must still equal the flag stored
    // after select all.
    form.clearFilter();
    QCOMPARE(listed(form).size(), 6);
    QAbstractItemModel *model = form.grid()->view()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        QCOMPARE(model->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked,
                 stored.value(model->index(r, 1).data().toString()) == QStringLiteral("E"));

    QVERIFY(form.setColumnFilter(QStringLiteral("IS_IL"), QStringLiteral("ğla")));
    // Select none over the Muğla cards leaves Cem's E alone, since Cem is not listed.
    QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("SelectNoneButton")), Qt::LeftButton);
    QCOMPARE(flags().value(QStringLiteral("Cem")), QStringLiteral("E"));
}

void TestEtiketForm::layoutKeptWithoutTheFilter()
{
    {
        TEtiketForm form(m_dm.get());
        form.show();
        form.grid()->setColumnShown(2, false); // "Firma Ünvanı"
        QVERIFY(form.setColumnFilter(QStringLiteral("IS_IL"), QStringLiteral("Muğla")));
        form.close();
    }
    TEtiketForm again(m_dm.get());
    again.show();
    QVERIFY(again.grid()->view()->isColumnHidden(2));
    // The hidden column comes back but the filter does not, so all six cards are listed again.
    QVERIFY(again.filterCondition().isEmpty());
    QCOMPARE(listed(again).size(), 6);
}

void TestEtiketForm::printingThroughTheWindows()
{
    // Fixes 96 dpi so the pixel offsets below convert to millimetres predictably.
    QVERIFY(labels::ScreenDensity::setLogicalDpi(96).ok());
    QTemporaryDir out;
    const QString pdfPath = out.filePath(QStringLiteral("etiket.pdf"));
    // The preview is replaced by writing the pages straight to a PDF that the test can read back.
    LabelOutput::setPreviewShower([&](report::PreparedReport pages, QWidget *) -> Result<void> {
        return report::PdfExport::write(pages, pdfPath);
    });

    TEtiketForm form(m_dm.get());
    form.show();
    QVERIFY(form.setColumnFilter(QStringLiteral("IS_IL"), QStringLiteral("zmir")));
    // Ömer is ticked too, but the filter hides him: he must not print.
    db::Statement tick(&m_dm->VMTS, QStringLiteral("UPDATE KART SET SEC='E' WHERE ADI_SOYADI='Ömer'"));
    // Ömer is ticked behind the form's back and committed, so the filter is the only thing keeping
    // him off the page.
    QVERIFY(tick.execute().ok() && m_dm->VMTS.commitRetaining().ok());
    QAbstractItemModel *model = form.grid()->view()->model();
    const int zeki = int(listed(form).indexOf(QStringLiteral("Zeki")));
    QVERIFY(zeki >= 0);
    QVERIFY(model->setData(model->index(zeki, 0), Qt::Checked, Qt::CheckStateRole));

    bool clicked = false;
    // The zero-delay timer fires only once an event loop is running. The click on SelectButton
    // returns with clicked set only if the selection window runs its own loop, and the handler
    // presses a position and Preview inside that loop.
    QTimer::singleShot(0, this, [&] {
        auto *selection = form.findChild<TSablonSecForm *>();
        if (!selection)
            return;
        // Chooses the third label position before asking for the preview.
        QTest::mouseClick(selection->positionButtons().at(2), Qt::LeftButton);
        QTest::mouseClick(selection->findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        clicked = true;
        selection->close();
    });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SelectButton")), Qt::LeftButton);
    QVERIFY(clicked);
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shownTexts().join(QLatin1Char('|'))));

    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 1);
    // Ömer is hidden by the filter and Cem was unticked on opening, so neither may be printed.
    // Zeki must be printed exactly once.
    QVERIFY(pdf.find(0, QStringLiteral("Ömer")).isEmpty());
    QVERIFY(pdf.find(0, QStringLiteral("Cem")).isEmpty());
    const auto found = pdf.find(0, QStringLiteral("Zeki"));
    QCOMPARE(found.size(), 1);
    // Position 3: the third label of the first row.
    const double x = 7 + 2 * 66 + test::kNameLeftPx / (96.0 / 25.4) + 2 / 3.78;
    const double y = 15 + test::kNameTopPx / (96.0 / 25.4) + 1 / 3.78;
    // Both edges of the found text must lie within 0.6 of the expected position.
    QVERIFY(std::abs(found.first().box.left() - x) < 0.6 && std::abs(found.first().box.top() - y) < 0.6);
}

QTEST_MAIN(TestEtiketForm)
#include "tst_etiketform.moc"
