// The editable dataset against a real database: the editing cycle with its states and signals,
// refusals that keep the row in editing, database errors on post (a lock conflict from a second
// connection, a duplicate key), navigation, master/detail, and the table model over it.

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetTableModel.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lorvan;
using namespace lorvan::db;

namespace {

// ADI_SOYADI and SEC are read but never written by the SQL below. editingCycle shows the database
// filling them in, as "Ali Veli" and "H".
const QString kColumns = QStringLiteral("KART_ID, ADI, SOYADI, ADI_SOYADI, NOTLAR, DOGUM_TARIHI, SEC");

// Gives a dataset its full set of SQL. Modify, delete and refresh find the row by :OLD_KART_ID,
// the key as it was before editing. The generator supplies KART_ID on append, which is why
// editingCycle finds the key already set when afterInsert arrives.
void setUpKart(Dataset &ds)
{
    ds.setSelectSql(QStringLiteral("SELECT %1 FROM KART ORDER BY KART_ID").arg(kColumns));
    ds.setInsertSql(QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI, NOTLAR, DOGUM_TARIHI) "
                                   "VALUES (:KART_ID, :ADI, :SOYADI, :NOTLAR, :DOGUM_TARIHI)"));
    ds.setModifySql(QStringLiteral("UPDATE KART SET ADI = :ADI, SOYADI = :SOYADI, NOTLAR = :NOTLAR, "
                                   "DOGUM_TARIHI = :DOGUM_TARIHI WHERE KART_ID = :OLD_KART_ID"));
    ds.setDeleteSql(QStringLiteral("DELETE FROM KART WHERE KART_ID = :OLD_KART_ID"));
    ds.setRefreshSql(QStringLiteral("SELECT %1 FROM KART WHERE KART_ID = :OLD_KART_ID").arg(kColumns));
    ds.setGenerator(QStringLiteral("GEN_KART_ID"), QStringLiteral("KART_ID"));
}

} // namespace

class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void editingCycle();
    void refusedValueKeepsEditing_data();
    void refusedValueKeepsEditing();
    void lockConflictKeepsEditing();
    void duplicateKeyKeepsInserting();
    void editOfRecordDeletedMeanwhile();
    void navigationAndLocate();
    void masterDetail();
    void tableModelFollowsDataset();
    void closingConnectionClosesDatasets();

private:
    // On failure, the error text comes back as the value, so a failed comparison prints the
    // database's message.
    QVariant scalar(Transaction *tra, const QString &sql);
    void addCards(const QStringList &names);
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_connection;
    // Shared by most tests and owned by the test object. lockConflictKeepsEditing and
    // closingConnectionClosesDatasets also use connections of their own.
    Transaction *m_transaction = nullptr;
};

void TestDataset::initTestCase()
{
    test::useBuildFirebird();
    // lockConflictKeepsEditing and closingConnectionClosesDatasets open this file again through
    // m_path.
    m_path = test::createTestDatabase(m_dir.filePath(QStringLiteral("dataset.fdb")));
    QVERIFY(!m_path.isEmpty());
    ConnectionParams params;
    params.database = m_path;
    QVERIFY(m_connection.open(params).ok());
    m_transaction = new Transaction(&m_connection, this);
}

void TestDataset::init()
{
    // Each test starts from an empty KART, committed hard. SABLON and ALANLAR are not wiped, so
    // masterDetail rolls its own rows back.
    Statement wipe(m_transaction, QStringLiteral("DELETE FROM KART"));
    QVERIFY(wipe.execute().ok());
    QVERIFY(m_transaction->commit().ok());
}

void TestDataset::cleanupTestCase()
{
    if (m_transaction)
        (void)m_transaction->rollback();
    m_connection.close();
}

QVariant TestDataset::scalar(Transaction *tra, const QString &sql)
{
    Statement s(tra, sql);
    Result<QVariant> v = s.scalar();
    return v ? v.value() : QVariant(QStringLiteral("error: ") + v.error().message);
}

void TestDataset::addCards(const QStringList &names)
{
    // The key comes from GEN_KART_ID inside the SQL, so the cards get ascending keys in list
    // order. The one statement runs again with new parameters for each name.
    Statement insert(m_transaction, QStringLiteral("INSERT INTO KART (KART_ID, ADI, NOTLAR) "
                                                   "VALUES (GEN_ID(GEN_KART_ID, 1), :ADI, :NOT)"));
    for (const QString &n : names) {
        insert.setParam("ADI", n);
        insert.setParam("NOT", QStringLiteral("Not: ") + n);
        QVERIFY(insert.execute().ok());
    }
    // commitRetaining keeps m_transaction running, so the datasets opened next read the cards in
    // it.
    QVERIFY(m_transaction->commitRetaining().ok());
}

