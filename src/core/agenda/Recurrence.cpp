#include "core/agenda/Recurrence.h"

#include <libical/ical.h>

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringTokenizer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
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

constexpr qint64 Julian1970 = 2440588; // QDate(1970, 1, 1).toJulianDay()

// A wall-clock reading as seconds from 1 January 1970 00:00 of the same clock (no time zone).
qint64 wallSecondsOf(const icaltimetype &t)
{
    return (QDate(t.year, t.month, t.day).toJulianDay() - Julian1970) * 86400
           + (t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second);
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

// Arithmetic on wall-clock times without a time zone, as libical sees them: a change of clocks
// moves nothing.
QDateTime wall(const QDateTime &dt) { return QDateTime(dt.date(), dt.time(), Qt::UTC); }

bool hasAny(const short *array) { return array[0] != ICAL_RECURRENCE_ARRAY_MAX; }

int sizeOf(const short *array, int capacity)
{
    int n = 0;
    while (n < capacity && array[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// A BYDAY entry with a place in the month that every month has (1st to 4th, or 1st to 4th from the end).
bool inEveryMonth(int position) { return position != 0 && position >= -4 && position <= 4; }

int monthLength(int month) // the longest: February may have 29 days
{
    static constexpr int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[month - 1];
}

// The months a rule may fall in: its BYMONTH list, or every month.
QList<int> monthsOf(const icalrecurrencetype &rule)
{
    QList<int> months;
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && rule.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (rule.by_month[i] >= 1 && rule.by_month[i] <= 12)
            months << rule.by_month[i];
    if (months.isEmpty())
        for (int m = 1; m <= 12; ++m)
            months << m;
    return months;
}

// Whether day (BYMONTHDAY, negative from the end) of a month of the given length can be the
// position'th named weekday of that month. Over the years each day of a month falls on each weekday,
// so only where the day lies matters.
bool dayCanHoldPosition(int day, int length, int position)
{
    const int actual = day > 0 ? day : length + 1 + day;
    if (actual < 1 || actual > length)
        return false;
    if (position > 0)
        return actual > 7 * (position - 1) && actual <= 7 * position;
    return actual > length - 7 * -position && actual <= length - 7 * (-position - 1);
}

// The same for a position within the year (a yearly rule without months): the days of the year
// that position can fall on are turned into month days, in a common and in a leap year.
bool dayCanHoldYearPosition(int day, int position)
{
    for (int year : {2001, 2000}) {
        const QDate first(year, 1, 1);
        const int length = first.daysInYear();
        const int low = position > 0 ? 7 * (position - 1) + 1 : length - 7 * -position + 1;
        for (int yearDay = std::max(low, 1); yearDay < low + 7 && yearDay <= length; ++yearDay) {
            const QDate date = first.addDays(yearDay - 1);
            if (day > 0 ? date.day() == day : date.daysInMonth() + 1 + day == date.day())
                return true;
        }
    }
    return false;
}

// The most starts one period of the rule can hold: the bound a BYSETPOS must stay within.
int largestSet(const icalrecurrencetype &rule)
{
    const int monthDays = sizeOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int yearDays = sizeOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    const int weeks = sizeOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    const int months = sizeOf(rule.by_month, ICAL_BY_MONTH_SIZE);
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    // Each positioned weekday names one day of its month or year, a plain one up to 5 of a month
    // or 53 of a year.
    int byDays = 0;
    int weekdays = 0;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        ++weekdays;
        const bool positioned = icalrecurrencetype_day_position(rule.by_day[i]) != 0;
        byDays += positioned ? 1 : (yearly && months == 0 ? 53 : 5);
    }
    int days = 1;
    switch (rule.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        days = weekdays > 0 ? std::min(weekdays, 7) : 7;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        days = 31;
        if (monthDays > 0)
            days = std::min(days, monthDays);
        if (weekdays > 0)
            days = std::min(days, byDays);
        break;
    case ICAL_YEARLY_RECURRENCE:
        days = 366;
        if (yearDays > 0)
            days = std::min(days, yearDays);
        if (weeks > 0)
            days = std::min(days, 7 * weeks);
        if (months > 0)
            days = std::min(days, 31 * months);
        if (monthDays > 0)
            days = std::min(days, monthDays * (months > 0 ? months : 12));
        if (weekdays > 0)
            days = std::min(days, months > 0 ? byDays * months : byDays);
        break;
    default:
        break;
    }
    auto times = [](const short *array, int capacity) { return std::max(1, sizeOf(array, capacity)); };
    qint64 set = days;
    // A time part expands the set where it is finer than the frequency; elsewhere it only filters.
    if (rule.freq >= ICAL_DAILY_RECURRENCE)
        set *= times(rule.by_hour, ICAL_BY_HOUR_SIZE);
    if (rule.freq >= ICAL_HOURLY_RECURRENCE)
        set *= times(rule.by_minute, ICAL_BY_MINUTE_SIZE);
    if (rule.freq >= ICAL_MINUTELY_RECURRENCE)
        set *= times(rule.by_second, ICAL_BY_SECOND_SIZE);
    return int(std::min<qint64>(set, std::numeric_limits<int>::max()));
}

// Rules that never give a date, or only after libical has stepped through centuries one minute or
// one second at a time. libical searches up to its last year before it gives up on them, in
// icalrecur_iterator_new or in the first icalrecur_iterator_next: seconds to minutes for one
// rule, for every view that shows the series. The reason in Turkish, or nothing for a usable rule.
QString unusableRule(const icalrecurrencetype &rule)
{
    const bool monthlyOrYearly = rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE;
    const bool finerThanHours = rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE;
    QList<int> positions;
    bool plainWeekday = false;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int position = icalrecurrencetype_day_position(rule.by_day[i]);
        if (position == 0)
            plainWeekday = true;
        else
            positions << position;
    }
    if (!positions.isEmpty() && !monthlyOrYearly)
        return QStringLiteral("Sıralı gün (ör. 1MO, -1FR) yalnız aylık ve yıllık yinelemede kullanılabilir.");
    if (finerThanHours
        && (hasAny(rule.by_day) || hasAny(rule.by_month) || hasAny(rule.by_month_day) || hasAny(rule.by_year_day)
            || hasAny(rule.by_week_no)))
        return QStringLiteral("Dakikalık ve saniyelik yineleme gün, ay ya da hafta ile sınırlanamaz.");

    const QString never = QStringLiteral("Yineleme kuralı hiçbir tarih vermiyor.");
    QList<int> monthDays;
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        monthDays << rule.by_month_day[i];
    const QList<int> months = monthsOf(rule);
    if (!monthDays.isEmpty()) {
        // A day that none of the months has (30 February, 31 April).
        const bool someDayExists = std::any_of(monthDays.begin(), monthDays.end(), [&](int day) {
            return std::any_of(months.begin(), months.end(), [&](int m) { return std::abs(day) <= monthLength(m); });
        });
        if (!someDayExists)
            return never;
        // Only positioned weekdays, none of which can fall on a chosen day (the 5th Monday on the 1st).
        if (!positions.isEmpty() && !plainWeekday) {
            const bool inYear = rule.freq == ICAL_YEARLY_RECURRENCE && !hasAny(rule.by_month);
            bool fits = false;
            for (int position : positions)
                for (int day : monthDays) {
                    if (inYear) {
                        fits = fits || dayCanHoldYearPosition(day, position);
                        continue;
                    }
                    for (int m : months)
                        for (int length = m == 2 ? 28 : monthLength(m); length <= monthLength(m); ++length)
                            fits = fits || dayCanHoldPosition(day, length, position);
                }
            if (!fits)
                return never;
        }
    }
    // A BYSETPOS beyond the largest set a month or year can hold (the 9th of five days).
    const int setPositions = sizeOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    if (setPositions > 0 && monthlyOrYearly) {
        const int largest = largestSet(rule);
        bool anyReachable = false;
        for (int i = 0; i < setPositions; ++i)
            anyReachable = anyReachable || std::abs(int(rule.by_set_pos[i])) <= largest;
        if (!anyReachable)
            return never;
    }
    return {};
}

} // namespace

struct Recurrence::Private {
    QString ruleText;
    icalrecurrencetype rule{};
    QList<QDateTime> excluded;
    QList<QDateTime> extra;

    // Where libical's iterator may start instead of the first start, and how many of the rule's starts
    // lie before that point. Walking a ten-year series from its first start to every period on screen
    // costs thousands of libical steps per series; a jump costs a few.
    struct Jump {
        QDateTime start; // wall time
        int before = 0;
    };

    struct FirstPeriods {
        QMutex mutex;
        QHash<TimeKey, int> starts; // by first start
        QHash<TimeKey, std::vector<qint64>> offsets; // by first start
    };
    std::shared_ptr<FirstPeriods> counted = std::make_shared<FirstPeriods>();

    int interval() const { return rule.interval > 0 ? rule.interval : 1; }

    // Rules that repeat exactly after a fixed length of time (seconds): every n seconds to every n
    // weeks, filtered at most by weekday and time of day. 0 for every other rule.
    qint64 fixedPeriod() const
    {
        if (hasAny(rule.by_month) || hasAny(rule.by_month_day) || hasAny(rule.by_year_day) || hasAny(rule.by_week_no)
            || hasAny(rule.by_set_pos))
            return 0;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
                return 0;
        constexpr qint64 day = 86400;
        constexpr qint64 week = 7 * day;
        qint64 unit = 0;
        switch (rule.freq) {
        case ICAL_SECONDLY_RECURRENCE:
            unit = 1;
            break;
        case ICAL_MINUTELY_RECURRENCE:
            unit = 60;
            break;
        case ICAL_HOURLY_RECURRENCE:
            unit = 3600;
            break;
        case ICAL_DAILY_RECURRENCE:
            unit = day;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            return week * interval();
        default:
            return 0;
        }
        const qint64 base = unit * interval();
        const bool filtered =
            hasAny(rule.by_day) || hasAny(rule.by_hour) || hasAny(rule.by_minute) || hasAny(rule.by_second);
        // A filter by weekday or time of day repeats every week.
        return filtered ? std::lcm(base, week) : base;
    }

    // Monthly and yearly rules whose number of starts in a period is known without walking them:
    // a day of the month, the first to fourth or last-but-three to last named day, one chosen day of
    // a set. Returns how a period's starts are counted (Calendar::None when the rule has no such
    // shape). The plain forms take their day from the first start, which must then exist in every
    // period.
    struct Calendar {
        enum Kind { None, Fixed, MonthDays } kind = None;
        int perPeriod = 0; // Fixed: the number in every period
        int month = 0; // MonthDays of a yearly rule: its one month; 0 for a monthly rule
        bool fromFirstStart = false; // the plain form: one start a period, on the first start's day
    };

    Calendar calendarOf(const QDate &firstDay) const
    {
        const Calendar none;
        if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
            return none;
        if (hasAny(rule.by_year_day) || hasAny(rule.by_week_no) || hasAny(rule.by_hour) || hasAny(rule.by_minute)
            || hasAny(rule.by_second))
            return none;
        const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
        const int months = sizeOf(rule.by_month, ICAL_BY_MONTH_SIZE);
        const int monthDays = sizeOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        const int days = sizeOf(rule.by_day, ICAL_BY_DAY_SIZE);
        const int setPositions = sizeOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
        if (!yearly ? months != 0 : months != 1) {
            if (!(yearly && months == 0 && monthDays == 0 && days == 0 && setPositions == 0))
                return none;
        }
        if (monthDays == 0 && days == 0 && setPositions == 0) {
            if (yearly && months != 0)
                return none; // the day would come from the first start in another month
            if (firstDay.day() > 28)
                return none;
            return {Calendar::Fixed, 1, 0, true};
        }
        if (monthDays > 0 && days == 0 && setPositions == 0) {
            // Days up to the 28th are in every month; later days and days from the end follow the
            // month's length.
            for (int i = 0; i < monthDays; ++i) {
                const int d = rule.by_month_day[i];
                if (d < 1 || d > 28)
                    return {Calendar::MonthDays, 0, yearly ? int(rule.by_month[0]) : 0};
            }
            return {Calendar::Fixed, int(monthDaysIn(28).size()), 0};
        }
        if (monthDays == 0 && days == 1 && setPositions == 0)
            return inEveryMonth(icalrecurrencetype_day_position(rule.by_day[0])) ? Calendar{Calendar::Fixed, 1, 0}
                                                                                 : none;
        if (monthDays == 0 && days > 0 && setPositions == 1 && inEveryMonth(rule.by_set_pos[0])) {
            // Every month has at least four of each weekday, so the chosen place always exists.
            for (int i = 0; i < days; ++i)
                if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
                    return none;
            return {Calendar::Fixed, 1, 0};
        }
        return none;
    }

    icalrecur_iterator *ruleIterator(const QDateTime &first, const std::optional<Jump> &jump) const
    {
        if (!jump)
            return icalrecur_iterator_new(rule, toIcal(first));
        icalrecurrencetype shifted = rule;
        if (shifted.count > 0) {
            shifted.count -= jump->before;
            if (shifted.count <= 0)
                return nullptr;
        }
        return icalrecur_iterator_new(shifted, toIcal(jump->start));
    }

    // The rule's starts in [from, to), walking from the first start; -1 when the walk is cut short.
    int countBetween(const QDateTime &first, const QDateTime &from, const QDateTime &to) const
    {
        icalrecur_iterator *it = icalrecur_iterator_new(rule, toIcal(first));
        if (!it)
            return -1;
        const TimeKey low = keyOf(from);
        const TimeKey high = keyOf(to);
        int n = 0;
        int steps = 0;
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            if (++steps > MaxOccurrences) {
                n = -1;
                break;
            }
            const TimeKey k = keyOf(t);
            if (k >= high)
                break;
            if (k >= low)
                ++n;
        }
        icalrecur_iterator_free(it);
        return n;
    }

    // The rule's starts in its first period [first, end), which depends only on the rule and the
    // first start: counted once and kept, shared by the copies of this recurrence, so that a view of
    // another period creates one libical iterator for the series rather than two.
    int firstPeriodCount(const QDateTime &first, const QDateTime &end) const
    {
        return remembered(counted->starts, first, [&] { return countBetween(first, first, end); });
    }

    // What table holds for this first start, worked out by find() the first time.
    template <typename T, typename Find> T remembered(QHash<TimeKey, T> &table, const QDateTime &first, Find find) const
    {
        const TimeKey key = keyOf(first);
        {
            QMutexLocker lock(&counted->mutex);
            if (const auto it = table.constFind(key); it != table.constEnd())
                return *it;
        }
        T found = find();
        QMutexLocker lock(&counted->mutex);
        if (table.size() >= 1024)
            table.clear();
        table.insert(key, found);
        return found;
    }

    // Where a rule of a fixed period starts within a period that is not the first: the seconds from the
    // period's beginning to each start, in order. Found by libical once per first start and kept like
    // firstPeriodCount(); empty when the walk is cut short.
    std::vector<qint64> periodOffsets(const QDateTime &first, qint64 period) const
    {
        return remembered(counted->offsets, first, [&] { return startsInSecondPeriod(first, period); });
    }

    std::vector<qint64> startsInSecondPeriod(const QDateTime &first, qint64 period) const
    {
        std::vector<qint64> found;
        if (icalrecur_iterator *it = icalrecur_iterator_new(rule, toIcal(first))) {
            const qint64 begin = wallSecondsOf(toIcal(first.addSecs(period)));
            for (int steps = 0; steps < MaxOccurrences; ++steps) {
                const icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t))
                    break;
                const qint64 at = wallSecondsOf(t) - begin;
                if (at >= period)
                    break;
                if (at >= 0)
                    found.push_back(at);
            }
            icalrecur_iterator_free(it);
        }
        return found;
    }

    // The distinct days that BYMONTHDAY names in a month of this length, in order (RFC 5545: a day
    // the month does not have is passed over; -1 is the last day).
    std::vector<int> monthDaysIn(int length) const
    {
        std::vector<int> days;
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const int d = rule.by_month_day[i];
            const int day = d > 0 ? d : length + 1 + d;
            if (day >= 1 && day <= length)
                days.push_back(day);
        }
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        return days;
    }

    // A start for the iterator at or before target (both wall times), or nothing when walking from the
    // first start is as good or the rule has no regular shape. With mayPassTarget, for a rule whose
    // only starts are its period boundaries, the first boundary at or after target (no start lies
    // between the two).
    std::optional<Jump> jumpBefore(const QDateTime &first, QDateTime target, bool mayPassTarget = false) const
    {
        if (!icaltime_is_null_time(rule.until))
            target = std::min(target, wall(fromIcal(rule.until)));
        if (target <= first)
            return std::nullopt;
        std::optional<Jump> jump;
        if (const qint64 period = fixedPeriod(); period > 0) {
            const qint64 periods = first.secsTo(target) / period;
            if (periods < 2)
                return std::nullopt;
            const int perPeriod = firstPeriodCount(first, first.addSecs(period));
            if (perPeriod < 0 || periods * perPeriod > std::numeric_limits<int>::max() / 2)
                return std::nullopt;
            jump = Jump{first.addSecs(periods * period), int(periods * perPeriod)};
            if (mayPassTarget && perPeriod > 0) {
                // Every period after the first has its starts at the same places: the walk can begin
                // at the first of them not before target, as nothing lies between target and it.
                const std::vector<qint64> offsets = periodOffsets(first, period);
                if (qsizetype(offsets.size()) == perPeriod) {
                    const qint64 into = jump->start.secsTo(target);
                    const auto next = std::lower_bound(offsets.begin(), offsets.end(), into);
                    if (next != offsets.end()) {
                        jump->start = jump->start.addSecs(*next);
                        jump->before += int(next - offsets.begin());
                    } else {
                        jump->start = jump->start.addSecs(period + offsets.front());
                        jump->before += perPeriod;
                    }
                }
            }
        } else {
            const Calendar calendar = calendarOf(first.date());
            if (calendar.kind == Calendar::None)
                return std::nullopt;
            // The plain forms keep the first start's day; the others start the walk on the 1st.
            const bool fromFirstStart = calendar.fromFirstStart;
            const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
            const int months = yearly ? 12 * interval() : interval();
            auto boundary = [&](qint64 j) {
                if (fromFirstStart)
                    return first.addMonths(int(j * months));
                const QDate d = first.date().addMonths(int(j * months));
                return QDateTime(QDate(d.year(), yearly ? 1 : d.month(), 1), first.time(), Qt::UTC);
            };
            const qint64 monthsApart =
                qint64(target.date().year() - first.date().year()) * 12 + target.date().month() - first.date().month();
            qint64 j = monthsApart / months;
            while (j >= 1 && boundary(j) > target)
                --j;
            if (j < 2)
                return std::nullopt;
            const int firstPeriod = firstPeriodCount(first, boundary(1));
            if (firstPeriod < 0)
                return std::nullopt;
            qint64 before = firstPeriod;
            if (calendar.kind == Calendar::Fixed) {
                before += (j - 1) * calendar.perPeriod;
            } else {
                // The month of each period after the first: its length decides how many days it has.
                const qint64 firstMonth = qint64(first.date().year()) * 12 + first.date().month() - 1;
                for (qint64 k = 1; k < j && before <= std::numeric_limits<int>::max() / 2; ++k) {
                    const qint64 at = firstMonth + k * months;
                    const int year = int(at / 12);
                    const int month = calendar.month != 0 ? calendar.month : int(at % 12) + 1;
                    before += qint64(monthDaysIn(QDate(year, month, 1).daysInMonth()).size());
                }
            }
            if (before > std::numeric_limits<int>::max() / 2)
                return std::nullopt;
            jump = Jump{boundary(j), int(before)};
            if (mayPassTarget && fromFirstStart && jump->start < target) {
                // The plain form starts on the boundaries only.
                jump = Jump{boundary(j + 1), int(before) + 1};
            } else if (mayPassTarget && hasAny(rule.by_month_day) && !hasAny(rule.by_day)) {
                // The walk can begin at the period's first day that is not before target.
                const QDate periodStart = jump->start.date();
                const int month = yearly ? int(rule.by_month[0]) : periodStart.month();
                bool found = false;
                for (int day : monthDaysIn(QDate(periodStart.year(), month, 1).daysInMonth())) {
                    const QDateTime at(QDate(periodStart.year(), month, day), first.time(), Qt::UTC);
                    if (at >= target) {
                        jump->start = at;
                        found = true;
                        break;
                    }
                    ++jump->before;
                }
                if (!found)
                    jump->start = boundary(j + 1); // every start of the period lies before target
            }
        }
        if (rule.count > 0)
            jump->before = std::min(jump->before, rule.count);
        return jump;
    }

    // Whether the rule itself (without extra and excluded dates) starts an occurrence at x.
    bool isRuleStart(const QDateTime &first, const QDateTime &x) const
    {
        if (x < first)
            return false;
        const std::optional<Jump> jump = jumpBefore(first, x);
        icalrecur_iterator *it = ruleIterator(first, jump);
        if (!it)
            return false;
        const TimeKey wanted = keyOf(x);
        bool found = false;
        for (int steps = 0; steps < MaxOccurrences; ++steps) {
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || keyOf(t) > wanted)
                break;
            if (keyOf(t) == wanted) {
                found = true;
                break;
            }
        }
        icalrecur_iterator_free(it);
        return found;
    }

    // How walk() may use its hint. Either way every occurrence from the hint on is visited.
    // NearHint: the walk starts at a period boundary at or before the hint, so the occurrences just
    // before it are visited too (firstAndLastStart() looks for the last one before the end).
    // FromHint: nothing before the hint is wanted; the walk may begin at the first boundary at or
    // after it.
    enum class HintUse { NearHint, FromHint };

    // Calls visit(number, start) for each occurrence in order until it returns false or the rule ends.
    // Occurrences before hint may be passed over (their numbers are counted all the same).
    void walk(const QDateTime &dtstart, const std::function<bool(int, const icaltimetype &)> &visit,
              const QDateTime &hint = {}, HintUse use = HintUse::NearHint) const
    {
        const QDateTime first = wall(dtstart);
        const std::optional<Jump> jump =
            hint.isValid() ? jumpBefore(first, wall(hint), use == HintUse::FromHint) : std::nullopt;
        icalrecur_iterator *it = ruleIterator(first, jump);
        if (!it && !jump)
            return;
        const TimeKey jumpKey = jump ? keyOf(jump->start) : std::numeric_limits<TimeKey>::min();

        QSet<TimeKey> excludedKeys;
        for (const QDateTime &e : excluded)
            excludedKeys.insert(keyOf(e));
        std::vector<TimeKey> extraKeys;
        std::vector<icaltimetype> extraTimes;
        QList<QDateTime> sortedExtra = extra;
        std::sort(sortedExtra.begin(), sortedExtra.end());
        int number = jump ? jump->before : 0;
        QSet<TimeKey> passed;
        for (const QDateTime &e : sortedExtra) {
            const TimeKey key = keyOf(e);
            if (key >= jumpKey) {
                extraKeys.push_back(key);
                extraTimes.push_back(toIcal(e));
            } else if (!passed.contains(key)) {
                // An extra date passed over counts unless the rule has it too or it is excluded.
                passed.insert(key);
                if (!excludedKeys.contains(key) && !isRuleStart(first, e))
                    ++number;
            }
        }
        if (jump) {
            QSet<TimeKey> dropped;
            for (const QDateTime &e : excluded) {
                const TimeKey key = keyOf(e);
                if (key < jumpKey && !dropped.contains(key)) {
                    dropped.insert(key);
                    if (isRuleStart(first, wall(e)))
                        --number;
                }
            }
        }

        size_t nextExtra = 0;
        TimeKey last = std::numeric_limits<TimeKey>::min();
        // The rule's next start is asked for only when it is needed: a step of libical costs more
        // than all the rest of the walk.
        icaltimetype fromRule = icaltime_null_time();
        bool pending = false;
        for (int steps = 0; steps < MaxOccurrences; ++steps) {
            if (!pending) {
                fromRule = it ? icalrecur_iterator_next(it) : icaltime_null_time();
                pending = true;
            }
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
                pending = false;
            }
            if (key == last || excludedKeys.contains(key))
                continue; // an extra date the rule gives too counts once
            last = key;
            if (!visit(number++, candidate))
                break;
        }
        if (it)
            icalrecur_iterator_free(it);
    }
};

