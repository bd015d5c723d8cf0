// The read-only grid on its own: how its sort compares values, that a changed value is sorted
// with its new text (the sort cache is dropped), and the footer's Turkish thousands separator.

#include "ui/CustomFilterDialog.h"
#include "ui/GridFilterPopup.h"
#include "ui/GridSortProxy.h"
#include "ui/ReadOnlyGrid.h"

#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using lorvan::ui::GridSortProxy;
using lorvan::ui::ReadOnlyGrid;

// Each private slot is a QtTest function run by QTEST_MAIN; compareValues runs once for each row
// that compareValues_data adds.
class TestReadOnlyGrid : public QObject {
    Q_OBJECT

private slots:
    void compareValues_data();
    void compareValues();
    void changedValueIsSortedAgain();
    void footerCountsWithThousandsSeparators();
    void shownTextsOfYesNoPicturesAndMemos();
    void filterDropDownOfManyValues();
};

void TestReadOnlyGrid::compareValues_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<int>("sign");
    // Each row pairs two values with the sign compareValues must give. Each Turkish letter sorts
    // right after its Latin partner (C, Ç, D and I, İ), and dotless ı comes before i.
    QTest::newRow("C before Ç") << QVariant(u"Cem"_qs) << QVariant(u"Çağla"_qs) << -1;
    QTest::newRow("Ç before D") << QVariant(u"Çağla"_qs) << QVariant(u"Demir"_qs) << -1;
    QTest::newRow("I before İ") << QVariant(u"Irmak"_qs) << QVariant(u"İsmail"_qs) << -1;
    QTest::newRow("ı before i") << QVariant(u"ılık"_qs) << QVariant(u"ikna"_qs) << -1;
    QTest::newRow("S before Ş") << QVariant(u"Sema"_qs) << QVariant(u"Şule"_qs) << -1;
    QTest::newRow("Ü after U, case aside") << QVariant(u"ünal"_qs) << QVariant(u"Uz"_qs) << 1;
    // A null value sorts before any text or date, and an empty string counts the same as null, so
    // that pair gives 0 both ways.
    QTest::newRow("empty before text") << QVariant() << QVariant(u"A"_qs) << -1;
    QTest::newRow("empty text like null") << QVariant(u""_qs) << QVariant() << 0;
    // Numbers are compared by value: as text "10" would come before "2", but the expected sign is
    // -1.
    QTest::newRow("numbers by value") << QVariant(2) << QVariant(10) << -1;
    QTest::newRow("dates by value") << QVariant(QDateTime(QDate(1999, 2, 28), QTime(0, 0)))
                                    << QVariant(QDateTime(QDate(1970, 3, 14), QTime(0, 0))) << 1;
    QTest::newRow("empty before a date") << QVariant() << QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))) << -1;
}

void TestReadOnlyGrid::compareValues()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(int, sign);
    // compareValues may return any magnitude, so (got > 0) - (got < 0) folds it to -1, 0 or 1; for
    // example got = -7 gives 0 - 1 = -1.
    const int got = GridSortProxy::compareValues(a, b);
    QCOMPARE((got > 0) - (got < 0), sign);
    // Swapping the arguments must flip the sign, which also checks that an equal pair gives 0 in
    // both orders.
    const int back = GridSortProxy::compareValues(b, a);
    QCOMPARE((back > 0) - (back < 0), -sign);
}

