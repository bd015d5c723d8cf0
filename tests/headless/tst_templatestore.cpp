// The template store on a real database, with datasets set up as the data module sets up SablonTB and
// AlanTB and committed after each post and deletion as it commits them. What the store wrote is read back
// through a second connection, so only committed rows count.

#include "app/LabelFixture.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/data/DatasetStatements.h"
#include "headless/labels/TemplateStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using labels::TemplateItem;

namespace {

// Gives a dataset its insert, modify, delete and refresh statements, all built from the same
// table, key column and column lists. It also names the generator that supplies the key column, so
// that datasets opened with these settings can post and delete rows on their own.
void configure(db::Dataset &ds, const QString &table, const QString &key, const QStringList &insertColumns,
               const QStringList &refreshColumns, const QString &generator)
{
    const auto s = app::DatasetStatements::build(table, key, insertColumns, refreshColumns);
    ds.setInsertSql(s.insert);
    ds.setModifySql(s.modify);
    ds.setDeleteSql(s.remove);
    ds.setRefreshSql(s.refresh);
    ds.setGenerator(generator, key);
}

// Starts from LabelTemplate::defaults(), so test templates differ only in id and name. When tests
// pass 0 as the id, store.add obtains the key itself. The name given here is not what add stores:
// add stores its own name argument instead.
labels::LabelTemplate sheet(int id, const QString &name)
{
    labels::LabelTemplate t = labels::LabelTemplate::defaults();
    t.id = id;
    t.name = name;
    return t;
}

} // namespace

// Two connections open the same database file. The first carries the store's datasets and the
// second only reads, through committedRows. Rows therefore show up on the reading side only after
// the writing side committed them.
class TestTemplateStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addStoresTemplateThenItems();
    void exactSheetAndOffsetReadBack();
    void refusedItemStopsTheStore_data();
    void refusedItemStopsTheStore();
    void nameTaken_data();
    void nameTaken();
    void readByName();
    void removeTakesTheItemsAlong();
    void removeOfTheLastTemplate();

private:
    QStringList committedRows(const QString &sql);

    // Holds the database file for the whole test case; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
    db::Connection m_connection;
    // Both transactions are parented to the test object and live as long as it does. The datasets
    // are rebuilt in init and deleted in cleanup, so every test function starts with closed
    // datasets and no connections left from the previous one.
    db::Transaction *m_transaction = nullptr;
    db::Dataset *m_templates = nullptr;
    db::Dataset *m_items = nullptr;
    db::Connection m_reader;
    db::Transaction *m_readerTransaction = nullptr;
};

void TestTemplateStore::initTestCase()
{
    // Must run before createTestDatabase, because the database is created inside initTestCase.
    test::useBuildFirebird();
    m_path = test::createTestDatabase(m_dir.filePath(QStringLiteral("templates.fdb")));
    // An empty path means the database could not be created. QVERIFY stops the whole test case
    // here, before any connection is opened.
    QVERIFY(!m_path.isEmpty());
    db::ConnectionParams params;
    params.database = m_path;
    QVERIFY(m_connection.open(params).ok());
    QVERIFY(m_reader.open(params).ok());
    m_transaction = new db::Transaction(&m_connection, this);
    m_readerTransaction = new db::Transaction(&m_reader, this);
}