void TestDataset::editingCycle()
{
    Dataset ds(m_transaction);
    setUpKart(ds);
    // The spies are made before open(), so the Browse state of opening is the first one recorded.
    QSignalSpy states(&ds, &Dataset::stateChanged);
    QSignalSpy inserted(&ds, &Dataset::afterInsert);
    QSignalSpy posted(&ds, &Dataset::afterPost);
    QSignalSpy deleted(&ds, &Dataset::afterDelete);
    QSignalSpy rowsInserted(&ds, &Dataset::rowInserted);
    QSignalSpy changedFields(&ds, &Dataset::fieldChanged);
    QVERIFY(ds.open().ok());
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QVERIFY(ds.isEmpty());

    // The data module sets defaults when afterInsert comes: the key is there already.
    QVariant keyAtInsert;
    // afterInsert arrives with KART_ID already set by the generator.
    connect(&ds, &Dataset::afterInsert, this, [&] { keyAtInsert = ds.field("KART_ID"); });
    QVERIFY(ds.append().ok());
    QCOMPARE(ds.state(), Dataset::State::Insert);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(rowsInserted.count(), 1);
    QVERIFY(keyAtInsert.toInt() > 0);
    const int key = keyAtInsert.toInt();
    QVERIFY(ds.setField("ADI", QStringLiteral("Ali")).ok());
    // Field names match regardless of case.
    QVERIFY(ds.setField("soyadi", QStringLiteral("Veli")).ok());
    QVERIFY(ds.setField("NOTLAR", QStringLiteral("İlk görüşme")).ok());
    const QDateTime born(QDate(1980, 5, 17), QTime(8, 30));
    QVERIFY(ds.setField("DOGUM_TARIHI", born).ok());
    // The count is four, one per setField; the key that the generator set during append() brought
    // no fieldChanged.
    QCOMPARE(changedFields.count(), 4);
    QCOMPARE(ds.field("ADI").toString(), QStringLiteral("Ali"));

    QVERIFY(ds.post().ok());
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(posted.count(), 1);
    QCOMPARE(ds.rowCount(), 1);
    QCOMPARE(ds.currentRow(), 0);
    QCOMPARE(ds.field("KART_ID").toInt(), key);
    QCOMPARE(ds.field("NOTLAR").toString(), QStringLiteral("İlk görüşme"));
    QCOMPARE(ds.field("DOGUM_TARIHI").toDateTime(), born);
    // Nothing is re-read after a post: the database's full name comes with refresh().
    QVERIFY(!ds.field("ADI_SOYADI").isValid());
    QVERIFY(ds.refresh().ok());
    QCOMPARE(ds.field("ADI_SOYADI").toString(), QStringLiteral("Ali Veli"));
    // SEC was never written, so "H" comes from the database.
    QCOMPARE(ds.field("SEC").toString(), QStringLiteral("H"));

    // Edit, then cancel: the stored values come back.
    QVERIFY(ds.edit().ok());
    QVERIFY(ds.setField("ADI", QStringLiteral("Ayşe")).ok());
    QCOMPARE(ds.field("ADI").toString(), QStringLiteral("Ayşe"));
    // oldField keeps the stored value while the row is being edited, and cancel() puts that value
    // back.
    QCOMPARE(ds.oldField("ADI").toString(), QStringLiteral("Ali"));
    ds.cancel();
    QCOMPARE(ds.field("ADI").toString(), QStringLiteral("Ali"));

    // Edit and post: the database has it; the text blob is kept when not touched.
    QVERIFY(ds.setField("ADI", QStringLiteral("Ayşe")).ok()); // starts editing by itself
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QVERIFY(ds.post().ok());
    // The full name is the database's own: ADI_SOYADI now follows the posted ADI.
    QCOMPARE(
        scalar(m_transaction, QStringLiteral("SELECT ADI_SOYADI FROM KART WHERE KART_ID = %1").arg(key)).toString(),
        QStringLiteral("Ayşe Veli"));
    // The modify SQL still sets NOTLAR = :NOTLAR, so the untouched blob must be sent back
    // unchanged along with the other fields.
    QCOMPARE(scalar(m_transaction, QStringLiteral("SELECT NOTLAR FROM KART WHERE KART_ID = %1").arg(key)).toString(),
             QStringLiteral("İlk görüşme"));

    // An abandoned new row leaves nothing behind.
    QVERIFY(ds.append().ok());
    // The new row joins the list, making two; cancel() removes it and returns to row 0.
    QCOMPARE(ds.rowCount(), 2);
    ds.cancel();
    QCOMPARE(ds.rowCount(), 1);
    QCOMPARE(ds.currentRow(), 0);

    // remove() takes the row out of the list and, through the delete SQL, out of the database.
    QVERIFY(ds.remove().ok());
    QCOMPARE(deleted.count(), 1);
    QVERIFY(ds.isEmpty());
    QCOMPARE(scalar(m_transaction, QStringLiteral("SELECT COUNT(*) FROM KART")).toInt(), 0);

    // The nine states in order: open gives Browse, append Insert, post Browse, edit Edit, cancel
    // Browse, setField Edit, post Browse, append Insert and cancel Browse. remove() from Browse
    // adds none.
    const QList<Dataset::State> expected = {Dataset::State::Browse, Dataset::State::Insert, Dataset::State::Browse,
                                            Dataset::State::Edit,   Dataset::State::Browse, Dataset::State::Edit,
                                            Dataset::State::Browse, Dataset::State::Insert, Dataset::State::Browse};
    QList<Dataset::State> seen;
    for (const QList<QVariant> &args : states)
        seen.append(args.at(0).value<Dataset::State>());
    QCOMPARE(seen, expected);
}

