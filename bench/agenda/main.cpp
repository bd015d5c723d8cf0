// Finding and expanding the occurrences of one month in an agenda of 10,000 events, 1,000 of them
// series (daily, weekly, monthly, each over ten years): through the storage (the period's query,
// the rows, libical behind the expansion) against libical expanding the same rules bare, each started
// at the month (libical's own set_start, which the storage cannot use as it numbers every occurrence
// from the series' first), in the same run. Prints "ratio <storage / bare>" as its last line.
#include "core/agenda/OccurrenceExpander.h"
#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "headless/agenda/AgendaStorage.h"

#include "BenchAgenda.h"

#include <libical/ical.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace lorvan;
using namespace lorvan::agenda;

namespace {

constexpr int Runs = 20;
const QDateTime kMonthStart(QDate(2025, 6, 1), QTime(0, 0));
const QDateTime kMonthEnd(QDate(2025, 7, 1), QTime(0, 0));

struct Series {
    QString rule;
    QDateTime start;
    int minutes;
};

// The series of the benchmark agenda as bare rules for libical.
QList<Series> seriesOf(const QList<AgendaEvent> &events)
{
    QList<Series> out;
    for (const AgendaEvent &e : events)
        if (e.type == EventType::Pattern)
            out.append({e.recurrenceInfo.mid(6), e.start, int(e.start.secsTo(e.finish) / 60)});
    return out;
}

bool fill(AgendaStorage &storage, const QList<AgendaEvent> &events)
{
    storage.beginBatch();
    for (AgendaEvent e : events) {
        e.id = 0;
        if (Result<int> id = storage.insert(e); !id) {
            std::fprintf(stderr, "insert: %s\n", qPrintable(id.error().message));
            storage.rollbackBatch();
            return false;
        }
    }
    return storage.commitBatch().ok();
}

// libical alone: each rule started at the month and walked through it, the occurrences that meet the
// month kept with their times.
qint64 bareMonth(const QList<Series> &series)
{
    qint64 found = 0;
    const icaltimetype monthEnd = icaltime_from_string("20250701T000000");
    for (const Series &s : series) {
        const icaltimetype start =
            icaltime_from_string(s.start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1().constData());
        icalrecurrencetype rule = icalrecurrencetype_from_string(s.rule.toLatin1().constData());
        icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
        icaltimetype from = icaltime_from_string("20250601T000000");
        icaltime_adjust(&from, 0, 0, -s.minutes, 0);
        if (icaltime_compare(from, start) > 0)
            icalrecur_iterator_set_start(it, from);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            if (icaltime_compare(t, monthEnd) >= 0)
                break;
            if (icaltime_compare(t, from) > 0)
                ++found;
        }
        icalrecur_iterator_free(it);
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    db::FirebirdEnvironment::useProgramFolder(QStringLiteral(LORVAN_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ajanda.fdb"));
    if (auto created = db::Connection::createDatabase(path, db::Schema::sql()); !created) {
        std::fprintf(stderr, "create: %s\n", qPrintable(created.error().message));
        return 1;
    }
    db::Connection connection;
    db::ConnectionParams params;
    params.database = path;
    if (auto opened = connection.open(params); !opened) {
        std::fprintf(stderr, "open: %s\n", qPrintable(opened.error().message));
        return 1;
    }
    const QList<AgendaEvent> events = bench::benchAgenda();
    const QList<Series> series = seriesOf(events);
    double storageMs = std::numeric_limits<double>::max();
    double bareMs = std::numeric_limits<double>::max();
    double rowsMs = std::numeric_limits<double>::max();
    double expandMs = std::numeric_limits<double>::max();
    qint64 shown = 0;
    qint64 bare = 0;
    {
        db::Transaction transaction(&connection);
        AgendaStorage storage(&transaction);
        QElapsedTimer filling;
        filling.start();
        if (!fill(storage, events))
            return 1;
        std::printf("agenda of %d events (%d series) stored in %lld ms\n", bench::AgendaEventCount,
                    bench::AgendaSeriesCount, qint64(filling.elapsed()));

        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer t;
            t.start();
            Result<QList<Occurrence>> month = storage.occurrences(kMonthStart, kMonthEnd);
            const double ms = t.nsecsElapsed() / 1e6;
            if (!month) {
                std::fprintf(stderr, "month: %s\n", qPrintable(month.error().message));
                return 1;
            }
            shown = month->size();
            storageMs = std::min(storageMs, ms);

            // The two halves on their own: the period's rows from the database, and their expansion.
            t.restart();
            Result<QList<AgendaEvent>> rows = storage.rowsMeeting(kMonthStart, kMonthEnd);
            rowsMs = std::min(rowsMs, t.nsecsElapsed() / 1e6);
            if (rows) {
                t.restart();
                (void)OccurrenceExpander::expand(rows.value(), kMonthStart, kMonthEnd);
                expandMs = std::min(expandMs, t.nsecsElapsed() / 1e6);
            }

            t.restart();
            bare = bareMonth(series);
            bareMs = std::min(bareMs, t.nsecsElapsed() / 1e6);
        }
        (void)transaction.commit();
    }
    connection.close();
    std::printf("June 2025: %lld occurrences through the storage (with plain events), %lld from the series bare\n",
                shown, bare);
    std::printf("of which reading the rows %.1f ms, expanding them %.1f ms\n", rowsMs, expandMs);
    std::printf("storage %.1f ms, libical bare %.1f ms (best of %d)\n", storageMs, bareMs, Runs);
    std::printf("ratio %.2f\n", storageMs / bareMs);
    return 0;
}
