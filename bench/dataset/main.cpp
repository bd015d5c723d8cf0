// Opening the card list through Dataset against a bare fetch loop over the same statement.
// Loads 100,000 generated cards into a temporary database, then times both several times and
// keeps the best of each. Last line: "ratio <dataset time / bare time>".

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/FirebirdEnvironment.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace lorvan;
using namespace lorvan::db;

namespace {

// Pool of 27 given names that load picks from uniformly. At the default 100,000 cards each name
// lands on roughly 3,700 rows, so the ORDER BY ADI query sorts heavily tied keys.
const QStringList kGiven = {"Ahmet",  "Mehmet",  "Ayşe",  "Fatma",  "Mustafa", "Emine",  "Ali",   "Hatice", "Hüseyin",
                            "Zeynep", "İbrahim", "Elif",  "Hasan",  "Şükrü",   "Gülşen", "Özlem", "Çağrı",  "Ömer",
                            "Yıldız", "Ebru",    "Murat", "Serkan", "Öznur",   "Işıl",   "Tuğba", "Gökhan", "Şeyma"};
// Surnames go into SOYADI and also through ascii() into MAIL and WEB, which is why they carry the
// Turkish letters that ascii() maps.
const QStringList kSurname = {"Yılmaz",  "Kaya",   "Demir", "Şahin",   "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın",
                              "Özdemir", "Arslan", "Doğan", "Kılıç",   "Aslan", "Çetin",  "Kara",     "Koç",    "Kurt",
                              "Özkan",   "Şimşek", "Polat", "Erdoğan", "Güneş", "Akgül",  "Işık",     "Uğur"};
// Cities, drawn separately for the work city (IL) and the home city (EVIL), so the two usually
// differ.
const QStringList kCity = {"İstanbul",   "Ankara",    "İzmir",     "Bursa",     "Antalya",
                           "Konya",      "Gaziantep", "Şanlıurfa", "Kocaeli",   "Mersin",
                           "Diyarbakır", "Eskişehir", "Muğla",     "Çanakkale", "Iğdır"};
const QStringList kDistrict = {"Kadıköy",  "Üsküdar", "Çankaya",   "Karşıyaka", "Nilüfer",    "Muratpaşa", "Selçuklu",
                               "Şahinbey", "İzmit",   "Yenişehir", "Bağlar",    "Odunpazarı", "Bodrum",    "Merkez"};
// Street names; load appends " No: n" with n in 1..150 for both the work and home address.
const QStringList kStreet = {"Atatürk Cad.",
                             "Cumhuriyet Mah. İnönü Sok.",
                             "Gazi Osman Paşa Bulvarı",
                             "Fevzi Çakmak Cad.",
                             "Kazım Karabekir Sok.",
                             "Mimar Sinan Mah. Lale Sok.",
                             "Şehit Öğretmen Sok.",
                             "Bağdat Cad.",
                             "İstiklal Cad.",
                             "Gül Sok."};
// Firm suffixes, used only on firm cards, where UNVANI becomes the surname followed by one of
// these.
const QStringList kFirm = {"Ticaret Ltd. Şti.", "İnşaat A.Ş.",       "Gıda San. ve Tic. A.Ş.",
                           "Danışmanlık",       "Tekstil Ltd. Şti.", "Mühendislik A.Ş.",
                           "Otomotiv",          "Yazılım Hizmetleri"};
const QStringList kJob = {"Mühendis", "Öğretmen", "Doktor", "Avukat", "Muhasebeci", "Esnaf", "Mimar", "Eczacı"};

// r.bounded(n) yields a value in [0, n), so the index is always inside the list and each entry is
// equally likely.
QString pick(QRandomGenerator &r, const QStringList &list) { return list.at(int(r.bounded(int(list.size())))); }

// Builds a landline-style number such as "0(312) 456 07 89": area code 200..499, a 200..999 block,
// then two groups of 0..99 zero-padded to two digits, so 7 prints as "07".
QString phone(QRandomGenerator &r)
{
    return QStringLiteral("0(%1) %2 %3 %4")
        .arg(200 + r.bounded(300))
        .arg(200 + r.bounded(800))
        .arg(r.bounded(100), 2, 10, QLatin1Char('0'))
        .arg(r.bounded(100), 2, 10, QLatin1Char('0'));
}

// Replaces each letter of from with the letter at the same index in to, then lower-cases, e.g.
// "Çelik" becomes "Celik" and then "celik". The two strings must stay aligned one to one. Mapping
// before lowering means "İ" and "I" come out as plain "i".
QString ascii(QString s)
{
    static const QString from = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    static const QString to = QStringLiteral("cgiosuCGIOSU");
    for (int i = 0; i < from.size(); ++i)
        s.replace(from.at(i), to.at(i));
    return s.toLower();
}

// Inserts count cards with KART_ID 1..count through one prepared statement, rebinding every
// parameter for each row, and commits once at the end. It returns false at the first failed insert
// without committing; otherwise the commit's result decides.
bool load(Transaction *tra, int count)
{
    // The VALUES placeholders use their own names (:ADRES1 for IS_ADRES_1, :TC for TCKIMLIK), and
    // setParam below must use these placeholder names, not the column names.
    Statement insert(
        tra,
        QStringLiteral(
            "INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, MESLEGI, GRUP, IS_ADRES_1, IS_ADRES_2, IS_IL, IS_ILCE, "
            "IS_TEL_1, IS_POSTA_KODU, FAKS, WEB, MAIL, EV_ADRES_1, EV_IL, EV_ILCE, EV_TEL, CEP_TEL_1, DOGUM_TARIHI, "
            "KAYIT_TARIHI, FIRMA_SAHIS, TCKIMLIK, NOTLAR) VALUES (:ID, :ADI, :SOYADI, :UNVANI, :MESLEGI, :GRUP, :ADRES1, "
            ":ADRES2, :IL, :ILCE, :TEL, :PK, :FAKS, :WEB, :MAIL, :EVADRES, :EVIL, :EVILCE, :EVTEL, :CEP, :DOGUM, "
            ":KAYIT, :FS, :TC, :NOTLAR)"));
    // A fixed seed makes every run generate the same cards, so timings from different runs measure
    // the same data.
    QRandomGenerator r(20261213);
    // Taken once, so every registration time counts back from the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 1; i <= count; ++i) {
        // All values come from one generator in statement order. Reordering, adding or dropping
        // any draw changes every later card.
        const QString given = pick(r, kGiven);
        const QString surname = pick(r, kSurname);
        // bounded(5) == 0 holds about one time in five. That single flag decides UNVANI, WEB and
        // FS together, so the three stay consistent for each card.
        const bool firm = r.bounded(5) == 0;
        insert.setParam("ID", i);
        insert.setParam("ADI", given);
        insert.setParam("SOYADI", surname);
        insert.setParam("UNVANI", firm ? surname + QLatin1Char(' ') + pick(r, kFirm) : QVariant());
        insert.setParam("MESLEGI", pick(r, kJob));
        // bounded(3) is nonzero two times in three, giving roughly two thirds "Müşteri" and one
        // third "Tedarikçi".
        insert.setParam("GRUP", r.bounded(3) ? QStringLiteral("Müşteri") : QStringLiteral("Tedarikçi"));
        insert.setParam("ADRES1", QStringLiteral("%1 No: %2").arg(pick(r, kStreet)).arg(1 + r.bounded(150)));
        insert.setParam("ADRES2", QStringLiteral("Kat: %1 Daire: %2").arg(1 + r.bounded(12)).arg(1 + r.bounded(40)));
        insert.setParam("IL", pick(r, kCity));
        insert.setParam("ILCE", pick(r, kDistrict));
        insert.setParam("TEL", phone(r));
        // Postal code 10000..89999, bound as a string rather than a number.
        insert.setParam("PK", QString::number(10000 + r.bounded(80000)));
        // Only about one card in four gets a fax. phone(r) is called only in that case, so the
        // generator's draw count varies from row to row.
        insert.setParam("FAKS", r.bounded(4) ? QVariant() : QVariant(phone(r)));
        insert.setParam("WEB", firm ? QStringLiteral("www.%1.com.tr").arg(ascii(surname)) : QVariant());
        insert.setParam("MAIL", QStringLiteral("%1.%2@ornek.com.tr").arg(ascii(given), ascii(surname)));
        insert.setParam("EVADRES", QStringLiteral("%1 No: %2").arg(pick(r, kStreet)).arg(1 + r.bounded(150)));
        insert.setParam("EVIL", pick(r, kCity));
        insert.setParam("EVILCE", pick(r, kDistrict));
        insert.setParam("EVTEL", phone(r));
        // Mobile number such as "0545 123 04 56": "05", then 30..59, a 100..999 block and two
        // zero-padded pairs.
        insert.setParam("CEP", QStringLiteral("05%1 %2 %3 %4")
                                   .arg(30 + r.bounded(30))
                                   .arg(100 + r.bounded(900))
                                   .arg(r.bounded(100), 2, 10, QLatin1Char('0'))
                                   .arg(r.bounded(100), 2, 10, QLatin1Char('0')));
        // The day stays within 1..28 so every month gives a valid date; the year runs from 1940 to
        // 2004.
        insert.setParam("DOGUM",
                        QDateTime(QDate(1940 + r.bounded(65), 1 + r.bounded(12), 1 + r.bounded(28)), QTime(0, 0)));
        // Registration time goes up to 300,000,000 seconds (about 9.5 years) before now.
        insert.setParam("KAYIT", now.addSecs(-qint64(r.bounded(300000000))));
        insert.setParam("FS", firm ? QStringLiteral("F") : QStringLiteral("S"));
        // Yields 10000000000 + k*100 with k in 0..899999998: always 11 digits ending in "00", at
        // most 99999999800.
        insert.setParam("TC", QString::number(10000000000LL + r.bounded(899999999) * 100LL));
        // Only about one card in ten carries the note text.
        insert.setParam("NOTLAR", r.bounded(10) == 0
                                      ? QVariant(QStringLiteral("Görüşme notu: fiyat teklifi "
                                                                "gönderildi, ödeme şartları konuşulacak."))
                                      : QVariant());
        // On the first failed insert, prints the error and abandons the load, leaving the
        // transaction uncommitted.
        if (Result<int> done = insert.execute(); !done) {
            std::fprintf(stderr, "insert: %s\n", qPrintable(done.error().message));
            return false;
        }
    }
    // A single commit covers all rows; the card count is not checked again here.
    return tra->commit().ok();
}

