/*
 * Keeps a row's reminder fields in step with its series: REMINDERDATE holds when the reminder is
 * due, REMINDERRESOURCES holds which occurrence it is for, and REMINDERMINUTES is the lead time.
 * reset fills both fields when the event is stored. pending and dueAt read them back and find
 * which occurrence and moment they stand for. dismiss and snooze move them on. pointAt is the one
 * step that writes a series' date and number together. An event for which OccurrenceExpander gives
 * no recurrence is handled as a plain event throughout.
 */
#include "core/agenda/ReminderSchedule.h"

#include "core/agenda/OccurrenceExpander.h"

namespace lorvan::agenda {

// The digits are read as Latin-1 text with spaces trimmed, so " 12" gives 12; empty text, text
// that is not a number, or a negative number gives -1.
int ReminderSchedule::occurrenceOf(const AgendaEvent &event)
{
    bool ok = false;
    const int index = QString::fromLatin1(event.reminderResources).trimmed().toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

// Finds the first occurrence numbered fromIndex or later that starts at or after notBefore and is
// not in replaced. It then stores that occurrence's start less the lead time and its number. For
// example, a start of 10:00 with 15 minutes gives 09:45 and "3" for occurrence 3.
void ReminderSchedule::pointAt(AgendaEvent &event, const Recurrence &recurrence, int fromIndex,
                               const QDateTime &notBefore, const QSet<int> &replaced)
{
    const auto found = recurrence.next(event.start, notBefore, fromIndex, replaced);
    if (!found) {
        // The series is over: nothing more to remind, the reminder setting itself stays.
        event.reminderDate = QDateTime();
        event.reminderResources.clear();
        return;
    }
    event.reminderDate = found->second.addSecs(-60 * qint64(event.reminderMinutes));
    event.reminderResources = QByteArray::number(found->first);
}

void ReminderSchedule::reset(AgendaEvent &event, const QDateTime &now, const QSet<int> &replaced)
{
    // Cleared first, so that neither a plain event nor a reminder that is off keeps an occurrence
    // number from an earlier run.
    event.reminderResources.clear();
    if (!event.hasReminder()) {
        event.reminderDate = QDateTime();
        return;
    }
    const std::shared_ptr<const Recurrence> recurrence = OccurrenceExpander::sharedRecurrenceOf(event);
    if (!recurrence) {
        // An event that is over when it is stored has nothing to remind.
        const QDateTime end = event.finish.isValid() && event.finish > event.start ? event.finish : event.start;
        event.reminderDate = end < now ? QDateTime() : event.start.addSecs(-60 * qint64(event.reminderMinutes));
        return;
    }
    pointAt(event, *recurrence, 0, now, replaced);
}

std::optional<ReminderSchedule::Pending> ReminderSchedule::pending(const AgendaEvent &event, const QSet<int> &replaced)
{
    if (!event.hasReminder() || !event.reminderDate.isValid() || event.type == EventType::Deleted)
        return std::nullopt;
    const std::shared_ptr<const Recurrence> recurrence = OccurrenceExpander::sharedRecurrenceOf(event);
    if (!recurrence)
        return Pending{-1, event.start, event.finish};
    int index = occurrenceOf(event);
    QDateTime start;
    if (index < 0) {
        // A row without the occurrence: the one whose reminder time the date names.
        const auto found =
            recurrence->next(event.start, event.reminderDate.addSecs(60 * qint64(event.reminderMinutes)), 0, replaced);
        if (!found)
            return std::nullopt;
        index = found->first;
        start = found->second;
    } else {
        // An occurrence changed or deleted since: the series reminds of the next one.
        const auto found = recurrence->next(event.start, QDateTime(), index, replaced);
        if (!found)
            return std::nullopt;
        index = found->first;
        start = found->second;
    }
    return Pending{index, start, OccurrenceExpander::finishFor(event, start)};
}

// The stored date stands for a plain event, for a row that still names the pending occurrence, or
// for a row that names none; only these keep a snooze. Otherwise the lead time is counted from the
// pending start, so 14:00 with 30 minutes is due at 13:30.
QDateTime ReminderSchedule::dueAt(const AgendaEvent &event, const Pending &pending)
{
    if (pending.index < 0 || occurrenceOf(event) == pending.index || occurrenceOf(event) < 0)
        return event.reminderDate;
    return pending.start.addSecs(-60 * qint64(event.reminderMinutes));
}

void ReminderSchedule::dismiss(AgendaEvent &event, const QDateTime &now, const QSet<int> &replaced)
{
    const std::shared_ptr<const Recurrence> recurrence = OccurrenceExpander::sharedRecurrenceOf(event);
    if (!recurrence) {
        event.setReminder(false);
        event.reminderDate = QDateTime();
        event.reminderResources.clear();
        return;
    }
    const std::optional<Pending> current = pending(event, replaced);
    // Without a pending occurrence the search starts again from number 0.
    const int after = current ? current->index + 1 : 0;
    // Occurrences that started while the reminder waited are over; the next one still to come.
    pointAt(event, *recurrence, after, now.addSecs(1), replaced);
}

void ReminderSchedule::snooze(AgendaEvent &event, const QDateTime &now, int minutes)
{
    // Negative minutes count as 0, making the reminder due at once. REMINDERRESOURCES is left as
    // it is, so the snooze stays on the same occurrence.
    event.reminderDate = now.addSecs(60 * qint64(std::max(0, minutes)));
}

} // namespace lorvan::agenda
