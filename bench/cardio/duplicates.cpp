// The duplicate search over 100,000 cards against one pass that only reads the same columns, in
// the same run on the same database. Last line: "ratio <search / read>".

#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/cardio/DuplicateFinder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace lorvan;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    db::FirebirdEnvironment::useProgramFolder(QStringLiteral(LORVAN_PROGRAM_DIR));
    // The card count comes from the first argument, with 100,000 as the default. A non-numeric
    // argument gives 0: nothing is inserted, and the read check below ends the run with 1.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kart.fdb"_qs);
    if (auto created = db::Connection::createDatabase(path, db::Schema::sql()); !created) {
        std::fprintf(stderr, "create: %s\n", qPrintable(created.error().message));
        return 1;
    }
    db::Connection connection;
    db::ConnectionParams params;
    params.database = path;
    if (!connection.open(params))
        return 1;
    static const QStringList given = {u"Ahmet"_qs, u"Ayşe"_qs, u"Çağrı"_qs, u"İbrahim"_qs, u"Işıl"_qs, u"Ömer"_qs};
    {
        db::Transaction tra(&connection);
        db::Statement insert(&tra, u"INSERT INTO KART (KART_ID, ADI, SOYADI, CEP_TEL_1, CEP_TEL_2, MAIL) "
                                   "VALUES (:ID, :ADI, :SOYADI, :CEP, :CEP2, :MAIL)"_qs);
        // All cards go in through one prepared statement in one transaction, committed before any
        // timing. IDs run from 1 to count, and ADI cycles through the six names by i % 6.
        for (int i = 1; i <= count; ++i) {
            // One card in fifty repeats an earlier one's mobile number, written another way.
            const int phone = i % 50 == 0 ? i - 7 : i;
            insert.setParam(u"ID"_qs, i);
            insert.setParam(u"ADI"_qs, given.at(i % given.size()));
            insert.setParam(u"SOYADI"_qs, u"Soyadı %1"_qs.arg(i));
            // Worked case: card 50 takes phone 43 and is written "+90 5000000043", while card 43
            // holds "05000000043", the same number in the other form. The other cards in each
            // fifty keep the plain 05 form with their own padded ID.
            insert.setParam(u"CEP"_qs, i % 50 == 0 ? u"+90 5%1"_qs.arg(phone, 9, 10, QLatin1Char('0'))
                                                   : u"05%1"_qs.arg(phone, 9, 10, QLatin1Char('0')));
            insert.setParam(u"CEP2"_qs, QVariant());
            insert.setParam(u"MAIL"_qs, u"kisi%1@ornek.com.tr"_qs.arg(i));
            if (!insert.execute())
                return 1;
        }
        if (!tra.commit())
            return 1;
    }
    double bestRead = 1e300;
    double bestSearch = 1e300;
    qsizetype groups = 0;
    // Three rounds run, each in a fresh transaction. Only the fastest read and the fastest search
    // are kept, and groups holds the last round's count.
    for (int round = 0; round < 3; ++round) {
        db::Transaction tra(&connection);
        QElapsedTimer timer;
        timer.start();
        {
            db::Statement q(&tra, u"SELECT KART_ID, ADI_SOYADI, CEP_TEL_1, CEP_TEL_2, MAIL FROM KART"_qs);
            if (!q.open())
                return 1;
            // The read pass adds up the ID and the text lengths so every fetched value is used. A
            // total of zero means no rows were read, and the run stops.
            qint64 touched = 0;
            while (q.next())
                touched += q.value(0).toInt() + q.value(1).toString().size() + q.value(2).toString().size()
                           + q.value(3).toString().size() + q.value(4).toString().size();
            if (touched == 0)
                return 1;
        }
        bestRead = std::min(bestRead, double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // The search runs in the same transaction right after the read, with its clock restarted,
        // so the two timings do not overlap.
        Result<QList<cardio::DuplicateFinder::Group>> found = cardio::DuplicateFinder::find(&tra);
        if (!found)
            return 1;
        bestSearch = std::min(bestSearch, double(timer.nsecsElapsed()) / 1e6);
        groups = found.value().size();
        if (round == 0) {
            // Where the time goes: the grouping alone, over cards already in memory.
            QList<cardio::DuplicateFinder::Card> inMemory;
            db::Statement q(&tra, u"SELECT KART_ID, ADI_SOYADI, CEP_TEL_1, CEP_TEL_2, MAIL FROM KART"_qs);
            if (!q.open())
                return 1;
            while (q.next())
                inMemory.append(
                    {q.value(0).toInt(), q.value(1).toString(), {q.value(2).toString()}, q.value(4).toString()});
            // The clock restarts after loading, so the printed figure is the in-memory grouping
            // only, not the query.
            timer.restart();
            const auto alone = cardio::DuplicateFinder::find(inMemory);
            std::printf("grouping alone %.0f ms (%lld groups)\n", double(timer.nsecsElapsed()) / 1e6,
                        static_cast<long long>(alone.size()));
        }
        (void)tra.commit();
    }
    std::printf("cards %d, groups %lld\n", count, static_cast<long long>(groups));
    std::printf("read only %.0f ms, duplicate search %.0f ms\n", bestRead, bestSearch);
    // Search time over read time: a 300 ms read and a 900 ms search print "ratio 3.00".
    std::printf("ratio %.2f\n", bestSearch / bestRead);
    return 0;
}
