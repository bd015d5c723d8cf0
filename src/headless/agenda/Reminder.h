#pragma once

#include <QDateTime>
#include <QString>

namespace lorvan::agenda {

// A reminder that is due: which event (and for a series which occurrence), and when.
struct Reminder {
    int eventId = 0;
    int occurrenceIndex = -1; // -1: not an occurrence of a series
    QString caption;
    QDateTime start;
    QDateTime finish;
    QDateTime dueAt;

    bool operator==(const Reminder &other) const
    {
        return eventId == other.eventId && occurrenceIndex == other.occurrenceIndex && dueAt == other.dueAt;
    }
};

} // namespace lorvan::agenda