void TestReadOnlyGrid::changedValueIsSortedAgain()
{
    QStandardItemModel model(0, 1);
    // Appended in this order, the source rows are 0 Şule, 1 Cem, 2 Çağla.
    for (const QString &name : {u"Şule"_qs, u"Cem"_qs, u"Çağla"_qs})
        model.appendRow(new QStandardItem(name));
    ReadOnlyGrid grid;
    grid.setSourceModel(&model);
    grid.sortBy(0, Qt::AscendingOrder);
    // Reads the view's model, the sorted proxy, anew on each call, so every check sees the order
    // after the last change.
    auto shown = [&] {
        QStringList out;
        for (int r = 0; r < grid.view()->model()->rowCount(); ++r)
            out << grid.view()->model()->index(r, 0).data().toString();
        return out;
    };
    QCOMPARE(shown(), (QStringList{u"Cem"_qs, u"Çağla"_qs, u"Şule"_qs}));
    // Row 0 is Şule; after the rename it must rise to the top, which happens only if the sort
    // stops using the old text of that row.
    model.item(0)->setText(u"Ahmet"_qs);
    QCOMPARE(shown(), (QStringList{u"Ahmet"_qs, u"Cem"_qs, u"Çağla"_qs}));
    // Ceren becomes source row 3 and sorts between Cem and Çağla, since Latin C precedes Ç.
    model.appendRow(new QStandardItem(u"Ceren"_qs));
    QCOMPARE(shown(), (QStringList{u"Ahmet"_qs, u"Cem"_qs, u"Ceren"_qs, u"Çağla"_qs}));
    // Maps each shown row back to its source row: Ahmet 0, Cem 1, Ceren 3, Çağla 2.
    QCOMPARE(grid.sourceRowsInOrder(), (QList<int>{0, 1, 3, 2}));
}

void TestReadOnlyGrid::footerCountsWithThousandsSeparators()
{
    QStandardItemModel model(0, 2);
    ReadOnlyGrid grid;
    grid.setSourceModel(&model);
    grid.setEmptyText(u"<Kart Bulunamadı>"_qs);
    // The footer is the prefix followed by the row count; with no rows yet it ends in 0 and the
    // empty text is shown.
    grid.setFooter(1, u"Kart Sayısı "_qs);
    QCOMPARE(grid.footerText(), u"Kart Sayısı 0"_qs);
    QVERIFY(grid.showsEmptyText());
    for (int i = 0; i < 1234; ++i)
        model.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(u"x"_qs)});
    // The 1234 rows are counted with a dot between thousands, the Turkish grouping.
    QCOMPARE(grid.footerText(), u"Kart Sayısı 1.234"_qs);
    QVERIFY(!grid.showsEmptyText());
    QCOMPARE(grid.currentSourceRow(), 0);
}

void TestReadOnlyGrid::shownTextsOfYesNoPicturesAndMemos()
{
    QStandardItemModel model(0, 3);
    // Puts each value into DisplayRole of a new item, one per column, so booleans, byte arrays and
    // nulls reach the grid unconverted.
    auto row = [&](const QVariant &flag, const QVariant &picture, const QVariant &memo) {
        QList<QStandardItem *> items;
        for (const QVariant &v : {flag, picture, memo}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            items << item;
        }
        model.appendRow(items);
    };
    // Row 0 holds true, a non-empty byte array and a memo; row 1 false, an empty byte array and a
    // null string; row 2 only nulls.
    row(true, QByteArray("\x89PNG"), u"uzun bir not"_qs);
    row(false, QByteArray(), QString());
    row(QVariant(), QVariant(), QVariant());
    ReadOnlyGrid grid;
    grid.setSourceModel(&model);
    // The placeholder replaces the text of a non-empty value in its column; empty values stay
    // blank.
    grid.proxy()->setPlaceholder(1, u"(RESİM)"_qs);
    grid.proxy()->setPlaceholder(2, u"(MEMO)"_qs);
    const QAbstractItemModel *shown = grid.view()->model();
    auto text = [&](int r, int c) { return shown->index(r, c).data().toString(); };
    QCOMPARE(text(0, 0), u"Doğru"_qs);
    QCOMPARE(text(1, 0), u"Yanlış"_qs);
    // A null in the yes/no column shows nothing rather than Yanlış.
    QCOMPARE(text(2, 0), QString());
    QCOMPARE(text(0, 1), u"(RESİM)"_qs);
    QCOMPARE(text(1, 1), QString()); // no picture, no placeholder
    QCOMPARE(text(0, 2), u"(MEMO)"_qs);
    QCOMPARE(text(2, 2), QString());
    // The filter drop-down offers and filters by the shown texts.
    QCOMPARE(grid.proxy()->distinctValues(0), (QStringList{u"Doğru"_qs, u"Yanlış"_qs}));
    // Blank cells add no entry, so the memo column offers only the placeholder.
    QCOMPARE(grid.proxy()->distinctValues(2), QStringList{u"(MEMO)"_qs});
    grid.setColumnFilter(1, lorvan::text::ColumnFilter::nonBlanks());
    QCOMPARE(shown->rowCount(), 1);
    // The description numbers columns from 1, so column index 1 appears as 2.
    QCOMPARE(grid.filterText(), u"2 boş değildir"_qs);
}