void TestTemplateStore::init()
{
    // Empties the three tables before every test function, so rows inserted by one function are
    // never counted by the next.
    for (const char *table : {"ALANLAR", "SABLON", "SABLON_OLCU"}) {
        db::Statement wipe(m_transaction, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        QVERIFY(wipe.execute().ok());
    }
    // The commit is retaining, so m_transaction stays active for the datasets and statements that
    // follow.
    QVERIFY(m_transaction->commitRetaining().ok());

    // New datasets each time, because cleanup deleted the previous pair together with the signal
    // connections made below.
    m_templates = new db::Dataset(m_transaction, this);
    m_items = new db::Dataset(m_transaction, this);
    configure(*m_templates, QStringLiteral("SABLON"), QStringLiteral("SABLON_ID"), app::columns::sablonInsert(),
              app::columns::sablonInOrder(), QStringLiteral("GEN_SABLON_ID"));
    configure(*m_items, QStringLiteral("ALANLAR"), QStringLiteral("ALANLAR_ID"), app::columns::alanlarInsert(),
              app::columns::alanlarInOrder(), QStringLiteral("GEN_ALANLAR_ID"));
    // The commit rule of the data module: every store and every deletion at once.
    for (db::Dataset *ds : {m_templates, m_items}) {
        // A failed commit is recorded as a test failure from inside the slot. This happens while
        // the store's post or delete call is still running.
        connect(ds, &db::Dataset::afterPost, this, [this] { QVERIFY(m_transaction->commitRetaining().ok()); });
        connect(ds, &db::Dataset::afterDelete, this, [this] { QVERIFY(m_transaction->commitRetaining().ok()); });
    }
}

void TestTemplateStore::cleanup()
{
    delete m_items;
    delete m_templates;
    // Both pointers are reset, so a dangling dataset is never left between cleanup and the next
    // init.
    m_items = m_templates = nullptr;
}

// Returns each result row as its cells joined by '|'. An empty or null cell becomes an empty
// string. For example, seven columns ending in a null KAYMA_X give "5|721|6350|3810|254|0|", with
// a trailing bar.
QStringList TestTemplateStore::committedRows(const QString &sql)
{
    // A fresh transaction each time: it sees exactly what was committed.
    if (m_readerTransaction->isActive())
        (void)m_readerTransaction->commit();
    // The statement runs on the reader transaction, which has just been committed above if it was
    // active.
    db::Statement st(m_readerTransaction, sql);
    QStringList rows;
    // Records the failure and returns no rows, so the caller's QCOMPARE against the expected rows
    // fails as well.
    if (!st.open()) {
        QTest::qFail("reader query failed", __FILE__, __LINE__);
        return rows;
    }
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << st.value(c).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void TestTemplateStore::addStoresTemplateThenItems()
{
    app::TemplateStore store(m_templates, m_items);
    labels::LabelTemplate geometry = sheet(0, QStringLiteral("ignored"));
    // Only the geometry is taken from this template. Its name "ignored" must not reach the table.
    geometry.columnCount = 2;
    const QList<TemplateItem> items = {
        test::labelItem(TemplateItem::Kind::CardField, QStringLiteral("ADI_SOYADI"), 10, 12),
        test::labelItem(TemplateItem::Kind::CustomText, QStringLiteral("Sayın"), 10, 40)};

    // The name is trimmed before it is stored: "\t Büyük Şablon \n" is stored as "Büyük Şablon".
    const auto added = store.add(geometry, QStringLiteral("\t Büyük Şablon \n"), items);
    QVERIFY2(added.ok(), qPrintable(added.error().message));
    // The key comes from the generator, so the expected rows are built from the returned id and
    // not from a fixed number.
    const QString id = QString::number(added.value());
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ID, SABLON_ADI, KOLON_SAYISI FROM SABLON")),
             QStringList{id + QStringLiteral("|Büyük Şablon|2")});
    // Each item row repeats the template's id and name. DURUM is 0 for the CardField item and 1
    // for the CustomText item. Ordering by the key gives the items back in the order they were
    // handed to add.
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ID, SABLON_ADI, DURUM, ALAN_ADI, SOL, UST FROM ALANLAR "
                                          "ORDER BY ALANLAR_ID")),
             (QStringList{id + QStringLiteral("|Büyük Şablon|0|ADI_SOYADI|10|12"),
                          id + QStringLiteral("|Büyük Şablon|1|Sayın|10|40")}));
    // Both datasets are left open on their whole tables, as the wizard leaves them.
    QCOMPARE(m_templates->selectSql(), app::TemplateStore::allTemplatesSql());
    QCOMPARE(m_items->selectSql(), app::TemplateStore::allItemsSql());
    QVERIFY(m_templates->isOpen() && m_items->isOpen());

    // Read back through the store, items in their stored order.
    const auto read = app::TemplateStore::read(m_transaction, QStringLiteral("Büyük Şablon"));
    QVERIFY2(read.ok(), qPrintable(read.error().message));
    QCOMPARE(read->labelTemplate.id, added.value());
    QCOMPARE(read->labelTemplate.columnCount, 2);
    QCOMPARE(read->items.size(), 2);
    QCOMPARE(read->items.at(1).text, QStringLiteral("Sayın"));
    QCOMPARE(read->items.at(1).kind, TemplateItem::Kind::CustomText);
    QVERIFY(!read->labelTemplate.exact); // none given, none stored
    // Without an exact sheet, add writes no SABLON_OLCU row at all.
    QCOMPARE(committedRows(QStringLiteral("SELECT COUNT(*) FROM SABLON_OLCU")), QStringList{QStringLiteral("0")});
}

