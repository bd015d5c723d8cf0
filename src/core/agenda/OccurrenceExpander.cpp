#include "core/agenda/OccurrenceExpander.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace lorvan::agenda {

namespace {

// Rows whose recurrence was reported already: a view redraws often, the log hears of it once.
bool firstReport(int id, const QString &info)
{
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    const QString key = QString::number(id) + QLatin1Char('\n') + info;
    if (reported.contains(key))
        return false;
    reported.insert(key);
    return true;
}

} // namespace

bool OccurrenceExpander::meets(const QDateTime &start, const QDateTime &finish, const QDateTime &from,
                               const QDateTime &to)
{
    if (!start.isValid() || !(start < to))
        return false;
    if (finish.isValid() && finish > start)
        return finish > from;
    return start >= from;
}

std::shared_ptr<const Recurrence> OccurrenceExpander::sharedRecurrenceOf(const AgendaEvent &pattern)
{
    if (pattern.type != EventType::Pattern)
        return nullptr;
    Result<std::shared_ptr<const Recurrence>> parsed = Recurrence::parseShared(pattern.recurrenceInfo);
    if (!parsed) {
        if (firstReport(pattern.id, pattern.recurrenceInfo))
            qWarning().noquote() << QStringLiteral("Ajanda: %1 numaralı olayın yinelemesi okunamadı, tek olay olarak "
                                                   "gösteriliyor (%2)")
                                        .arg(pattern.id)
                                        .arg(parsed.error().message);
        return nullptr;
    }
    return parsed.value();
}

namespace {

// Wall-clock times without a time zone: the occurrences of a series keep their clock times, and
// arithmetic on them does not ask the time zone at every step.
QDateTime wall(const QDateTime &dt) { return QDateTime(dt.date(), dt.time(), Qt::UTC); }

QDateTime local(const QDateTime &wallTime) { return QDateTime(wallTime.date(), wallTime.time()); }

} // namespace

QDateTime OccurrenceExpander::finishFor(const AgendaEvent &pattern, const QDateTime &start)
{
    if (!pattern.finish.isValid() || !pattern.start.isValid())
        return start;
    if (pattern.isAllDay())
        return local(wall(start).addDays(pattern.start.date().daysTo(pattern.finish.date())));
    return local(wall(start).addSecs(wall(pattern.start).secsTo(wall(pattern.finish))));
}

QPair<QDateTime, QDateTime> OccurrenceExpander::actualSpan(const AgendaEvent &event)
{
    const QDateTime finish = event.finish.isValid() && event.finish > event.start ? event.finish : event.start;
    if (event.type != EventType::Pattern)
        return {event.start, finish};
    const std::shared_ptr<const Recurrence> recurrence = sharedRecurrenceOf(event);
    if (!recurrence)
        return {event.start, finish};
    const auto [first, last] = recurrence->firstAndLastStart(event.start);
    if (!first.isValid())
        return {event.start, finish}; // a rule that yields nothing: the pattern's own time
    const QDateTime end = last.isValid() ? finishFor(event, last) : Recurrence::endOfTime();
    return {std::min(first, event.start), std::max(end, finish)};
}