// The baseline: the same statement straight through the Firebird API, each row fetched into the
// message buffer and touched.
double bareFetch(Connection &connection, Transaction &tra, const QByteArray &sql, qint64 *rows)
{
    using namespace Firebird;
    // ThrowStatusWrapper turns any error status into an FbException, caught below, so the API
    // calls need no checks of their own.
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    // Stays -1 if any call throws; main treats a negative time as failure and exits with 1.
    double ms = -1;
    try {
        (void)tra.ensureStarted();
        // Timing starts after the transaction is running. It covers prepare, cursor open, every
        // fetch and close.
        QElapsedTimer timer;
        timer.start();
        // A length of 0 makes the API read the statement up to its terminating zero, which
        // constData() supplies.
        IStatement *stmt = connection.attachment()->prepare(&st, tra.handle(), 0, sql.constData(), 1,
                                                            IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        // One buffer, sized to the whole output message, is reused for every row.
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        // Byte offset of the output field at index 1 inside the message buffer.
        const unsigned adi = meta->getOffset(&st, 1);
        IResultSet *rs = stmt->openCursor(&st, tra.handle(), nullptr, nullptr, meta, 0);
        qint64 n = 0;
        quint64 touch = 0;
        // The loop ends when fetchNext stops returning RESULT_OK. Adding one byte of each row into
        // touch makes every fetched row actually read.
        while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            touch += buffer[adi];
            ++n;
        }
        rs->close(&st);
        // The clock stops after close, so releasing the metadata and freeing the statement are not
        // counted.
        ms = double(timer.nsecsElapsed()) / 1e6;
        meta->release();
        stmt->free(&st);
        *rows = n + qint64(touch % 1);
    } catch (const FbException &e) {
        // formatStatus writes the error text into this fixed buffer, cut to its size.
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "bare fetch: %s\n", text);
    }
    // The status object is disposed on both the success and the exception path.
    st.dispose();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::useProgramFolder(QStringLiteral(LORVAN_PROGRAM_DIR));
    // The first argument replaces the card count. Text that is not a number gives 0, and then no
    // cards are loaded.
    const int cards = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    // Each side runs five times, and only its fastest run is reported.
    const int repeats = 5;

    // Declared before connection, so the connection is destroyed before the temporary directory
    // and its database file are removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    if (Result<void> created = Connection::createDatabase(path, Schema::sql()); !created) {
        std::fprintf(stderr, "create: %s\n", qPrintable(created.error().message));
        return 1;
    }
    Connection connection;
    ConnectionParams params;
    params.database = path;
    if (Result<void> opened = connection.open(params); !opened) {
        std::fprintf(stderr, "open: %s\n", qPrintable(opened.error().message));
        return 1;
    }
    // One transaction serves load, every bareFetch and every Dataset. load commits it, and
    // bareFetch calls ensureStarted before using its handle.
    Transaction tra(&connection);
    QElapsedTimer timer;
    timer.start();
    if (!load(&tra, cards))
        return 1;
    // The load time includes generating the values and the final commit.
    std::printf("loaded %d cards in %.0f ms\n", cards, double(timer.elapsed()));

    // Both sides run this exact statement; bareFetch gets it via toLatin1, which keeps the text
    // unchanged because it is plain ASCII.
    const QString sql = QStringLiteral("SELECT * FROM KART ORDER BY ADI");
    // Starting at 1e300 means the first run always becomes the best.
    double bestDataset = 1e300;
    double bestBare = 1e300;
    qint64 memory = 0;
    int rows = 0;
    // Each repeat times the bare fetch first and then Dataset::open.
    for (int i = 0; i < repeats; ++i) {
        qint64 bareRows = 0;
        const double bare = bareFetch(connection, tra, sql.toLatin1(), &bareRows);
        if (bare < 0)
            return 1;
        bestBare = std::min(bestBare, bare);

        // A fresh Dataset each repeat, so every open reads all rows again instead of reusing an
        // earlier result.
        Dataset dataset(&tra);
        dataset.setSelectSql(sql);
        // Restarted just before open, so constructing the Dataset and setting its SQL are not
        // timed.
        timer.restart();
        if (Result<void> opened = dataset.open(); !opened) {
            std::fprintf(stderr, "dataset: %s\n", qPrintable(opened.error().message));
            return 1;
        }
        const double ds = double(timer.nsecsElapsed()) / 1e6;
        bestDataset = std::min(bestDataset, ds);
        // Row count and memory come from the latest repeat; the same data gives the same values
        // each time.
        rows = dataset.rowCount();
        memory = dataset.memoryUsage();
        // Both sides must see the same number of rows, otherwise the timing comparison is
        // meaningless and the program exits with 1.
        if (rows != bareRows) {
            std::fprintf(stderr, "row counts differ: dataset %d, bare %lld\n", rows, bareRows);
            return 1;
        }
        std::printf("run %d: bare %.1f ms, dataset %.1f ms\n", i + 1, bare, ds);
    }
    // "columns 50" is printed as fixed text, not counted from the result.
    std::printf("rows %d, columns 50\n", rows);
    std::printf("bare fetch best %.1f ms\n", bestBare);
    std::printf("dataset open best %.1f ms\n", bestDataset);
    // Bytes per row falls back to 0 when no rows were read, avoiding a division by zero.
    std::printf("dataset rows hold %.1f MB (%.0f bytes a row)\n", double(memory) / (1024.0 * 1024.0),
                rows ? double(memory) / rows : 0.0);
    // A ratio above 1 means Dataset::open took longer than the bare fetch loop.
    std::printf("ratio %.3f\n", bestDataset / bestBare);
    return 0;
}