void TestTemplateStore::exactSheetAndOffsetReadBack()
{
    app::TemplateStore store(m_templates, m_items);
    labels::LabelTemplate geometry = sheet(0, QStringLiteral("Tam"));
    geometry.labelWidth = 64;
    // The values are compared only as stored: the first one lands in SOL_BOSLUK, and the seventh,
    // eighth, ninth and tenth land in ETIKET_ENI, ETIKET_BOYU, YATAY_MESAFE and DIKEY_MESAFE of
    // SABLON_OLCU.
    geometry.exact = labels::ExactSheet{721, 721, 1515, 1515, 21000, 29700, 6350, 3810, 254, 0};
    const auto added = store.add(geometry, QStringLiteral("Tam"), test::nameAndSayin());
    QVERIFY2(added.ok(), qPrintable(added.error().message));
    const QString id = QString::number(added.value());
    // SABLON.ETIKET_ENI holds labelWidth, 64. The sheet's own ETIKET_ENI, 6350, lives in
    // SABLON_OLCU, and KAYMA_X is still empty.
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ID, ETIKET_ENI FROM SABLON")),
             QStringList{id + QStringLiteral("|64")});
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ID, SOL_BOSLUK, ETIKET_ENI, ETIKET_BOYU, YATAY_MESAFE, "
                                          "DIKEY_MESAFE, KAYMA_X FROM SABLON_OLCU")),
             QStringList{id + QStringLiteral("|721|6350|3810|254|0|")});
    // writeOffset updates only KAYMA_X and KAYMA_Y of the existing sheet row: ETIKET_ENI stays
    // 6350. A negative offset, -3, is stored as given.
    QVERIFY(app::TemplateStore::writeOffset(m_transaction, added.value(), QPoint(-3, 12)).ok());
    QCOMPARE(committedRows(QStringLiteral("SELECT ETIKET_ENI, KAYMA_X, KAYMA_Y FROM SABLON_OLCU")),
             QStringList{QStringLiteral("6350|-3|12")});

    // Through the name and through the list alike.
    const auto read = app::TemplateStore::read(m_transaction, QStringLiteral("Tam"));
    QVERIFY2(read.ok(), qPrintable(read.error().message));
    QCOMPARE(read->labelTemplate.exact, geometry.exact);
    QCOMPARE(QPoint(read->labelTemplate.offsetX, read->labelTemplate.offsetY), QPoint(-3, 12));
    // openTemplates must come before openItemsOfCurrent, and both before current(). current() then
    // returns the exact sheet and the offset of the row the list stands on.
    QVERIFY(store.openTemplates().ok());
    QVERIFY(store.openItemsOfCurrent().ok());
    QCOMPARE(store.current().labelTemplate.exact, geometry.exact);
    QCOMPARE(store.current().labelTemplate.offsetY, 12);

    // Deleting the template deletes its sheet row too.
    QVERIFY(store.removeCurrent().ok());
    QCOMPARE(committedRows(QStringLiteral("SELECT COUNT(*) FROM SABLON_OLCU")), QStringList{QStringLiteral("0")});
    // Closes both datasets, so none is left open for cleanup to delete.
    store.closeList();
}