// Each row gives the field, the refused value and a piece of text that the error must contain.
void TestDataset::refusedValueKeepsEditing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("outside code page") << "ADI" << QVariant(QStringLiteral("Onay ✓")) << "kod sayfasında";
    QTest::newRow("outside code page in blob") << "NOTLAR" << QVariant(QStringLiteral("Ω")) << "kod sayfasında";
    // Sixty-one copies of U+011F, one more than the 60 that the expected message names.
    QTest::newRow("longer than column") << "SOYADI" << QVariant(QString(61, QChar(0x011F))) << "en fazla 60 karakter";
    QTest::newRow("not a date") << "DOGUM_TARIHI" << QVariant(QStringLiteral("yarın")) << "geçerli değil";
    QTest::newRow("not a number") << "KART_ID" << QVariant(QStringLiteral("on iki")) << "geçerli değil";
}

void TestDataset::refusedValueKeepsEditing()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    // init wiped KART, so this card is the only row and the one the dataset opens on.
    addCards({QStringLiteral("Mehmet")});
    Dataset ds(m_transaction);
    setUpKart(ds);
    QVERIFY(ds.open().ok());
    QVERIFY(ds.edit().ok());
    // A first change that is accepted, which the refusal below must leave in place.
    QVERIFY(ds.setField("ADI", QStringLiteral("Mehmet Ali")).ok());
    Result<void> refused = ds.setField(field, value);
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error().message.contains(message), qPrintable(refused.error().message));
    // The message must also name the field.
    QVERIFY2(refused.error().message.contains(field), qPrintable(refused.error().message));
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(ds.field("ADI").toString(), QStringLiteral("Mehmet Ali"));
    // After the refusal the row still posts, carrying only the accepted change.
    QVERIFY(ds.post().ok());
    QCOMPARE(scalar(m_transaction, QStringLiteral("SELECT ADI FROM KART")).toString(), QStringLiteral("Mehmet Ali"));
}