void TestReadOnlyGrid::filterDropDownOfManyValues()
{
    // 100 000 different towns (and a blank): the drop-down lists the first ones in Turkish order and
    // ends in "…", which leads to the custom condition.
    using lorvan::ui::CustomFilterDialog;
    using lorvan::ui::GridFilterPopup;
    constexpr int Count = 100000;
    QStandardItemModel model(Count + 1, 1);
    for (int i = 0; i < Count; ++i) {
        // Written out of order, with the Turkish first letters that sort apart from their Latin ones.
        const int n = int((qint64(i) * 7919) % Count);
        static const QStringList initials{u"Ç"_qs, u"C"_qs, u"İ"_qs, u"I"_qs, u"Ş"_qs, u"S"_qs};
        // n picks its first letter by n % 6 and is padded to six digits: n = 46 gives initials[4]
        // and "Şehir 000046".
        model.setItem(
            i, 0, new QStandardItem(initials.at(n % initials.size()) + u"ehir %1"_qs.arg(n, 6, 10, QLatin1Char('0'))));
    }
    // The blank last row is not among the distinct values, which number exactly Count.
    model.setItem(Count, 0, new QStandardItem(QString()));
    ReadOnlyGrid grid;
    grid.setSourceModel(&model);

    GridFilterPopup *popup = grid.openFilterPopup(0);
    QVERIFY(popup);
    QListWidget *list = popup->list();
    QStringList entries;
    for (int r = 0; r < list->count(); ++r)
        entries << list->item(r)->text();
    const QStringList fixed{u"(Tümü)"_qs, u"(Özel...)"_qs, u"(Boş Olanlar)"_qs, u"(Boş Olmayanlar)"_qs};
    QCOMPARE(entries.mid(0, 4), fixed);
    // Four fixed entries, the first MaxValues values, then "…".
    QCOMPARE(entries.size(), 4 + GridFilterPopup::MaxValues + 1);
    QCOMPARE(entries.last(), u"…"_qs);
    const QStringList all = grid.proxy()->distinctValues(0);
    QCOMPARE(all.size(), Count);
    QCOMPARE(entries.mid(4, GridFilterPopup::MaxValues), all.mid(0, GridFilterPopup::MaxValues));
    QVERIFY(entries.at(4).startsWith(u"C"_qs));

    // "…" asks for a condition; the one given filters the grid.
    bool asked = false;
    CustomFilterDialog::setResponder([&asked](CustomFilterDialog &dialog) {
        asked = true;
        dialog.firstValue()->setText(u"Şehir 000046"_qs);
        return true;
    });
    popup->choose(list->count() - 1);
    CustomFilterDialog::clearResponder();
    QVERIFY(asked);
    // Only one row matches, since each number appears once.
    QCOMPARE(grid.view()->model()->rowCount(), 1);
    QCOMPARE(grid.view()->model()->index(0, 0).data().toString(), u"Şehir 000046"_qs);

    // A column with few values lists them all and no "…".
    QStandardItemModel few(0, 1);
    for (const QString &town : {u"Muğla"_qs, u"Aydın"_qs})
        few.appendRow(new QStandardItem(town));
    ReadOnlyGrid small;
    small.setSourceModel(&few);
    GridFilterPopup *smallPopup = small.openFilterPopup(0);
    // Four fixed entries and both towns; Aydın sorts first, so Muğla is last.
    QCOMPARE(smallPopup->list()->count(), 6);
    QCOMPARE(smallPopup->list()->item(5)->text(), u"Muğla"_qs);
    smallPopup->close();
}

QTEST_MAIN(TestReadOnlyGrid)
#include "tst_readonlygrid.moc"
