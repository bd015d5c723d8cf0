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

std::optional<Recurrence> OccurrenceExpander::recurrenceOf(const AgendaEvent &pattern)
{
    if (pattern.type != EventType::Pattern)
        return std::nullopt;
    Result<Recurrence> parsed = Recurrence::parse(pattern.recurrenceInfo);
    if (!parsed) {
        if (firstReport(pattern.id, pattern.recurrenceInfo))
            qWarning().noquote() << QStringLiteral("Ajanda: %1 numaralı olayın yinelemesi okunamadı, tek olay olarak "
                                                   "gösteriliyor (%2)")
                                        .arg(pattern.id)
                                        .arg(parsed.error().message);
        return std::nullopt;
    }
    return std::move(parsed).value();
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
    const std::optional<Recurrence> recurrence = recurrenceOf(event);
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

    QList<Occurrence> out;
    // Local times made once per clock reading. Making a local time asks the C library, which looks
    // at the time zone file each time; the occurrences of a period mostly start and end at a few
    // hundred readings (the same hours on the same days).
    QHash<qint64, QDateTime> localTimes;
    auto localOf = [&localTimes](const QDateTime &wallTime) {
        const qint64 key = wallTime.toMSecsSinceEpoch();
        auto it = localTimes.constFind(key);
        if (it == localTimes.constEnd())
            it = localTimes.insert(key, local(wallTime));
        return *it;
    };
    for (const AgendaEvent &e : rows) {
        switch (e.type) {
        case EventType::Deleted:
            break;
        case EventType::Changed:
            if (meets(e.start, e.finish, from, to))
                out.append({e, e.parentId, e.recurrenceIndex});
            break;
        case EventType::Pattern: {
            const std::optional<Recurrence> recurrence = recurrenceOf(e);
            if (!recurrence) {
                if (meets(e.start, e.finish, from, to))
                    out.append({e, 0, -1});
                break;
            }
            const QSet<int> skip = replaced.value(e.id);
            const qint64 length = e.finish.isValid() ? std::max<qint64>(0, wall(e.start).secsTo(wall(e.finish))) : 0;
            const QDateTime wallFrom = wall(from);
            const QDateTime wallTo = wall(to);
            for (const auto &[index, wallStart] : recurrence->wallStartsMeeting(e.start, length, from, to)) {
                if (skip.contains(index))
                    continue;
                const QDateTime wallFinish = e.isAllDay() ? wallStart.addDays(e.start.date().daysTo(e.finish.date()))
                                                          : wallStart.addSecs(length);
                const bool shown =
                    wallStart < wallTo && (wallFinish > wallStart ? wallFinish > wallFrom : wallStart >= wallFrom);
                if (!shown)
                    continue;
                Occurrence o{e, e.id, index};
                o.event.start = localOf(wallStart);
                o.event.finish = e.finish.isValid() ? localOf(wallFinish) : o.event.start;
                out.append(std::move(o));
            }
            break;
        }
        case EventType::Plain:
        default:
            if (meets(e.start, e.finish, from, to))
                out.append({e, 0, -1});
            break;
        }
    }
    // By date and time of day: comparing local times as such asks the time zone each time, and
    // moving whole occurrences about costs more than sorting their places.
    struct Place {
        qint64 when;
        int id;
        int index;
        qsizetype at;
    };
    std::vector<Place> places;
    places.reserve(size_t(out.size()));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QDateTime &start = out.at(i).event.start;
        places.push_back({start.date().toJulianDay() * 86400000 + start.time().msecsSinceStartOfDay(),
                          out.at(i).event.id, out.at(i).index, i});
    }
    std::sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        if (a.when != b.when)
            return a.when < b.when;
        if (a.id != b.id)
            return a.id < b.id;
        if (a.index != b.index)
            return a.index < b.index;
        return a.at < b.at;
    });
    QList<Occurrence> sorted;
    sorted.reserve(out.size());
    for (const Place &p : places)
        sorted.append(std::move(out[p.at]));
    return sorted;
}

} // namespace lorvan::agenda