void TestDataset::lockConflictKeepsEditing()
{
    addCards({QStringLiteral("Zeynep")});
    // A second connection with its own transaction plays another user of the same database.
    Connection other;
    ConnectionParams params;
    params.database = m_path;
    QVERIFY(other.open(params).ok());
    Transaction otherTransaction(&other);

    Dataset first(m_transaction);
    Dataset second(&otherTransaction);
    setUpKart(first);
    setUpKart(second);
    QVERIFY(first.open().ok());
    QVERIFY(second.open().ok());

    QVERIFY(first.setField("ADI", QStringLiteral("Zeynep Birinci")).ok());
    QVERIFY(first.post().ok()); // not committed: the row stays locked

    QVERIFY(second.setField("ADI", QStringLiteral("Zeynep İkinci")).ok());
    // Timing the post shows whether it waited on the lock.
    QElapsedTimer timer;
    timer.start();
    Result<void> posted = second.post();
    QVERIFY(!posted.ok());
    QVERIFY(timer.elapsed() < 5000); // no wait: it fails at once
    // The text comes from the database's error, and its codes must be carried too.
    QVERIFY2(posted.error().message.contains(QStringLiteral("update conflicts with concurrent update")),
             qPrintable(posted.error().message));
    QVERIFY(posted.error().message.contains(QStringLiteral("deadlock")));
    QVERIFY(!posted.error().codes.isEmpty());
    // The failed post leaves the second dataset in Edit with its value, so it can be posted again
    // or cancelled.
    QCOMPARE(second.state(), Dataset::State::Edit);
    QCOMPARE(second.field("ADI").toString(), QStringLiteral("Zeynep İkinci"));

    // Once the first transaction commits, a new transaction on the other connection sees the first
    // change.
    QVERIFY(m_transaction->commit().ok());
    Transaction reader(&other);
    QCOMPARE(scalar(&reader, QStringLiteral("SELECT ADI FROM KART")).toString(), QStringLiteral("Zeynep Birinci"));
    // The second dataset's edit is dropped before its transaction rolls back.
    second.cancel();
    (void)reader.rollback();
    (void)otherTransaction.rollback();
}

void TestDataset::duplicateKeyKeepsInserting()
{
    addCards({QStringLiteral("Hasan")});
    Dataset ds(m_transaction);
    setUpKart(ds);
    QVERIFY(ds.open().ok());
    // The dataset opens on the one card, so this is that card's key.
    const int existing = ds.field("KART_ID").toInt();
    QVERIFY(ds.append().ok());
    // Replaces the key the generator gave the new row with one that is already taken.
    QVERIFY(ds.setField("KART_ID", existing).ok());
    QVERIFY(ds.setField("ADI", QStringLiteral("Hüseyin")).ok());
    QSignalSpy posted(&ds, &Dataset::afterPost);
    Result<void> result = ds.post();
    QVERIFY(!result.ok());
    // The primary-key violation is accepted under either wording, the constraint's type or its
    // name.
    QVERIFY2(result.error().message.contains(QStringLiteral("PRIMARY")) || result.error().message.contains("PK_KART"),
             qPrintable(result.error().message));
    QCOMPARE(posted.count(), 0);
    QCOMPARE(ds.state(), Dataset::State::Insert);
    QCOMPARE(ds.field("ADI").toString(), QStringLiteral("Hüseyin"));
    // Two rows: the stored card and the unposted new row.
    QCOMPARE(ds.rowCount(), 2);
    ds.cancel();
    QCOMPARE(ds.rowCount(), 1);
}

void TestDataset::editOfRecordDeletedMeanwhile()
{
    addCards({QStringLiteral("Kemal")});
    Dataset ds(m_transaction);
    setUpKart(ds);
    QVERIFY(ds.open().ok());
    QVERIFY(ds.setField("ADI", QStringLiteral("Kemal Bey")).ok());
    // The delete runs in the same transaction, so the row is gone for the dataset's update too.
    Statement other(m_transaction, QStringLiteral("DELETE FROM KART"));
    QVERIFY(other.execute().ok());
    QSignalSpy posted(&ds, &Dataset::afterPost);
    // An UPDATE that matches no row is not an SQL error, so the refusal comes from the dataset
    // itself.
    Result<void> result = ds.post();
    QVERIFY(!result.ok());
    QVERIFY2(result.error().message.contains(QStringLiteral("silinmiş")), qPrintable(result.error().message));
    QCOMPARE(posted.count(), 0);
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(ds.field("ADI").toString(), QStringLiteral("Kemal Bey"));
    ds.cancel();
    QVERIFY(ds.refresh().ok()); // the row leaves the list too
    QVERIFY(ds.isEmpty());
}

