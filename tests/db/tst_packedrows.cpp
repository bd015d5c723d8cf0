// The dataset's packed rows on their own: messages laid out as the database lays them out, read back cell by cell
// in any order across rows of many columns with NULLs between them, texts long enough for two- and three-byte
// lengths, blobs kept by id and inline, and rows inserted, replaced and removed between reads.

#include "db/PackedRows.h"

#include <QDateTime>
#include <QTest>

#include <ibase.h>

#include <cstring>

using namespace lorvan::db;

namespace {

struct Field {
    const char *name;
    unsigned type;
    unsigned length; // bytes of the value (for varying text: its capacity)
    int subType = 0;
    int scale = 0;
};

// The columns with their message offsets, as the engine places them: each value aligned, its null flag after it.
QList<MessageColumn> layOut(const QList<Field> &fields, unsigned *messageLength)
{
    QList<MessageColumn> columns;
    unsigned at = 0;
    for (const Field &f : fields) {
        MessageColumn c;
        c.info.name = QString::fromLatin1(f.name);
        c.type = f.type;
        c.length = f.length;
        c.subType = f.subType;
        c.scale = f.scale;
        c.info.type = FieldCodec::fieldType(f.type, f.subType, f.scale);
        at = (at + 7) & ~7u;
        c.offset = at;
        at += f.length + (f.type == SQL_VARYING ? 2 : 0);
        at = (at + 1) & ~1u;
        c.nullOffset = at;
        at += 2;
        columns.append(c);
    }
    *messageLength = at;
    return columns;
}

const QList<Field> kFields = {
    {"ID", SQL_LONG, 4},       {"AD", SQL_VARYING, 20000}, {"KOD", SQL_TEXT, 6},        {"TUTAR", SQL_INT64, 8, 0, -2},
    {"GUN", SQL_TIMESTAMP, 8}, {"NOT", SQL_BLOB, 8, 1},    {"SAAT", SQL_TYPE_TIME, 4},  {"RESIM", SQL_BLOB, 8, 0},
    {"KISA", SQL_SHORT, 2},    {"ORAN", SQL_DOUBLE, 8},    {"TARIH", SQL_TYPE_DATE, 4}, {"SON", SQL_VARYING, 10},
};

// A message of the columns holding the values (an invalid QVariant: NULL). Blobs hold the id given as the value.
std::vector<unsigned char> message(const QList<MessageColumn> &columns, unsigned length, const QList<QVariant> &values)
{
    std::vector<unsigned char> msg(length, 0xAB); // garbage where nothing is written
    for (int i = 0; i < columns.size(); ++i) {
        const MessageColumn &c = columns.at(i);
        const QVariant &v = values.at(i);
        if (FieldCodec::isBlob(c.type) && v.isValid()) {
            const short notNull = 0;
            std::memcpy(msg.data() + c.nullOffset, &notNull, sizeof notNull);
            ISC_QUAD id{ISC_LONG(v.toInt()), ISC_ULONG(v.toInt() * 3)};
            std::memcpy(msg.data() + c.offset, &id, sizeof id);
            continue;
        }
        const lorvan::Result<QByteArray> bytes = FieldCodec::bytesOf(v);
        FieldCodec::encode(c, v, bytes ? bytes.value() : QByteArray(), msg.data(), {});
    }
    return msg;
}

} // namespace

class TestPackedRows : public QObject {
    Q_OBJECT

private slots:
    void cellsReadBackInAnyOrder();
    void editsBetweenReads();
};

