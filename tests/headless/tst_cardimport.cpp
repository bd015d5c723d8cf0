// Importing cards into a real database: the plan that leaves out what Windows-1254 cannot hold or
// a column cannot take (and says so, by card and field), the one-transaction insert with keys from
// the generator and the new group names, undoing an import as a whole, and reading the cards back
// for export.

#include "headless/cardio/CardMerge.h"
#include "headless/cardio/CardStore.h"
#include "headless/cardio/DuplicateFinder.h"
#include "headless/cardio/VCardMapping.h"
#include "headless/cardio/VCardParser.h"
#include "support/TestDatabase.h"

#include "core/Clock.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lorvan;
using namespace lorvan::cardio;

namespace {

// A fake PNG photo blob: an 8-byte header plus 200 bytes of 0x01. The file stores it
// base64-encoded, and the database must return it byte for byte.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\x01');

QByteArray fixture()
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaya;İsmail;;;\r\nORG:Öz Gıda A.Ş.\r\nTEL;TYPE=CELL:0532 123 45 67\r\n"
           "CATEGORIES:Müşteri\r\nBDAY:1985-12-01\r\nNOTE:Çay sever\r\nPHOTO;ENCODING=b;TYPE=PNG:"
           + kPng.toBase64()
           + "\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Петров;Иван;;;\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Su;Irmak;;;\r\nTEL;TYPE=CELL:1\r\nTEL;TYPE=CELL:2\r\nTEL;TYPE=CELL:3\r\n"
             "CATEGORIES:Aile\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:"
           + QByteArray(61, 'U')
           + ";Uzun;;;\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ak;Şule;;;\r\nEND:VCARD\r\n";
}

} // namespace

class TestCardImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void planLeavesOutWhatCannotBeStored();
    void insertsInOneTransactionAndUndoes();
    void readsCardsBackForExport();
    void findsAndMergesDuplicates();

private:
    int count(const QString &sql);
    QList<CardRecord> records();

    // Holds the database file for the whole run; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    db::Connection m_connection;
    db::Connection m_reader; // a connection of its own sees only what was committed
    // The writing transaction used by the code under test; it is shared across all test functions,
    // so their order matters.
    std::unique_ptr<db::Transaction> m_tra;
    std::unique_ptr<db::Transaction> m_readTra;
};

void TestCardImport::initTestCase()
{
    // Both connections open the same file, so whatever the writer commits becomes visible to the
    // reader.
    test::useBuildFirebird();
    const QString path = test::createTestDatabase(m_dir.filePath(u"kart.fdb"_qs));
    QVERIFY(!path.isEmpty());
    db::ConnectionParams p;
    p.database = path;
    QVERIFY(m_connection.open(p).ok());
    QVERIFY(m_reader.open(p).ok());
    m_tra = std::make_unique<db::Transaction>(&m_connection);
    m_readTra = std::make_unique<db::Transaction>(&m_reader);
    {
        db::Statement group(m_tra.get(),
                            u"INSERT INTO GRUP (GRUP_ID, GRUP_ADI) VALUES (GEN_ID(GEN_GRUP_ID, 1), 'Aile')"_qs);
        QVERIFY(group.execute().ok());
        // Keys already used: the import must go on from the generator.
        db::Statement gen(m_tra.get(), u"SELECT GEN_ID(GEN_KART_ID, 40) FROM RDB$DATABASE"_qs);
        QVERIFY(gen.scalar().ok());
    }
    QVERIFY(m_tra->commit().ok());
    // Fixes the clock so the KAYIT_TARIHI written by the import can be compared with an exact day.
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
}

void TestCardImport::cleanupTestCase()
{
    // Resets the clock so the fixed time does not leak out of this test case.
    Clock::reset();
    (void)m_readTra->commit();
    // The transactions are released before their connections are closed.
    m_tra.reset();
    m_readTra.reset();
    m_connection.close();
    m_reader.close();
}

// Runs a scalar query on the reader connection and returns it as an int, or -1 after recording a
// failure.
int TestCardImport::count(const QString &sql)
{
    (void)m_readTra->commitRetaining();
    db::Statement s(m_readTra.get(), sql);
    Result<QVariant> v = s.scalar();
    if (!v) {
        QTest::qFail(qPrintable(v.error().message), __FILE__, __LINE__);
        return -1;
    }
    return v.value().toInt();
}

