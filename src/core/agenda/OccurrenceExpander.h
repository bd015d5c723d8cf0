#pragma once

#include "core/agenda/Occurrence.h"
#include "core/agenda/Recurrence.h"

#include <QDateTime>
#include <QList>
#include <QPair>

#include <memory>

namespace lorvan::agenda {

// Turns rows of AJANDA into what a period of the calendar shows: plain events, the occurrences of
// series (their patterns expanded by libical, without the occurrences that were changed or deleted
// on their own) and the changed occurrences. A pattern whose recurrence cannot be read is shown as
// a plain event at its own time, and reported once in the log.
class OccurrenceExpander {
public:
    // Occurrences meeting [from, to), in order of start (then key, then number).
    static QList<Occurrence> expand(const QList<AgendaEvent> &rows, const QDateTime &from, const QDateTime &to);

    // The recurrence of a pattern, shared with every other reader of the same text; nothing for
    // other rows and for an unreadable one (logged once).
    static std::shared_ptr<const Recurrence> sharedRecurrenceOf(const AgendaEvent &pattern);

    // ACTUALSTART and ACTUALFINISH: the event's own time, or for a series from its first start to
    // its last finish (Recurrence::endOfTime() for an endless one).
    static QPair<QDateTime, QDateTime> actualSpan(const AgendaEvent &event);

    // An occurrence's finish from its start, keeping the pattern's length (whole days for all-day).
    static QDateTime finishFor(const AgendaEvent &pattern, const QDateTime &start);

    static bool meets(const QDateTime &start, const QDateTime &finish, const QDateTime &from, const QDateTime &to);
};

} // namespace lorvan::agenda
