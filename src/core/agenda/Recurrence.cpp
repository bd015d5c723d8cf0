#include "core/agenda/Recurrence.h"

#include <libical/ical.h>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace lorvan::agenda {

namespace {

// libical's default is to report errors through icalerrno, but a build may make them abort; an
// unreadable rule must never end the program.
void quietLibical()
{
    static std::once_flag once;
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

// An order-preserving number for a local time, cheaper to compare than either time type.
using TimeKey = qint64;

TimeKey keyOf(const icaltimetype &t)
{
    return (((((TimeKey(t.year) * 16 + t.month) * 32 + t.day) * 24 + t.hour) * 60 + t.minute) * 60) + t.second;
}

TimeKey keyOf(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return (((((TimeKey(d.year()) * 16 + d.month()) * 32 + d.day()) * 24 + t.hour()) * 60 + t.minute()) * 60)
           + t.second();
}

icaltimetype toIcal(const QDateTime &dt)
{
    icaltimetype t = icaltime_null_time();
    const QDate d = dt.date();
    const QTime tm = dt.time();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    t.hour = tm.hour();
    t.minute = tm.minute();
    t.second = tm.second();
    t.is_date = 0;
    return t;
}

QDateTime fromIcal(const icaltimetype &t)
{
    return QDateTime(QDate(t.year, t.month, t.day), t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second));
}

QString timeText(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyyMMdd'T'HHmmss")); }

QDateTime parseTime(const QString &text)
{
    const QString s = text.trimmed();
    quietLibical();
    const icaltimetype t = icaltime_from_string(s.toLatin1().constData());
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return {};
    if (icaltime_is_utc(t)) {
        // A time in UTC: the agenda keeps local times.
        return QDateTime::fromSecsSinceEpoch(icaltime_as_timet(t), Qt::UTC).toLocalTime();
    }
    return fromIcal(t);
}

} // namespace

struct Recurrence::Private {
    QString ruleText;
    icalrecurrencetype rule{};
    QList<QDateTime> excluded;
    QList<QDateTime> extra;