// Parses the fixture and maps each vCard to a CardRecord, failing the test and returning an empty
// list on a parse error.
QList<CardRecord> TestCardImport::records()
{
    Result<QList<VCard>> cards = VCardParser::parse(fixture());
    if (!cards) {
        QTest::qFail(qPrintable(cards.error().message), __FILE__, __LINE__);
        return {};
    }
    QList<CardRecord> out;
    for (const VCard &c : cards.value())
        out << VCardMapping::toRecord(c);
    return out;
}

void TestCardImport::planLeavesOutWhatCannotBeStored()
{
    // The column widths come from the real table, so the 60-character SOYADI limit below is the
    // database's own, not a test constant.
    Result<QHash<QString, int>> widths = CardStore::columnWidths(m_tra.get());
    QVERIFY(widths.ok());
    QCOMPARE(widths.value().value(u"SOYADI"_qs), 60);
    QCOMPARE(widths.value().value(u"ADI_SOYADI"_qs), 150);
    const ImportPlan plan = CardStore::plan(records(), widths.value());
    // Cards 1, 3 and 5 are accepted. Card 2 is refused for characters Windows-1254 cannot hold and
    // card 4 for its 61-character surname.
    QCOMPARE(plan.accepted.size(), 3);
    // The summary names each refused card by its position, its starting line and its name, and
    // lists every failing field. Card 2 fails on both ADI and SOYADI.
    QCOMPARE(plan.summary(),
             u"3 kart eklenecek, 2 kart atlanacak: 2. kart (satır 11) \"Иван Петров\": ADI alanındaki \"И\" harfi "
             "Windows-1254 ile yazılamaz, SOYADI alanındaki \"П\" harfi Windows-1254 ile yazılamaz; 4. kart (satır 23) "
             "\"Uzun UUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU\": SOYADI alanı en çok 60 karakter "
             "alır, 61 karakter var."_qs);
    // A card that loses some data but is still stored gets a warning, not a refusal. Here it is
    // card 3's third mobile, which goes into the notes instead.
    QCOMPARE(plan.warnings,
             QStringList{u"3. kart (satır 15) \"Irmak Su\": TEL \"3\" için yer yok; notlara eklendi."_qs});
}

void TestCardImport::insertsInOneTransactionAndUndoes()
{
    Result<QHash<QString, int>> widths = CardStore::columnWidths(m_tra.get());
    QVERIFY(widths.ok());
    const ImportPlan plan = CardStore::plan(records(), widths.value());
    // insert is given the plan, not the raw records, so only the accepted cards are written.
    Result<ImportedCards> done = CardStore::insert(m_tra.get(), plan);
    QVERIFY2(done.ok(), qPrintable(done ? QString() : done.error().message));
    // The three accepted cards take the next three generator values in plan order.
    QCOMPARE(done.value().cardIds, (QList<int>{41, 42, 43}));
    QCOMPARE(done.value().addedGroups, QStringList{u"Müşteri"_qs}); // "Aile" was there
    // The reader only sees committed data, so these counts show that insert has committed its
    // work.
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), 3);
    QCOMPARE(count(u"SELECT COUNT(*) FROM GRUP"_qs), 2);

    // What the other connection reads of the first card.
    (void)m_readTra->commitRetaining();
    db::Statement q(m_readTra.get(), u"SELECT ADI, SOYADI, ADI_SOYADI, UNVANI, CEP_TEL_1, GRUP, DOGUM_TARIHI, NOTLAR, "
                                     "KART_RESMI, KAYIT_TARIHI, FIRMA_SAHIS, SEC FROM KART WHERE KART_ID = 41"_qs);
    QVERIFY(q.open().ok());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"İsmail"_qs);
    QCOMPARE(q.value(1).toString(), u"Kaya"_qs);
    QCOMPARE(q.value(2).toString(), u"İsmail Kaya"_qs);
    QCOMPARE(q.value(3).toString(), u"Öz Gıda A.Ş."_qs);
    QCOMPARE(q.value(4).toString(), u"0532 123 45 67"_qs);
    QCOMPARE(q.value(5).toString(), u"Müşteri"_qs);
    // BDAY is stored as a timestamp at midnight.
    QCOMPARE(q.value(6).toDateTime(), QDateTime(QDate(1985, 12, 1), QTime(0, 0)));
    QCOMPARE(q.value(7).toString(), u"Çay sever"_qs);
    QCOMPARE(q.value(8).toByteArray(), kPng);
    // KAYIT_TARIHI is the fixed clock's day, truncated to midnight.
    QCOMPARE(q.value(9).toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    // No FIRMA_SAHIS came from the file, and the stored value is S.
    QCOMPARE(q.value(10).toString(), u"S"_qs);
    QCOMPARE(q.value(11).toString(), u"H"_qs);
    q.close();
    // Card 42 is Irmak Su. The mobile that did not fit was written into NOTLAR as "TEL: 3".
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART WHERE KART_ID = 42 AND NOTLAR = 'TEL: 3'"_qs), 1);

    // undo is given what insert returned: the card ids and the groups it created.
    QVERIFY(CardStore::undo(m_tra.get(), done.value()).ok());
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), 0);
    // The group that existed before the import survives undo. Only the group the import created is
    // removed, leaving one.
    QCOMPARE(count(u"SELECT COUNT(*) FROM GRUP WHERE GRUP_ADI = 'Aile'"_qs), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM GRUP"_qs), 1);
}

