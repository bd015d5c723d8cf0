/*
 * Turns a minute distance into a count of the largest whole unit that fits (week, day, hour or
 * minute), adding "gecikmiş" when the start has passed; forStart feeds it the distance from
 * minutesBetween.
 */
#include "core/agenda/DueTimeText.h"

#include <cstdlib>

namespace lorvan::agenda {

namespace {

constexpr qint64 kHour = 60;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kWeek = 7 * kDay;

} // namespace

QString DueTimeText::forMinutes(qint64 minutes)
{
    if (minutes == 0)
        return QStringLiteral("Şimdi");
    // The unit is chosen on the absolute value, rounding down: -4500 gives 4500 / 1440 = 3 days,
    // shown as "3 gün gecikmiş".
    const qint64 n = std::llabs(minutes);
    qint64 count = n;
    QString unit = QStringLiteral("dakika");
    if (n >= kWeek) {
        count = n / kWeek;
        unit = QStringLiteral("hafta");
    } else if (n >= kDay) {
        count = n / kDay;
        unit = QStringLiteral("gün");
    } else if (n >= kHour) {
        count = n / kHour;
        unit = QStringLiteral("saat");
    }
    // Turkish puts no plural ending after a number: the suffix stays empty for every count.
    const QString plural;
    const QString format = minutes < 0 ? QStringLiteral("%1 %2%3 gecikmiş") : QStringLiteral("%1 %2%3");
    return format.arg(count).arg(unit, plural);
}

// Integer division cuts toward zero: 59 s late gives 0, while 61 s late gives -1.
qint64 DueTimeText::minutesBetween(const QDateTime &now, const QDateTime &start) { return now.secsTo(start) / 60; }

QString DueTimeText::forStart(const QDateTime &now, const QDateTime &start)
{
    return forMinutes(minutesBetween(now, start));
}

} // namespace lorvan::agenda