void TestPackedRows::cellsReadBackInAnyOrder()
{
    unsigned length = 0;
    const QList<MessageColumn> columns = layOut(kFields, &length);
    PackedRows rows;
    rows.setColumns(columns);

    const QString longText = QString(17000, QChar(0x015F)); // three bytes of length
    const QString middleText = QString(300, QLatin1Char('a')); // two bytes of length
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 30, 120));
    const QList<QList<QVariant>> stored = {
        {1, longText, QStringLiteral("AB  "), 12.34, when, 7, QTime(1, 2, 3, 400), QVariant(), qint32(-5), 0.25,
         QDate(1858, 11, 17), QStringLiteral("son")},
        {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QStringLiteral("yalnız")},
        {3, middleText, QStringLiteral("ĞÜŞİÖÇ"), -0.01, QVariant(), QVariant(), QTime(0, 0), 9, QVariant(), -1e10,
         QDate(2100, 1, 1), QString()},
    };
    for (const QList<QVariant> &values : stored) {
        const std::vector<unsigned char> msg = message(columns, length, values);
        rows.appendMessage(msg.data());
    }
    QCOMPARE(rows.rowCount(), 3);

    QList<ISC_QUAD> fetched;
    const PackedRows::BlobFetch fetch = [&](const ISC_QUAD &id) -> std::optional<QByteArray> {
        fetched << id;
        return QByteArray("blob ") + QByteArray::number(id.gds_quad_high);
    };
    auto expected = [&](int row, int col) -> QVariant {
        const QVariant v = stored.at(row).at(col);
        const MessageColumn &c = columns.at(col);
        if (!v.isValid())
            return v;
        if (FieldCodec::isBlob(c.type)) // what the fetch hands out for that id, as the column's kind
            return FieldCodec::decodeBlob(c, "blob " + QByteArray::number(v.toInt()));
        if (c.type == SQL_TEXT)
            return v.toString().trimmed();
        return v;
    };

    // Across rows and backwards within a row: the remembered offsets of the last row must never leak.
    for (int col = int(columns.size()) - 1; col >= 0; --col) {
        for (int row : {2, 0, 1, 0}) {
            const QVariant got = rows.value(row, col, fetch);
            const QVariant want = expected(row, col);
            QVERIFY2(got.isValid() == want.isValid() && (!want.isValid() || got == want),
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(col).arg(got.toString())));
        }
    }
    // A blob is read only when its cell is, by the id the message held.
    QVERIFY(!fetched.isEmpty());
    QCOMPARE(fetched.first().gds_quad_high, 9);
    QCOMPARE(fetched.first().gds_quad_low, ISC_ULONG(27));

    // A blob that cannot be read is NULL.
    QVERIFY(!rows.value(0, 5, [](const ISC_QUAD &) { return std::optional<QByteArray>(); }).isValid());
    // Outside the rows and columns: nothing.
    QVERIFY(!rows.value(3, 0, fetch).isValid());
    QVERIFY(!rows.value(0, int(columns.size()), fetch).isValid());
}

void TestPackedRows::editsBetweenReads()
{
    unsigned length = 0;
    const QList<MessageColumn> columns = layOut(kFields, &length);
    PackedRows rows;
    rows.setColumns(columns);
    const PackedRows::BlobFetch noBlobs = [](const ISC_QUAD &) -> std::optional<QByteArray> {
        QTest::qFail("an inline blob was fetched", __FILE__, __LINE__);
        return std::nullopt;
    };
    QList<QVariant> first(columns.size());
    first[0] = 1;
    first[11] = QStringLiteral("bir");
    const std::vector<unsigned char> msg = message(columns, length, first);
    rows.appendMessage(msg.data());
    const qint64 before = rows.memoryUsage();

    // Values typed in the program, blobs inline.
    const QByteArray picture("\0\1\2\377", 4);
    QList<QVariant> typed = {2,
                             QString(200, QChar(0x0130)),
                             QStringLiteral("x "),
                             1234.5,
                             QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                             QStringLiteral("Not: ç"),
                             QTime(23, 59, 59, 999),
                             picture,
                             qint32(32767),
                             2.5,
                             QDate(2024, 2, 29),
                             QStringLiteral("iki")};
    QCOMPARE(rows.value(0, 11, noBlobs), QVariant(QStringLiteral("bir"))); // row 0 remembered
    rows.insert(0, typed);
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(0, 11, noBlobs), QVariant(QStringLiteral("iki")));
    QCOMPARE(rows.value(1, 11, noBlobs), QVariant(QStringLiteral("bir")));
    QCOMPARE(rows.value(0, 2, noBlobs), QVariant(QStringLiteral("x"))); // fixed text keeps no filling blanks
    QCOMPARE(rows.value(0, 5, noBlobs), QVariant(QStringLiteral("Not: ç")));
    QCOMPARE(rows.value(0, 7, noBlobs), QVariant(picture));
    QCOMPARE(rows.value(0, 3, noBlobs), QVariant(1234.5));
    QCOMPARE(rows.value(0, 6, noBlobs), QVariant(QTime(23, 59, 59, 999)));
    QCOMPARE(rows.value(0, 10, noBlobs), QVariant(QDate(2024, 2, 29)));
    QVERIFY(rows.memoryUsage() > before);

    // Replacing the row just read gives the new values, not the remembered offsets of the old ones.
    typed[1] = QVariant();
    typed[5] = QString(20000, QLatin1Char('u'));
    typed[11] = QStringLiteral("üç");
    rows.replace(0, typed);
    QVERIFY(!rows.value(0, 1, noBlobs).isValid());
    QCOMPARE(rows.value(0, 5, noBlobs).toString().size(), 20000);
    QCOMPARE(rows.value(0, 11, noBlobs), QVariant(QStringLiteral("üç")));

    rows.remove(0);
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, 0, noBlobs), QVariant(1));
    QCOMPARE(rows.value(0, 11, noBlobs), QVariant(QStringLiteral("bir")));
    rows.clear();
    QCOMPARE(rows.rowCount(), 0);
    QVERIFY(!rows.value(0, 0, noBlobs).isValid());
}

QTEST_GUILESS_MAIN(TestPackedRows)
#include "tst_packedrows.moc"