void TestDataset::navigationAndLocate()
{
    addCards({"Ahmet", "Buğra", "Cemile", "Çağla", "Derya"});
    Dataset query(m_transaction);
    // With only a select SQL the dataset is read-only, as checked next and by the refusals at the
    // end.
    query.setSelectSql(QStringLiteral("SELECT KART_ID, ADI, NOTLAR FROM KART ORDER BY ADI"));
    QVERIFY(query.isReadOnly());
    QVERIFY(query.open().ok());
    // The spy starts after open(), so it counts only the moves below.
    QSignalSpy scrolls(&query, &Dataset::afterScroll);
    QCOMPARE(query.rowCount(), 5);
    QCOMPARE(query.field("ADI").toString(), QStringLiteral("Ahmet"));
    query.next();
    query.next();
    QCOMPARE(query.field("ADI").toString(), QStringLiteral("Cemile"));
    // value() reads any row without moving. Row 3 is Çağla, after Cemile, so the sort places Ç
    // between C and D.
    QCOMPARE(query.value(3, 1).toString(), QStringLiteral("Çağla")); // Turkish order: C, Ç, D
    QVERIFY(!query.eof());
    query.last();
    // eof() is already true on the last row, and next() there stays on row 4.
    QVERIFY(query.eof());
    query.next();
    QCOMPARE(query.currentRow(), 4);
    query.prior();
    QVERIFY(!query.bof() && !query.eof());
    query.first();
    QVERIFY(query.bof());
    // locate moves to the found row; a failed locate stays where it was.
    QVERIFY(query.locate("adi", QStringLiteral("Çağla")));
    QCOMPARE(query.currentRow(), 3);
    QCOMPARE(query.field("NOTLAR").toString(), QStringLiteral("Not: Çağla")); // blob read on demand
    QVERIFY(!query.locate("ADI", QStringLiteral("Yok")));
    QCOMPARE(query.currentRow(), 3);
    QCOMPARE(query.fieldIndex("YOK"), -1);
    // Six moves were counted: next, next, last, prior, first and the successful locate. The next()
    // on the last row and the failed locate brought no afterScroll.
    QCOMPARE(scrolls.count(), 6);
    // Refused because no insert or modify SQL was given.
    QVERIFY(!query.append().ok());
    QVERIFY(!query.edit().ok());

    // Blobs are read on demand by id; that still works after a hard commit ended the transaction
    // the rows were read in.
    QVERIFY(m_transaction->commit().ok());
    QVERIFY(!m_transaction->isActive());
    QCOMPARE(query.value(0, 2).toString(), QStringLiteral("Not: Ahmet"));
    // Reading the blob started the transaction again.
    QVERIFY(m_transaction->isActive());
}

void TestDataset::masterDetail()
{
    // The templates and their fields are inserted uncommitted and rolled back at the end, because
    // init does not wipe these tables.
    Statement sablon(m_transaction, QStringLiteral("INSERT INTO SABLON (SABLON_ID, SABLON_ADI) VALUES (:ID, :AD)"));
    Statement alan(m_transaction, QStringLiteral("INSERT INTO ALANLAR (ALANLAR_ID, SABLON_ID, ALAN_ADI) "
                                                 "VALUES (GEN_ID(GEN_ALANLAR_ID, 1), :ID, :ALAN)"));
    // Three templates, with three fields, one field and no fields.
    const QList<QPair<int, QStringList>> templates = {{101, {"ADI", "SOYADI", "IS_IL"}}, {102, {"UNVANI"}}, {103, {}}};
    for (const auto &t : templates) {
        sablon.setParam("ID", t.first);
        sablon.setParam("AD", QStringLiteral("Şablon %1").arg(t.first));
        QVERIFY(sablon.execute().ok());
        for (const QString &a : t.second) {
            alan.setParam("ID", t.first);
            alan.setParam("ALAN", a);
            QVERIFY(alan.execute().ok());
        }
    }
    Dataset master(m_transaction);
    master.setSelectSql(QStringLiteral("SELECT SABLON_ID, SABLON_ADI FROM SABLON ORDER BY SABLON_ID"));
    master.setInsertSql(QStringLiteral("INSERT INTO SABLON (SABLON_ID, SABLON_ADI) VALUES (:SABLON_ID, :SABLON_ADI)"));
    master.setGenerator(QStringLiteral("GEN_SABLON_ID"), QStringLiteral("SABLON_ID"));
    Dataset detail(m_transaction);
    detail.setSelectSql(
        QStringLiteral("SELECT ALAN_ADI FROM ALANLAR WHERE SABLON_ID = :SABLON_ID ORDER BY ALANLAR_ID"));
    // The detail takes its :SABLON_ID from the master's current SABLON_ID and runs its query again
    // when the master's row changes.
    detail.setMasterLink(&master, QStringLiteral("SABLON_ID"), QStringLiteral("SABLON_ID"));
    QVERIFY(master.open().ok());
    QVERIFY(detail.open().ok());
    auto names = [&] {
        QStringList list;
        for (int r = 0; r < detail.rowCount(); ++r)
            list.append(detail.value(r, 0).toString());
        return list;
    };
    QCOMPARE(names(), QStringList({"ADI", "SOYADI", "IS_IL"}));
    // Moving the master re-queries the detail.
    master.next();
    QCOMPARE(names(), QStringList({"UNVANI"}));
    master.next();
    // Template 103 has no fields yet.
    QVERIFY(detail.isEmpty());

    // Re-opening the master re-queries the detail even on the same key.
    alan.setParam("ID", 103);
    alan.setParam("ALAN", QStringLiteral("MAIL"));
    // A field for 103 is added while the master already stands on 103.
    QVERIFY(alan.execute().ok());
    QSignalSpy resets(&detail, &Dataset::rowsReset);
    // reopen() keeps the master on 103, so the key is unchanged. The detail is re-queried anyway
    // and shows the new field.
    QVERIFY(master.reopen().ok());
    QCOMPARE(master.field("SABLON_ID").toInt(), 103);
    QVERIFY(resets.count() >= 1);
    QCOMPARE(names(), QStringList({"MAIL"}));

    // A new master row has a fresh key and so no details.
    QVERIFY(master.append().ok());
    // The new master row's key comes from GEN_SABLON_ID, and no field carries that key, so the
    // detail is empty.
    QVERIFY(detail.isEmpty());
    master.cancel();
    // cancel() returns the master to 103 and the detail to that template's field.
    QCOMPARE(names(), QStringList({"MAIL"}));
    master.close();
    QVERIFY(!detail.isOpen());
    // Rolling back drops the templates and fields inserted above.
    QVERIFY(m_transaction->rollback().ok());
}

