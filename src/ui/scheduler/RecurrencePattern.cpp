/*
 * Converts a RecurrencePattern to and from RRULE-style text. toRule writes FREQ and INTERVAL, then
 * the day parts the kind needs, then COUNT or UNTIL. fromRule accepts a narrow set of key
 * combinations, an optional "RRULE:" prefix and a WKST part, and returns nothing for anything
 * else. Quarterly exists only on the pattern side: it is written as MONTHLY with three times the
 * interval and read back the same way.
 */
#include "ui/scheduler/RecurrencePattern.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace lorvan::ui::scheduler {

namespace {

const QStringList &dayCodes()
{
    static const QStringList codes{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                   QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                   QStringLiteral("SU")};
    return codes;
}

// Day 1 is MO and day 7 is SU, following the order of dayCodes.
QString dayCode(int day) { return dayCodes().value(day - 1); }

// Example: day 30 gives "BYMONTHDAY=28,29,30;BYSETPOS=-1", the last of those days the month has,
// so 30 in April but 28 in a 28-day February; day 15 gives "BYMONTHDAY=15".
QString monthDays(int day)
{
    // Day N beyond the 28th: that day, or the month's last when it is shorter.
    if (day <= 28)
        return QStringLiteral("BYMONTHDAY=%1").arg(day);
    QStringList days;
    for (int d = 28; d <= day; ++d)
        days << QString::number(d);
    return QStringLiteral("BYMONTHDAY=%1;BYSETPOS=-1").arg(days.join(QLatin1Char(',')));
}

// Example: position 2 with Named day 3 gives "BYDAY=2WE"; position -1 with Weekday picks the last
// Monday-to-Friday day of the month.
QString positionPart(const RecurrencePattern &p)
{
    switch (p.dayKind) {
    case RecurrencePattern::DayKind::Day:
        return QStringLiteral("BYMONTHDAY=%1").arg(p.position);
    case RecurrencePattern::DayKind::Weekday:
        return QStringLiteral("BYDAY=MO,TU,WE,TH,FR;BYSETPOS=%1").arg(p.position);
    case RecurrencePattern::DayKind::WeekendDay:
        return QStringLiteral("BYDAY=SA,SU;BYSETPOS=%1").arg(p.position);
    case RecurrencePattern::DayKind::Named:
        return QStringLiteral("BYDAY=%1%2").arg(p.position).arg(dayCode(p.namedDay));
    }
    return {};
}

} // namespace

RecurrencePattern RecurrencePattern::defaultsFor(const QDate &start)
{
    RecurrencePattern p;
    // An invalid start falls back to Monday, day 1 and January, and leaves until invalid.
    p.weekDays = {start.isValid() ? start.dayOfWeek() : 1};
    p.dayOfMonth = start.isValid() ? start.day() : 1;
    p.month = start.isValid() ? start.month() : 1;
    p.namedDay = p.weekDays.first();
    p.until = start.isValid() ? start.addMonths(3) : QDate();
    return p;
}

QString RecurrencePattern::toRule() const
{
    QStringList parts;
    // An interval below 1 is written as 1.
    const int n = std::max(1, interval);
    switch (kind) {
    case Kind::Daily:
        // Every weekday is written as a weekly rule without INTERVAL, which fromRule reads back as
        // Daily with everyWeekday.
        if (everyWeekday)
            parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("BYDAY=MO,TU,WE,TH,FR");
        else
            parts << QStringLiteral("FREQ=DAILY") << QStringLiteral("INTERVAL=%1").arg(n);
        break;
    case Kind::Weekly: {
        parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("INTERVAL=%1").arg(n);
        // Example: weekDays {5, 1, 5}, sorted and deduplicated, become "BYDAY=MO,FR"; values
        // outside 1–7 are dropped, and with no day left no BYDAY is written.
        QList<int> days = weekDays;
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        QStringList codes;
        for (int d : days)
            if (d >= 1 && d <= 7)
                codes << dayCode(d);
        if (!codes.isEmpty())
            parts << QStringLiteral("BYDAY=") + codes.join(QLatin1Char(','));
        break;
    }
    case Kind::Monthly:
    case Kind::Quarterly:
        parts << QStringLiteral("FREQ=MONTHLY")
              << QStringLiteral("INTERVAL=%1").arg(kind == Kind::Quarterly ? 3 * n : n);
        parts << (byPosition ? positionPart(*this) : monthDays(dayOfMonth));
        break;
    case Kind::Yearly:
        parts << QStringLiteral("FREQ=YEARLY") << QStringLiteral("BYMONTH=%1").arg(month);
        parts << (byPosition ? positionPart(*this) : monthDays(dayOfMonth));
        break;
    }
    // No end, or Until with an invalid date, adds no range part; UNTIL names the last second of
    // its day.
    if (range == Range::Count)
        parts << QStringLiteral("COUNT=%1").arg(std::max(1, count));
    else if (range == Range::Until && until.isValid())
        parts << QStringLiteral("UNTIL=%1T235959").arg(until.toString(QStringLiteral("yyyyMMdd")));
    return parts.join(QLatin1Char(';'));
}