void TestCardImport::readsCardsBackForExport()
{
    // The previous test undid its import, but the generator does not go back, so the ids here are
    // new. That is why the query uses the id insert returned.
    const ImportPlan plan = CardStore::plan(records(), CardStore::columnWidths(m_tra.get()).value());
    Result<ImportedCards> done = CardStore::insert(m_tra.get(), plan);
    QVERIFY(done.ok());
    Result<QList<CardRecord>> back = CardStore::read(
        m_tra.get(), u"SELECT * FROM KART WHERE KART_ID IN (%1) ORDER BY KART_ID"_qs.arg(done.value().cardIds.first()));
    QVERIFY(back.ok());
    QCOMPARE(back.value().size(), 1);
    CardRecord expected = plan.accepted.first();
    const CardRecord &got = back.value().first();
    // The database adds what the file did not carry; everything from the file comes back equal.
    for (auto it = expected.fields.cbegin(); it != expected.fields.cend(); ++it)
        QCOMPARE(got.fields.value(it.key()), it.value());
    QCOMPARE(got.fields.value(u"ADI"_qs), QVariant(u"İsmail"_qs));
    // Undoes this import too, so the duplicate test starts with an empty KART table.
    QVERIFY(CardStore::undo(m_tra.get(), done.value()).ok());
}