qint64 wallSecondsOf(const QDateTime &dt)
{
    return (dt.date().toJulianDay() - Julian1970) * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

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
    Result<std::shared_ptr<const Recurrence>> parsed = parseShared(info);
    if (!parsed)
        return parsed.error();
    return Recurrence(*parsed.value());
}

Result<std::shared_ptr<const Recurrence>> Recurrence::parseShared(const QString &info)
{
    // Views and the reminder engine read the same few texts over and over, and libical's checks of a
    // rule cost more than walking it through a month.
    static QMutex mutex;
    static QHash<QString, Result<std::shared_ptr<const Recurrence>>> known;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = known.constFind(info); it != known.constEnd())
            return *it;
    }
    Result<Recurrence> text = parseText(info);
    Result<std::shared_ptr<const Recurrence>> parsed =
        text ? Result<std::shared_ptr<const Recurrence>>(std::make_shared<const Recurrence>(std::move(text).value()))
             : Result<std::shared_ptr<const Recurrence>>(text.error());
    QMutexLocker lock(&mutex);
    if (known.size() >= 4096)
        known.clear();
    known.insert(info, parsed);
    return parsed;
}

Result<Recurrence> Recurrence::parseText(const QString &info)
{
    quietLibical();
    Recurrence r;
    QString ruleText;
    // Lines end in LF, CR LF or CR.
    const QString text =
        info.contains(QLatin1Char('\r')) ? QString(info).replace(QLatin1Char('\r'), QLatin1Char('\n')) : info;
    for (QStringView raw : QStringTokenizer(text, u'\n')) {
        const QString line = raw.trimmed().toString();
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
    if (const QString why = unusableRule(rule); !why.isEmpty())
        return Error{QStringLiteral("%1 (%2)").arg(why, ruleText), {}};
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
        char *written = icalrecurrencetype_as_string_r(&rule);
        ruleText = QString::fromLatin1(written);
        icalmemory_free_buffer(written);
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
    for (const auto &[number, wallStart] : wallStartsMeeting(dtstart, durationSecs, from, to)) {
        const QDateTime clock = QDateTime::fromSecsSinceEpoch(wallStart, Qt::UTC);
        out.append({number, QDateTime(clock.date(), clock.time())});
    }
    return out;
}

QList<QPair<int, qint64>> Recurrence::wallStartsMeeting(const QDateTime &dtstart, qint64 durationSecs,
                                                        const QDateTime &from, const QDateTime &to) const
{
    QList<QPair<int, qint64>> out;
    if (!dtstart.isValid() || !(from < to))
        return out;
    const TimeKey stop = keyOf(to);
    // Starts before this cannot reach into the period; an hour's slack covers a change of clocks,
    // the exact test follows on the few that pass.
    const QDateTime earliestTime = from.addSecs(-std::max<qint64>(durationSecs, 0) - 3600);
    const TimeKey earliest = keyOf(earliestTime);
    // Compared as wall times: local date arithmetic asks the time zone at every step.
    const qint64 wallFrom = wallSecondsOf(from);
    d->walk(
        dtstart,
        [&](int number, const icaltimetype &t) {
            const TimeKey key = keyOf(t);
            if (key >= stop)
                return false;
            if (key < earliest)
                return true;
            const qint64 wallStart = wallSecondsOf(t);
            const bool meets = durationSecs > 0 ? wallStart + durationSecs > wallFrom : wallStart >= wallFrom;
            if (meets)
                out.append({number, wallStart});
            return true;
        },
        earliestTime, Private::HintUse::FromHint);
    return out;
}

std::optional<QPair<int, QDateTime>> Recurrence::next(const QDateTime &dtstart, const QDateTime &notBefore,
                                                      int minIndex, const QSet<int> &skip) const
{
    std::optional<QPair<int, QDateTime>> found;
    if (!dtstart.isValid())
        return found;
    const TimeKey earliest = notBefore.isValid() ? keyOf(notBefore) : std::numeric_limits<TimeKey>::min();
    d->walk(
        dtstart,
        [&](int number, const icaltimetype &t) {
            if (number < minIndex || skip.contains(number) || keyOf(t) < earliest)
                return true;
            found = QPair<int, QDateTime>(number, fromIcal(t));
            return false;
        },
        notBefore, Private::HintUse::FromHint);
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
    d->walk(
        dtstart,
        [&](int number, const icaltimetype &t) {
            const TimeKey key = keyOf(t);
            if (key == wanted)
                found = number;
            return key < wanted;
        },
        start);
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
    d->walk(dtstart, [&](int, const icaltimetype &t) {
        first = fromIcal(t);
        return false;
    });
    int count = 0;
    icaltimetype lastTime = icaltime_null_time();
    // A series with an end date is walked only over its last stretch.
    const QDateTime until = icaltime_is_null_time(d->rule.until) ? QDateTime() : fromIcal(d->rule.until);
    d->walk(
        dtstart,
        [&](int number, const icaltimetype &t) {
            count = number + 1;
            lastTime = t;
            return true;
        },
        until);
    if (count > 0 && count < MaxOccurrences)
        last = fromIcal(lastTime);
    return {first, last};
}

QDateTime Recurrence::endOfTime() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)); }

} // namespace lorvan::agenda