std::optional<RecurrencePattern> RecurrencePattern::fromRule(const QString &ruleText)
{
    QString rule = ruleText.trimmed();
    if (rule.startsWith(QLatin1String("RRULE:"), Qt::CaseInsensitive))
        rule = rule.mid(6);
    // Only the first line of the text is read.
    rule = rule.section(QLatin1Char('\n'), 0, 0).trimmed();
    QHash<QString, QString> parts;
    for (const QString &part : rule.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        // An empty or repeated key makes the whole rule unreadable.
        if (key.isEmpty() || parts.contains(key))
            return std::nullopt;
        // Values are uppercased too, so FREQ and the day codes are compared in upper case.
        parts.insert(key, part.section(QLatin1Char('='), 1).trimmed().toUpper());
    }
    RecurrencePattern p;
    const QString freq = parts.take(QStringLiteral("FREQ"));
    bool ok = true;
    p.interval = parts.contains(QStringLiteral("INTERVAL")) ? parts.take(QStringLiteral("INTERVAL")).toInt(&ok) : 1;
    if (!ok || p.interval < 1)
        return std::nullopt;
    // With both COUNT and UNTIL present, UNTIL stays in parts and the check for leftover keys
    // refuses the rule.
    if (parts.contains(QStringLiteral("COUNT"))) {
        p.range = Range::Count;
        p.count = parts.take(QStringLiteral("COUNT")).toInt(&ok);
        if (!ok || p.count < 1)
            return std::nullopt;
    } else if (parts.contains(QStringLiteral("UNTIL"))) {
        p.range = Range::Until;
        // Only the first eight characters, the date, are used; any time after them is dropped.
        p.until = QDate::fromString(parts.take(QStringLiteral("UNTIL")).left(8), QStringLiteral("yyyyMMdd"));
        if (!p.until.isValid())
            return std::nullopt;
    }
    const QString byDay = parts.take(QStringLiteral("BYDAY"));
    const QString byMonthDay = parts.take(QStringLiteral("BYMONTHDAY"));
    const QString bySetPos = parts.take(QStringLiteral("BYSETPOS"));
    const QString byMonth = parts.take(QStringLiteral("BYMONTH"));
    parts.remove(QStringLiteral("WKST"));
    // Any key other than those taken above and WKST refuses the rule; a missing FREQ leaves freq
    // empty and ends in the last branch below.
    if (!parts.isEmpty())
        return std::nullopt;
    const QStringList days = byDay.isEmpty() ? QStringList() : byDay.split(QLatin1Char(','));

    // Reads the day part shared by MONTHLY and YEARLY into p, sharing ok; exactly one of
    // BYMONTHDAY and BYDAY must be present, or it returns false.
    auto readMonthPart = [&]() -> bool {
        if (!byMonthDay.isEmpty() && byDay.isEmpty()) {
            const QStringList values = byMonthDay.split(QLatin1Char(','));
            if (values.size() == 1 && bySetPos.isEmpty()) {
                const int d = values.first().toInt(&ok);
                // A single day 1–31 is a day of the month and -1 means the last day by position; 0
                // and anything below -1 are refused.
                if (!ok || d == 0 || d > 31 || d < -1)
                    return false;
                if (d < 0) {
                    p.byPosition = true;
                    p.dayKind = DayKind::Day;
                    p.position = d;
                } else {
                    p.dayOfMonth = d;
                }
                return true;
            }
            // 28,…,N with BYSETPOS=-1: day N or the month's last.
            const int last = values.last().toInt(&ok);
            // Example: "28,29,30" with BYSETPOS=-1 has three values, equal to 30 - 27, and reads
            // as day 30; only the first value, the last and the count are checked.
            if (!ok || bySetPos != QLatin1String("-1") || values.first() != QLatin1String("28") || last > 31
                || values.size() != last - 27)
                return false;
            p.dayOfMonth = last;
            return true;
        }
        if (byMonthDay.isEmpty() && !days.isEmpty()) {
            p.byPosition = true;
            if (bySetPos.isEmpty()) {
                if (days.size() != 1)
                    return false;
                // Example: "2WE" splits into code "WE", day 3, and position 2; a bare "WE" has no
                // number, so toInt fails and the rule is refused.
                const QString code = days.first().right(2);
                const int position = days.first().chopped(2).toInt(&ok);
                p.namedDay = int(dayCodes().indexOf(code)) + 1;
                if (!ok || p.namedDay < 1 || position == 0 || position > 4 || position < -1)
                    return false;
                p.dayKind = DayKind::Named;
                p.position = position;
                return true;
            }
            p.position = bySetPos.toInt(&ok);
            if (!ok || p.position == 0 || p.position > 4 || p.position < -1)
                return false;
            // With BYSETPOS, only these exact weekday and weekend lists are accepted, in this
            // order.
            if (byDay == QLatin1String("MO,TU,WE,TH,FR"))
                p.dayKind = DayKind::Weekday;
            else if (byDay == QLatin1String("SA,SU"))
                p.dayKind = DayKind::WeekendDay;
            else
                return false;
            return true;
        }
        return false;
    };

    if (freq == QLatin1String("DAILY")) {
        if (!byDay.isEmpty() || !byMonthDay.isEmpty() || !bySetPos.isEmpty() || !byMonth.isEmpty())
            return std::nullopt;
        p.kind = Kind::Daily;
    } else if (freq == QLatin1String("WEEKLY")) {
        if (!byMonthDay.isEmpty() || !bySetPos.isEmpty() || !byMonth.isEmpty())
            return std::nullopt;
        p.kind = Kind::Weekly;
        for (const QString &d : days) {
            const int day = int(dayCodes().indexOf(d)) + 1;
            if (day < 1)
                return std::nullopt;
            p.weekDays << day;
        }
        // A weekly Monday-to-Friday rule at interval 1 becomes Daily every weekday, the same rule
        // toRule writes for that case.
        if (byDay == QLatin1String("MO,TU,WE,TH,FR") && p.interval == 1) {
            p.kind = Kind::Daily;
            p.everyWeekday = true;
        }
    } else if (freq == QLatin1String("MONTHLY")) {
        if (!byMonth.isEmpty() || !readMonthPart())
            return std::nullopt;
        p.kind = Kind::Monthly;
        // Any multiple of 3 is read as quarters: INTERVAL=6 becomes Quarterly with interval 2, and
        // a monthly pattern every 3 months reads back as Quarterly.
        if (p.interval % 3 == 0) {
            p.kind = Kind::Quarterly;
            p.interval /= 3;
        }
    } else if (freq == QLatin1String("YEARLY")) {
        p.month = byMonth.toInt(&ok);
        // BYMONTH must be 1–12, and a yearly rule must have interval 1.
        if (!ok || p.month < 1 || p.month > 12 || p.interval != 1 || !readMonthPart())
            return std::nullopt;
        p.kind = Kind::Yearly;
    } else {
        return std::nullopt;
    }
    return p;
}

} // namespace lorvan::ui::scheduler