void TestCardImport::findsAndMergesDuplicates()
{
    {
        // Rows are inserted directly with explicit ids, bypassing the generator, so the finder and
        // merge read rows that were never imported.
        db::Statement add(m_tra.get(),
                          u"INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, CEP_TEL_1, MAIL, NOTLAR, "
                          "ISTIHBARAT, DOGUM_TARIHI, KART_RESMI) VALUES (:ID, :ADI, :SOYADI, :UNVANI, :CEP, "
                          ":MAIL, :NOT, :IST, :DOGUM, :RESIM)"_qs);
        const struct {
            int id;
            const char16_t *adi, *soyadi, *unvani, *cep, *mail, *notlar, *istihbarat;
            QDate dogum;
            QByteArray resim;
        } cards[] = {
            {201, u"İsmail", u"Kaya", u"Müdür", u"0532 123 45 67", nullptr, u"Birinci not", u"Gizli bir", {}, {}},
            {205, u"ISMAIL", u"KAYA", u"Genel Müdür", nullptr, u"ismail@ornek.tr", u"İkinci not", nullptr,
             QDate(1985, 12, 1), kPng},
            {207, u"İ.", u"Kaya", nullptr, u"+905321234567", nullptr, u"Birinci not", u"Gizli iki", {}, {}},
            {209, u"Şule", u"Ak", nullptr, nullptr, nullptr, u"Başka", nullptr, {}, {}},
        };
        // A null pointer becomes a null QVariant, so the column is stored as NULL rather than as
        // an empty string.
        auto orNull = [](const char16_t *t) { return t ? QVariant(QString::fromUtf16(t)) : QVariant(); };
        for (const auto &c : cards) {
            add.setParam(u"ID"_qs, c.id);
            add.setParam(u"ADI"_qs, orNull(c.adi));
            add.setParam(u"SOYADI"_qs, orNull(c.soyadi));
            add.setParam(u"UNVANI"_qs, orNull(c.unvani));
            add.setParam(u"CEP"_qs, orNull(c.cep));
            add.setParam(u"MAIL"_qs, orNull(c.mail));
            add.setParam(u"NOT"_qs, orNull(c.notlar));
            add.setParam(u"IST"_qs, orNull(c.istihbarat));
            // An invalid (default) date and an empty photo are also written as NULL.
            add.setParam(u"DOGUM"_qs, c.dogum.isValid() ? QVariant(QDateTime(c.dogum, QTime(0, 0))) : QVariant());
            add.setParam(u"RESIM"_qs, c.resim.isEmpty() ? QVariant() : QVariant(c.resim));
            QVERIFY(add.execute().ok());
        }
    }
    // Commits so the rows are visible to the reader connection used for the checks below.
    QVERIFY(m_tra->commit().ok());

    // 201 and 205 by the name, 207 with 201 by the mobile number written another way.
    Result<QList<DuplicateFinder::Group>> groups = DuplicateFinder::find(m_tra.get());
    QVERIFY(groups.ok());
    // 201 and 205 fold to the same name, and 207's mobile normalises to 201's. Card 209 shares
    // nothing with them, so there is one group.
    QCOMPARE(groups.value().size(), 1);
    QCOMPARE(groups.value().first().ids, (QList<int>{201, 205, 207}));

    Result<QList<CardRecord>> cards = CardMerge::load(m_tra.get(), groups.value().first().ids);
    QVERIFY(cards.ok());
    // The fields whose values differ across the group are ADI, SOYADI, UNVANI and CEP_TEL_1, where
    // the mobile differs only in spelling. MAIL and birthday appear on just one card and the notes
    // are combined, so none of those is listed.
    QCOMPARE(CardMerge::conflicts(cards.value()),
             (QStringList{u"ADI"_qs, u"SOYADI"_qs, u"UNVANI"_qs, u"CEP_TEL_1"_qs}));
    Result<int> kept =
        CardMerge::merge(m_tra.get(), cards.value(), {{u"ADI"_qs, u"İsmail"_qs}, {u"UNVANI"_qs, u"Genel Müdür"_qs}});
    QVERIFY2(kept.ok(), qPrintable(kept ? QString() : kept.error().message));
    // The card with the lowest id, 201, is the one kept.
    QCOMPARE(kept.value(), 201);

    // Of the four cards only 201 and 209 remain, so merge has deleted 205 and 207 and committed.
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART WHERE KART_ID IN (201, 205, 207, 209)"_qs), 2);
    (void)m_readTra->commitRetaining();
    db::Statement q(m_readTra.get(), u"SELECT ADI_SOYADI, UNVANI, CEP_TEL_1, MAIL, NOTLAR, ISTIHBARAT, DOGUM_TARIHI, "
                                     "KART_RESMI FROM KART WHERE KART_ID = 201"_qs);
    QVERIFY(q.open().ok());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), u"İsmail Kaya"_qs); // no choice for SOYADI: the oldest card's
    QCOMPARE(q.value(1).toString(), u"Genel Müdür"_qs);
    QCOMPARE(q.value(2).toString(), u"0532 123 45 67"_qs);
    QCOMPARE(q.value(3).toString(), u"ismail@ornek.tr"_qs); // only on one card: kept
    // The note "Birinci not" is on both 201 and 207 but appears once. The texts are joined with a
    // line feed.
    QCOMPARE(q.value(4).toString(), u"Birinci not\nİkinci not"_qs); // every text, each once
    QCOMPARE(q.value(5).toString(), u"Gizli bir\nGizli iki"_qs);
    // The birthday and photo exist only on 205 and are carried over to the kept card.
    QCOMPARE(q.value(6).toDateTime(), QDateTime(QDate(1985, 12, 1), QTime(0, 0)));
    QCOMPARE(q.value(7).toByteArray(), kPng);
}

QTEST_GUILESS_MAIN(TestCardImport)
#include "tst_cardimport.moc"