void TestDataset::tableModelFollowsDataset()
{
    addCards({"Elif", "Fatih"});
    Dataset ds(m_transaction);
    setUpKart(ds);
    DatasetTableModel model(&ds);
    // YOK is not a field of the dataset: its column still counts, and its cells are invalid.
    model.setFields({QStringLiteral("ADI"), QStringLiteral("KART_ID"), QStringLiteral("YOK")});
    model.setHeaderCaption(QStringLiteral("ADI"), QStringLiteral("Adı"));
    // Before open() the model has no rows.
    QCOMPARE(model.rowCount(), 0);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QVERIFY(ds.open().ok());
    // Opening resets the model once.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    // The caption replaces the field name in the header.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("Fatih"));
    QVERIFY(!model.data(model.index(1, 2)).isValid());

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // append() adds the model's third row.
    QVERIFY(ds.append().ok());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    // setData on the new row's cell sets the field, and the pending value shows before post.
    QVERIFY(model.setData(model.index(2, 0), QStringLiteral("Gül")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("Gül")); // pending value shows
    // A refused value makes setData return false; ✓ is the same character refused in
    // refusedValueKeepsEditing.
    QVERIFY(!model.setData(model.index(2, 0), QStringLiteral("✓")));
    ds.cancel();
    // cancel() removes the unposted row from the model.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 2);

    // setData on a stored row starts editing that row.
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("Elifnur")));
    QCOMPARE(model.currentRow(), 0);
    model.setCurrentRow(1); // leaving the row posts it
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.value(0, ds.fieldIndex("ADI")).toString(), QStringLiteral("Elifnur"));
    (void)m_transaction->rollback();
}

void TestDataset::closingConnectionClosesDatasets()
{
    // This test uses a connection of its own, so closing it leaves m_connection open for the other
    // tests.
    Connection connection;
    ConnectionParams params;
    params.database = m_path;
    QVERIFY(connection.open(params).ok());
    Transaction transaction(&connection);
    Dataset ds(&transaction);
    setUpKart(ds);
    QVERIFY(ds.open().ok());
    // An unposted new row is pending when the connection closes.
    QVERIFY(ds.append().ok());
    QVERIFY(transaction.isActive());
    QSignalSpy resets(&ds, &Dataset::rowsReset);
    // Closing the connection ends its transaction and closes the dataset on it, dropping the
    // pending row.
    connection.close();
    QVERIFY(!transaction.isActive());
    QCOMPARE(ds.state(), Dataset::State::Inactive);
    // One reset empties the rows, so value() has nothing left to read.
    QCOMPARE(resets.count(), 1);
    QVERIFY(!ds.value(0, 0).isValid());
    Result<void> reopened = ds.open();
    // With the connection closed the dataset cannot open again, and the error must contain the
    // text checked below.
    QVERIFY(!reopened.ok());
    QVERIFY(reopened.error().message.contains(QStringLiteral("bağlantısı açık değil")));
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
