#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lorvan::ui::scheduler {

// What the recurrence dialog offers, and the RRULE text it stands for. A day of the month beyond the
// 28th falls on the month's last day in the months that do not have it.
struct RecurrencePattern {
    enum class Kind { Daily, Weekly, Monthly, Quarterly, Yearly };
    enum class DayKind { Day, Weekday, WeekendDay, Named };
    enum class Range { NoEnd, Count, Until };

    Kind kind = Kind::Weekly;
    int interval = 1; // days, weeks, months or quarters; years are always 1
    bool everyWeekday = false; // daily
    QList<int> weekDays; // weekly: 1 Monday … 7 Sunday
    bool byPosition = false; // monthly, quarterly, yearly: "the first …" rather than day N
    int dayOfMonth = 1;
    int month = 1; // yearly
    int position = 1; // 1 to 4, -1 for the last
    DayKind dayKind = DayKind::Day;
    int namedDay = 1; // 1 Monday … 7 Sunday
    Range range = Range::NoEnd;
    int count = 10;
    QDate until;

    // What the dialog shows for a new series starting at this day.
    static RecurrencePattern defaultsFor(const QDate &start);
    // The pattern a rule text stands for; nothing when the dialog cannot show it.
    static std::optional<RecurrencePattern> fromRule(const QString &rule);

    QString toRule() const;
    // "RRULE:" and the rule, as RECURRENCEINFO holds it.
    QString toInfo() const { return QStringLiteral("RRULE:") + toRule(); }
};

} // namespace lorvan::ui::scheduler