void TestTemplateStore::refusedItemStopsTheStore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A 300-character text, longer than ALAN_ADI can hold. Only the prefix of the message is
    // checked.
    QTest::newRow("longer than ALAN_ADI") << QString(300, QLatin1Char('x')) << "\"ALAN_ADI\" alanına en fazla 255";
    // The row name says the check mark is outside the code page. The message prefix names the
    // column, and the rest of the message is not compared.
    QTest::newRow("outside the code page") << QStringLiteral("Teşekkürler ✓") << "\"ALAN_ADI\" alanı: ";
}

void TestTemplateStore::refusedItemStopsTheStore()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    app::TemplateStore store(m_templates, m_items);
    // The refused item sits in the middle. The MAIL item after it must never be stored.
    const QList<TemplateItem> items = {
        test::labelItem(TemplateItem::Kind::CardField, QStringLiteral("ADI_SOYADI"), 10, 12),
        test::labelItem(TemplateItem::Kind::CustomText, text, 10, 40),
        test::labelItem(TemplateItem::Kind::CardField, QStringLiteral("MAIL"), 10, 60)};

    const auto added = store.add(sheet(0, QString()), QStringLiteral("Yarım"), items);
    QVERIFY(!added.ok());
    QVERIFY2(added.error().message.startsWith(message), qPrintable(added.error().message));
    // The refused insert is cancelled, so the items dataset is back in Browse and not left in an
    // insert state.
    QCOMPARE(m_items->state(), db::Dataset::State::Browse);
    // Each row was committed on its own: the template and the item before the refused one stay.
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ADI FROM SABLON")), QStringList{QStringLiteral("Yarım")});
    // Only ADI_SOYADI remains: the store stopped at the refused item and never tried MAIL.
    QCOMPARE(committedRows(QStringLiteral("SELECT ALAN_ADI FROM ALANLAR")), QStringList{QStringLiteral("ADI_SOYADI")});
}

void TestTemplateStore::nameTaken_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    // The comparison is exact and case-sensitive. The upper-case spelling of a taken name counts
    // as free.
    QTest::newRow("same name") << QStringLiteral("Zarf İğdır") << true;
    QTest::newRow("other case") << QStringLiteral("ZARF İĞDIR") << false;
    QTest::newRow("other name") << QStringLiteral("Zarf") << false;
    // A quote inside the name still matches itself. "Ali'" is not taken, so a name that only
    // begins like a stored one does not count.
    QTest::newRow("quote in name") << QStringLiteral("Ali'nin") << true;
    QTest::newRow("quote, other name") << QStringLiteral("Ali'") << false;
}

void TestTemplateStore::nameTaken()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    // The rows are inserted directly, without the store, so the test depends only on nameTaken.
    QVERIFY(test::insertTemplate(m_transaction, sheet(1, QStringLiteral("Zarf İğdır")), {}));
    QVERIFY(test::insertTemplate(m_transaction, sheet(2, QStringLiteral("Ali'nin")), {}));

    app::TemplateStore store(m_templates, m_items);
    const auto result = store.nameTaken(name);
    QVERIFY2(result.ok(), qPrintable(result.error().message));
    QCOMPARE(result.value(), taken);
    // A taken name closes the dataset again; a free one leaves it open for the store that follows.
    QCOMPARE(m_templates->isOpen(), !taken);
}