    // Calls visit(number, start) for each occurrence in order until it returns false or the rule ends.
    void walk(const QDateTime &dtstart, const std::function<bool(int, const icaltimetype &)> &visit) const
    {
        icalrecur_iterator *it = icalrecur_iterator_new(rule, toIcal(dtstart));
        if (!it)
            return;
        std::vector<TimeKey> extraKeys;
        std::vector<icaltimetype> extraTimes;
        QList<QDateTime> sortedExtra = extra;
        std::sort(sortedExtra.begin(), sortedExtra.end());
        for (const QDateTime &e : sortedExtra) {
            extraKeys.push_back(keyOf(e));
            extraTimes.push_back(toIcal(e));
        }
        QSet<TimeKey> excludedKeys;
        for (const QDateTime &e : excluded)
            excludedKeys.insert(keyOf(e));

        size_t nextExtra = 0;
        int number = 0;
        TimeKey last = std::numeric_limits<TimeKey>::min();
        icaltimetype fromRule = icalrecur_iterator_next(it);
        for (int steps = 0; steps < MaxOccurrences; ++steps) {
            const bool ruleDone = icaltime_is_null_time(fromRule);
            const bool extraDone = nextExtra >= extraKeys.size();
            if (ruleDone && extraDone)
                break;
            icaltimetype candidate;
            TimeKey key;
            if (!extraDone && (ruleDone || extraKeys[nextExtra] <= keyOf(fromRule))) {
                candidate = extraTimes[nextExtra];
                key = extraKeys[nextExtra++];
            } else {
                candidate = fromRule;
                key = keyOf(fromRule);
                fromRule = icalrecur_iterator_next(it);
            }
            if (key == last || excludedKeys.contains(key))
                continue; // an extra date the rule gives too counts once
            last = key;
            if (!visit(number++, candidate))
                break;
        }
        icalrecur_iterator_free(it);
    }
};

Recurrence::Recurrence() : d(std::make_unique<Private>()) { icalrecurrencetype_clear(&d->rule); }
Recurrence::~Recurrence() = default;
Recurrence::Recurrence(const Recurrence &other) : d(std::make_unique<Private>(*other.d)) { }
Recurrence &Recurrence::operator=(const Recurrence &other)
{
    *d = *other.d;
    return *this;
}

Result<Recurrence> Recurrence::parse(const QString &info)
{
    quietLibical();
    Recurrence r;
    const QStringList lines = info.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    QString ruleText;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString name = colon > 0 ? line.left(colon).section(QLatin1Char(';'), 0, 0).toUpper() : QString();
        const QString value = colon > 0 ? line.mid(colon + 1) : line;
        if (name == QLatin1String("EXDATE") || name == QLatin1String("RDATE")) {
            for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QDateTime t = parseTime(part);
                if (!t.isValid())
                    return Error{QStringLiteral("Yineleme bilgisinde okunamayan tarih: %1").arg(part), {}};
                (name == QLatin1String("EXDATE") ? r.d->excluded : r.d->extra).append(t);
            }
        } else if (name == QLatin1String("RRULE") || (colon < 0 && line.startsWith(QLatin1String("FREQ=")))) {
            if (!ruleText.isEmpty())
                return Error{QStringLiteral("Yineleme bilgisinde birden çok kural var."), {}};
            ruleText = value.trimmed();
        } else {
            return Error{QStringLiteral("Yineleme bilgisinde tanınmayan satır: %1").arg(line), {}};
        }
    }
    if (ruleText.isEmpty())
        return Error{QStringLiteral("Yineleme bilgisinde kural yok."), {}};

    icalerror_clear_errno();
    icalrecurrencetype rule = icalrecurrencetype_from_string(ruleText.toLatin1().constData());
    if (rule.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR || !ruleText.contains(QLatin1String("FREQ=")))
        return Error{QStringLiteral("Yineleme kuralı okunamadı: %1").arg(ruleText), {}};
    // libical refuses some combinations only when it starts walking them.
    icalrecur_iterator *probe = icalrecur_iterator_new(rule, toIcal(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    if (!probe)
        return Error{QStringLiteral("Yineleme kuralı okunamadı: %1").arg(ruleText), {}};
    icalrecur_iterator_free(probe);

    if (!icaltime_is_null_time(rule.until)) {
        if (rule.until.is_date) {
            // An end given as a day includes that whole day.
            rule.until.is_date = 0;
            rule.until.hour = 23;
            rule.until.minute = 59;
            rule.until.second = 59;
        } else if (icaltime_is_utc(rule.until)) {
            rule.until = toIcal(QDateTime::fromSecsSinceEpoch(icaltime_as_timet(rule.until), Qt::UTC).toLocalTime());
        }
        rule.until.zone = nullptr;
        char *text = icalrecurrencetype_as_string_r(&rule);
        ruleText = QString::fromLatin1(text);
        icalmemory_free_buffer(text);
    }
    r.d->rule = rule;
    r.d->ruleText = ruleText;
    return r;
}

QString Recurrence::toInfo() const
{
    QStringList lines{QStringLiteral("RRULE:") + d->ruleText};
    auto dates = [](const QList<QDateTime> &list) {
        QStringList parts;
        for (const QDateTime &t : list)
            parts << timeText(t);
        return parts.join(QLatin1Char(','));
    };
    if (!d->excluded.isEmpty())
        lines << QStringLiteral("EXDATE:") + dates(d->excluded);
    if (!d->extra.isEmpty())
        lines << QStringLiteral("RDATE:") + dates(d->extra);
    return lines.join(QLatin1Char('\n'));
}

QString Recurrence::rule() const { return d->ruleText; }
QList<QDateTime> Recurrence::excludedDates() const { return d->excluded; }
QList<QDateTime> Recurrence::extraDates() const { return d->extra; }
void Recurrence::setExcludedDates(const QList<QDateTime> &dates) { d->excluded = dates; }
void Recurrence::setExtraDates(const QList<QDateTime> &dates) { d->extra = dates; }

bool Recurrence::isEndless() const { return d->rule.count == 0 && icaltime_is_null_time(d->rule.until); }

QList<QPair<int, QDateTime>> Recurrence::startsMeeting(const QDateTime &dtstart, qint64 durationSecs,
                                                       const QDateTime &from, const QDateTime &to) const
{
    QList<QPair<int, QDateTime>> out;
    if (!dtstart.isValid() || !(from < to))
        return out;
    const TimeKey stop = keyOf(to);
    // Starts before this cannot reach into the period; an hour's slack covers a change of clocks,
    // the exact test follows on the few that pass.
    const TimeKey earliest = keyOf(from.addSecs(-std::max<qint64>(durationSecs, 0) - 3600));
    d->walk(dtstart, [&](int number, const icaltimetype &t) {
        const TimeKey key = keyOf(t);
        if (key >= stop)
            return false;
        if (key < earliest)
            return true;
        const QDateTime start = fromIcal(t);
        const bool meets = durationSecs > 0 ? start.addSecs(durationSecs) > from : start >= from;
        if (meets)
            out.append({number, start});
        return true;
    });
    return out;
}

std::optional<QPair<int, QDateTime>> Recurrence::next(const QDateTime &dtstart, const QDateTime &notBefore,
                                                      int minIndex, const QSet<int> &skip) const
{
    std::optional<QPair<int, QDateTime>> found;
    if (!dtstart.isValid())
        return found;
    const TimeKey earliest = notBefore.isValid() ? keyOf(notBefore) : std::numeric_limits<TimeKey>::min();
    d->walk(dtstart, [&](int number, const icaltimetype &t) {
        if (number < minIndex || skip.contains(number) || keyOf(t) < earliest)
            return true;
        found = QPair<int, QDateTime>(number, fromIcal(t));
        return false;
    });
    return found;
}

QDateTime Recurrence::startOf(const QDateTime &dtstart, int index) const
{
    QDateTime found;
    if (index < 0 || !dtstart.isValid())
        return found;
    d->walk(dtstart, [&](int number, const icaltimetype &t) {
        if (number < index)
            return true;
        found = fromIcal(t);
        return false;
    });
    return found;
}

int Recurrence::indexOf(const QDateTime &dtstart, const QDateTime &start) const
{
    int found = -1;
    if (!dtstart.isValid() || !start.isValid())
        return found;
    const TimeKey wanted = keyOf(start);
    d->walk(dtstart, [&](int number, const icaltimetype &t) {
        const TimeKey key = keyOf(t);
        if (key == wanted)
            found = number;
        return key < wanted;
    });
    return found;
}

QPair<QDateTime, QDateTime> Recurrence::firstAndLastStart(const QDateTime &dtstart) const
{
    QDateTime first;
    QDateTime last;
    if (!dtstart.isValid())
        return {first, last};
    if (isEndless()) {
        d->walk(dtstart, [&](int, const icaltimetype &t) {
            first = fromIcal(t);
            return false;
        });
        // Extra dates never end an endless series.
        return {first, QDateTime()};
    }
    int count = 0;
    icaltimetype lastTime = icaltime_null_time();
    d->walk(dtstart, [&](int, const icaltimetype &t) {
        if (count++ == 0)
            first = fromIcal(t);
        lastTime = t;
        return true;
    });
    if (count > 0 && count < MaxOccurrences)
        last = fromIcal(lastTime);
    return {first, last};
}

QDateTime Recurrence::endOfTime() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)); }

} // namespace lorvan::agenda
