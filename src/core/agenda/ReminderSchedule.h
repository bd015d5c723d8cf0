#pragma once

#include "core/agenda/AgendaEvent.h"
#include "core/agenda/Recurrence.h"

#include <QDateTime>
#include <QSet>

#include <optional>

namespace lorvan::agenda {

// When an event's reminder is due, kept in the row itself so that both programs agree:
// - REMINDERDATE is the moment the reminder is next due (NULL: nothing more to remind);
// - for a plain event or a changed occurrence that is its start less REMINDERMINUTES, until the
//   reminder is snoozed (then the end of the snooze) or dismissed (then the reminder bit goes off);
// - for a series, REMINDERRESOURCES holds the number of the occurrence the reminder is for, as
//   ASCII digits; dismissing moves it on to the next occurrence that has not started yet, and when
//   the series has none left REMINDERDATE becomes NULL while the reminder setting stays;
// - an event stored when it is already over gets no REMINDERDATE.
// Occurrences that have a row of their own (changed or deleted) are skipped by the series: a
// changed one carries its own reminder.
class ReminderSchedule {
public:
    struct Pending {
        int index = -1; // the occurrence's number; -1 for a plain event
        QDateTime start;
        QDateTime finish;
    };

    // Sets REMINDERDATE (and the occurrence of a series) for an event stored now: a plain event is
    // reminded before its start (unless it is over), a series before its first occurrence that has
    // not started yet.
    static void reset(AgendaEvent &event, const QDateTime &now, const QSet<int> &replaced = {});

    // The occurrence the row's reminder is for; nothing when the reminder is off or used up.
    static std::optional<Pending> pending(const AgendaEvent &event, const QSet<int> &replaced = {});

    // When the reminder of that occurrence is due: REMINDERDATE, unless the occurrence it named has a
    // row of its own since, in which case the next one is reminded at its own lead time.
    static QDateTime dueAt(const AgendaEvent &event, const Pending &pending);

    // Dismissing: a series moves on to its next occurrence that starts after now (nothing is due
    // any more when there is none), anything else switches its reminder off.
    static void dismiss(AgendaEvent &event, const QDateTime &now, const QSet<int> &replaced = {});

    // Snoozing: due again minutes from now, for the same occurrence.
    static void snooze(AgendaEvent &event, const QDateTime &now, int minutes);

    static int occurrenceOf(const AgendaEvent &event); // -1 when REMINDERRESOURCES holds none

private:
    static void pointAt(AgendaEvent &event, const Recurrence &recurrence, int fromIndex, const QDateTime &notBefore,
                        const QSet<int> &replaced);
};

} // namespace lorvan::agenda
