/*
 * Builds new agenda rows with the defaults a user-added event gets, and sets or clears their
 * option bits; newAllDayEvent builds on newEvent, so an all-day event also gets the five-minute
 * reminder.
 */
#include "core/agenda/AgendaEvent.h"

namespace lorvan::agenda {

AgendaEvent AgendaEvent::newEvent(const QDateTime &start, const QDateTime &finish)
{
    AgendaEvent e;
    e.start = start;
    e.finish = finish;
    e.setReminder(true);
    e.reminderMinutes = DefaultReminderMinutes;
    // The reminder moment is start minus 5 × 60 = 300 seconds, so a start at 10:00 gives 09:55.
    e.reminderDate = start.addSecs(-60 * DefaultReminderMinutes);
    return e;
}

AgendaEvent AgendaEvent::newAllDayEvent(QDate first, QDate last)
{
    // The end is the midnight after the last day: first equal to last gives one day, ending at the
    // next day's 00:00.
    AgendaEvent e = newEvent(first.startOfDay(), last.addDays(1).startOfDay());
    e.setAllDay(true);
    return e;
}

void AgendaEvent::setAllDay(bool on)
{
    options = on ? (options | EventOption::AllDay) : (options & ~EventOption::AllDay);
}

void AgendaEvent::setReminder(bool on)
{
    options = on ? (options | EventOption::Reminder) : (options & ~EventOption::Reminder);
}

QString AgendaEvent::stateName(int state)
{
    switch (state) {
    case int(EventState::Free):
        return QStringLiteral("Serbest");
    case int(EventState::Tentative):
        return QStringLiteral("Hemen Dönecek");
    case int(EventState::Busy):
        return QStringLiteral("Meşgul");
    // Any value other than 0, 1 or 2, negatives included, lands here.
    default:
        return QStringLiteral("Dışarıda");
    }
}

} // namespace lorvan::agenda