QList<Occurrence> OccurrenceExpander::expand(const QList<AgendaEvent> &rows, const QDateTime &from, const QDateTime &to)
{
    // The occurrences that rows of their own replace, by pattern.
    QHash<int, QSet<int>> replaced;
    for (const AgendaEvent &e : rows)
        if (e.isException() && e.parentId != 0 && e.recurrenceIndex >= 0)
            replaced[e.parentId].insert(e.recurrenceIndex);

    // What the period shows is gathered as small records first, put in order, and only then made
    // into occurrences, which share their row.
    struct Shown {
        qint64 when; // the start's wall-clock time, milliseconds
        int id;
        int index;
        qsizetype row;
        int patternId;
        qint64 wallStart; // a worked-out occurrence: its wall-clock start and finish, seconds
        qint64 wallFinish;
        bool generated;
    };
    std::vector<Shown> shown;
    auto asIs = [&](qsizetype row, int patternId, int index) {
        const AgendaEvent &e = rows.at(row);
        shown.push_back(
            {wallSecondsOf(e.start) * 1000 + e.start.time().msec(), e.id, index, row, patternId, 0, 0, false});
    };
    const qint64 wallFrom = wallSecondsOf(from);
    const qint64 wallTo = wallSecondsOf(to);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const AgendaEvent &e = rows.at(r);
        switch (e.type) {
        case EventType::Deleted:
            break;
        case EventType::Changed:
            if (meets(e.start, e.finish, from, to))
                asIs(r, e.parentId, e.recurrenceIndex);
            break;
        case EventType::Pattern: {
            const std::shared_ptr<const Recurrence> recurrence = sharedRecurrenceOf(e);
            if (!recurrence) {
                if (meets(e.start, e.finish, from, to))
                    asIs(r, 0, -1);
                break;
            }
            const auto skip = replaced.constFind(e.id);
            const qint64 length =
                e.finish.isValid() ? std::max<qint64>(0, wallSecondsOf(e.finish) - wallSecondsOf(e.start)) : 0;
            const qint64 allDaySpan = e.isAllDay() ? qint64(e.start.date().daysTo(e.finish.date())) * 86400 : length;
            for (const auto &[index, wallStart] : recurrence->wallStartsMeeting(e.start, length, from, to)) {
                if (skip != replaced.constEnd() && skip->contains(index))
                    continue;
                const qint64 wallFinish = wallStart + allDaySpan;
                const bool inPeriod =
                    wallStart < wallTo && (wallFinish > wallStart ? wallFinish > wallFrom : wallStart >= wallFrom);
                if (!inPeriod)
                    continue;
                shown.push_back({wallStart * 1000, e.id, index, r, e.id, wallStart,
                                 e.finish.isValid() ? wallFinish : wallStart, true});
            }
            break;
        }
        case EventType::Plain:
        default:
            if (meets(e.start, e.finish, from, to))
                asIs(r, 0, -1);
            break;
        }
    }
    // By date and time of day (then key, then number): comparing local times as such asks the time
    // zone each time.
    std::sort(shown.begin(), shown.end(), [](const Shown &a, const Shown &b) {
        if (a.when != b.when)
            return a.when < b.when;
        if (a.id != b.id)
            return a.id < b.id;
        if (a.index != b.index)
            return a.index < b.index;
        return a.row < b.row;
    });

    // Local times made once per clock reading. Making a local time asks the C library, which looks
    // at the time zone file each time; the occurrences of a period mostly start and end at a few
    // hundred readings (the same hours on the same days).
    QHash<qint64, QDateTime> localTimes;
    auto localOf = [&localTimes](qint64 wallSeconds) {
        auto it = localTimes.constFind(wallSeconds);
        if (it == localTimes.constEnd()) {
            const QDateTime clock = QDateTime::fromSecsSinceEpoch(wallSeconds, Qt::UTC);
            it = localTimes.insert(wallSeconds, QDateTime(clock.date(), clock.time()));
        }
        return *it;
    };
    // Each row once, shared by the occurrences that come from it.
    std::vector<std::shared_ptr<const AgendaEvent>> shared(size_t(rows.size()));
    QList<Occurrence> out;
    out.reserve(qsizetype(shown.size()));
    for (const Shown &s : shown) {
        std::shared_ptr<const AgendaEvent> &row = shared[size_t(s.row)];
        if (!row)
            row = std::make_shared<const AgendaEvent>(rows.at(s.row));
        if (s.generated)
            out.append(Occurrence(row, localOf(s.wallStart), localOf(s.wallFinish), s.patternId, s.index));
        else
            out.append(Occurrence(row, row->start, row->finish, s.patternId, s.index));
    }
    return out;
}

} // namespace lorvan::agenda