void TestTemplateStore::readByName()
{
    QVERIFY(test::insertTemplate(m_transaction, sheet(7, QStringLiteral("Birinci")), test::nameAndSayin()));
    QVERIFY(test::insertTemplate(m_transaction, sheet(8, QStringLiteral("İkinci")),
                                 {test::labelItem(TemplateItem::Kind::CardField, QStringLiteral("MAIL"), 1, 2)}));

    // Items are read back with templateId set to the template they belong to, here 8.
    const auto second = app::TemplateStore::read(m_transaction, QStringLiteral("İkinci"));
    QVERIFY2(second.ok(), qPrintable(second.error().message));
    QCOMPARE(second->labelTemplate.id, 8);
    QCOMPARE(second->items.size(), 1);
    QCOMPARE(second->items.first().text, QStringLiteral("MAIL"));
    QCOMPARE(second->items.first().templateId, 8);

    // The lookup is case-sensitive: "Birinci" exists, but "birinci" is refused with a message that
    // quotes the name asked for.
    const auto missing = app::TemplateStore::read(m_transaction, QStringLiteral("birinci"));
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error().message, QStringLiteral("\"birinci\" adında bir şablon yok."));
}

void TestTemplateStore::removeTakesTheItemsAlong()
{
    QVERIFY(test::insertTemplate(m_transaction, sheet(1, QStringLiteral("Birinci")), test::nameAndSayin()));
    QVERIFY(test::insertTemplate(m_transaction, sheet(2, QStringLiteral("İkinci")), test::nameAndSayin()));
    QVERIFY(test::insertTemplate(m_transaction, sheet(3, QStringLiteral("Üçüncü")), test::nameAndSayin()));

    app::TemplateStore store(m_templates, m_items);
    QVERIFY(store.openTemplates().ok());
    QVERIFY(store.openItemsOfCurrent().ok());
    // Moving the template list to id 2 also moves the items dataset, which now holds the two items
    // of template 2.
    QVERIFY(m_templates->locate(QStringLiteral("SABLON_ID"), 2));
    QCOMPARE(store.current().items.size(), 2);

    const auto removed = store.removeCurrent();
    QVERIFY2(removed.ok(), qPrintable(removed.error().message));
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ID FROM SABLON ORDER BY SABLON_ID")),
             (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    QCOMPARE(committedRows(QStringLiteral("SELECT COUNT(*) FROM ALANLAR WHERE SABLON_ID = 2")),
             QStringList{QStringLiteral("0")});
    // The other two templates keep both of their items.
    QCOMPARE(committedRows(QStringLiteral("SELECT SABLON_ID, COUNT(*) FROM ALANLAR GROUP BY SABLON_ID")),
             (QStringList{QStringLiteral("1|2"), QStringLiteral("3|2")}));
    // The list stands on a neighbour, its items followed.
    const app::StoredTemplate now = store.current();
    // Which neighbour the list lands on is not fixed, so either remaining id is accepted. Its
    // items must belong to it.
    QVERIFY(now.labelTemplate.id == 1 || now.labelTemplate.id == 3);
    QCOMPARE(now.items.size(), 2);
    QCOMPARE(now.items.first().templateId, now.labelTemplate.id);
    store.closeList();
    QVERIFY(!m_templates->isOpen() && !m_items->isOpen());
    // closeList also detaches the items dataset from the template list.
    QVERIFY(!m_items->master());
}

void TestTemplateStore::removeOfTheLastTemplate()
{
    QVERIFY(test::insertTemplate(m_transaction, sheet(5, QStringLiteral("Tek")), test::nameAndSayin()));
    app::TemplateStore store(m_templates, m_items);
    QVERIFY(store.openTemplates().ok());
    QVERIFY(store.openItemsOfCurrent().ok());
    QVERIFY(store.removeCurrent().ok());
    // After the only template is removed, the list is empty and current() carries no items.
    QVERIFY(m_templates->isEmpty());
    QCOMPARE(store.current().items.size(), 0);
    // RDB$DATABASE has exactly one row, so both counts come back as a single "0|0" row.
    QCOMPARE(committedRows(QStringLiteral("SELECT (SELECT COUNT(*) FROM SABLON), (SELECT COUNT(*) FROM ALANLAR) "
                                          "FROM RDB$DATABASE")),
             QStringList{QStringLiteral("0|0")});
    // Nothing left to delete is refused, not a crash.
    QVERIFY(!store.removeCurrent().ok());
}

QTEST_GUILESS_MAIN(TestTemplateStore)
#include "tst_templatestore.moc"
