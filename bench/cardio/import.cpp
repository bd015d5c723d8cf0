// Importing 100,000 cards from a vCard file (read, mapped, checked, inserted in one transaction)
// against inserting the same rows bare in the same run: one prepared INSERT with the values
// already in hand, one commit, into a database of its own. Last line: "ratio <import / bare>".

#include "core/text/Windows1254.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/cardio/CardStore.h"
#include "headless/cardio/VCardMapping.h"
#include "headless/cardio/VCardParser.h"
#include "headless/cardio/VCardWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace lorvan;

namespace {

// Builds count records of twelve fields each, numbered from 1. For i = 7 that gives "Ayşe" (7 % 6
// = 1), "Çelik 7" (7 % 5 = 2), mobile "05000000007", office "0212 0000007" and GRUP "Müşteri";
// only multiples of three get "Tedarikçi".
QList<cardio::CardRecord> makeCards(int count)
{
    static const QStringList given = {u"Ahmet"_qs, u"Ayşe"_qs, u"Çağrı"_qs, u"İbrahim"_qs, u"Işıl"_qs, u"Ömer"_qs};
    static const QStringList family = {u"Yılmaz"_qs, u"Şahin"_qs, u"Çelik"_qs, u"Öztürk"_qs, u"Doğan"_qs};
    QList<cardio::CardRecord> out;
    out.reserve(count);
    for (int i = 1; i <= count; ++i) {
        cardio::CardRecord r;
        r.fields = {{u"ADI"_qs, given.at(i % given.size())},
                    {u"SOYADI"_qs, family.at(i % family.size()) + u' ' + QString::number(i)},
                    {u"CEP_TEL_1"_qs, u"05%1"_qs.arg(i, 9, 10, QLatin1Char('0'))},
                    {u"IS_TEL_1"_qs, u"0212 %1"_qs.arg(i, 7, 10, QLatin1Char('0'))},
                    {u"MAIL"_qs, u"kisi%1@ornek.com.tr"_qs.arg(i)},
                    {u"IS_ADRES_1"_qs, u"Atatürk Cad. No: %1"_qs.arg(i % 200)},
                    {u"IS_IL"_qs, u"İstanbul"_qs},
                    {u"IS_ILCE"_qs, u"Şişli"_qs},
                    {u"DOGUM_TARIHI"_qs, QDate(1950, 1, 1).addDays(i % 20000)},
                    {u"NOTLAR"_qs, u"Not %1: çay sever, öğlen arar."_qs.arg(i)},
                    {u"GRUP"_qs, i % 3 ? u"Müşteri"_qs : u"Tedarikçi"_qs},
                    {u"FIRMA_SAHIS"_qs, u"S"_qs}};
        out << r;
    }
    return out;
}

// Creates a database file from the schema and opens the given connection on it. Either failure
// prints its reason and returns false.
bool openNew(const QString &path, db::Connection &connection)
{
    if (auto created = db::Connection::createDatabase(path, db::Schema::sql()); !created) {
        std::fprintf(stderr, "create: %s\n", qPrintable(created.error().message));
        return false;
    }
    db::ConnectionParams params;
    params.database = path;
    if (auto opened = connection.open(params); !opened) {
        std::fprintf(stderr, "open: %s\n", qPrintable(opened.error().message));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    db::FirebirdEnvironment::useProgramFolder(QStringLiteral(LORVAN_PROGRAM_DIR));
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QList<cardio::CardRecord> cards = makeCards(count);
    // The vCard bytes are written before any clock starts, so neither measurement includes
    // generating them.
    const QByteArray vcf = cardio::VCardWriter::write(cards, cardio::VCardMapping::Version::V30);

    // Bare: the same rows, values in hand, one prepared insert.
    db::Connection bareDb;
    if (!openNew(dir.filePath(u"bare.fdb"_qs), bareDb))
        return 1;
    QElapsedTimer timer;
    // The bare time covers the transaction, preparing the insert, every row and the commit, but
    // not creating the database.
    timer.start();
    {
        db::Transaction tra(&bareDb);
        // The import's own column list is used, so the bare insert fills the same columns as the
        // import.
        const QStringList columns = cardio::CardStore::importColumns();
        QStringList params;
        for (const QString &c : columns)
            params << u':' + c;
        // With columns ADI and SOYADI the text would be "INSERT INTO KART (KART_ID, KAYIT_TARIHI,
        // ADI, SOYADI) VALUES (:KART_ID, :KAYIT, :ADI, :SOYADI)". Each parameter is named after
        // its column, which the setParam calls below rely on.
        db::Statement insert(&tra, u"INSERT INTO KART (KART_ID, KAYIT_TARIHI, %1) VALUES (:KART_ID, :KAYIT, %2)"_qs.arg(
                                       columns.join(u", "_qs), params.join(u", "_qs)));
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        for (int i = 0; i < cards.size(); ++i) {
            // IDs run from 1 to count, and every row gets today at midnight as its registration
            // time.
            insert.setParam(u"KART_ID"_qs, i + 1);
            insert.setParam(u"KAYIT"_qs, today);
            for (const QString &c : columns) {
                QVariant v = cards.at(i).fields.value(c);
                // Dates are bound as timestamps at midnight, so a DOGUM_TARIHI of 1950-01-08 goes
                // in as 1950-01-08 00:00.
                if (v.typeId() == QMetaType::QDate)
                    v = QDateTime(v.toDate(), QTime(0, 0));
                insert.setParam(c, v);
            }
            if (auto done = insert.execute(); !done) {
                std::fprintf(stderr, "bare insert: %s\n", qPrintable(done.error().message));
                return 1;
            }
        }
        if (!tra.commit()) {
            std::fprintf(stderr, "bare commit failed\n");
            return 1;
        }
    }
    const double bare = double(timer.nsecsElapsed()) / 1e6;

    // The import as the program runs it, from the file's bytes.
    db::Connection importDb;
    if (!openNew(dir.filePath(u"import.fdb"_qs), importDb))
        return 1;
    // The timer is read three times without restarting, so parseMs, planMs and imported are
    // cumulative. The printout takes their differences to split out the map-and-check and insert
    // shares.
    timer.restart();
    Result<QList<cardio::VCard>> parsed = cardio::VCardParser::parse(vcf);
    if (!parsed) {
        std::fprintf(stderr, "parse: %s\n", qPrintable(parsed.error().message));
        return 1;
    }
    const double parseMs = double(timer.nsecsElapsed()) / 1e6;
    QList<cardio::CardRecord> records;
    records.reserve(parsed.value().size());
    // Mapping each parsed card back to a record counts toward the map-and-check share.
    for (const cardio::VCard &c : parsed.value())
        records << cardio::VCardMapping::toRecord(c);
    db::Transaction tra(&importDb);
    // Column widths are read from the database inside the import's transaction; a failure ends the
    // run with 1 and prints nothing.
    Result<QHash<QString, int>> widths = cardio::CardStore::columnWidths(&tra);
    if (!widths)
        return 1;
    const cardio::ImportPlan plan = cardio::CardStore::plan(records, widths.value());
    const double planMs = double(timer.nsecsElapsed()) / 1e6;
    // The insert runs in tra, opened before the widths were read. The card IDs it returns give the
    // count printed below.
    Result<cardio::ImportedCards> done = cardio::CardStore::insert(&tra, plan);
    if (!done) {
        std::fprintf(stderr, "import: %s\n", qPrintable(done.error().message));
        return 1;
    }
    const double imported = double(timer.nsecsElapsed()) / 1e6;
    std::printf("cards %d, file %.1f MB\n", count, double(vcf.size()) / 1e6);
    std::printf("bare insert %.0f ms\n", bare);
    std::printf("import %.0f ms (parse %.0f, map and check %.0f, insert %.0f), %lld cards in\n", imported, parseMs,
                planMs - parseMs, imported - planMs, static_cast<long long>(done.value().cardIds.size()));
    // Import time over bare time: 4,200 ms over 1,400 ms prints "ratio 3.00".
    std::printf("ratio %.2f\n", imported / bare);
    return 0;
}
