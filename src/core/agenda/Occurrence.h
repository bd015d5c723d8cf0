#pragma once

#include "core/agenda/AgendaEvent.h"

#include <QDateTime>

#include <memory>

namespace lorvan::agenda {

// One appearance of an event in the calendar: a plain event, an occurrence of a series worked out
// from its pattern, or an occurrence of a series that was changed on its own.
//
// The row it comes from is shared: a view of a month holds thousands of occurrences of a few hundred
// series, which all read the same pattern. Only the times are the occurrence's own.
class Occurrence {
public:
    Occurrence() = default;
    // The row as its one occurrence (a plain event, a changed occurrence, an event not stored yet).
    explicit Occurrence(const AgendaEvent &event, int pattern = 0, int number = -1)
        : start(event.start),
          finish(event.finish),
          patternId(pattern),
          index(number),
          m_row(std::make_shared<const AgendaEvent>(event))
    { }
    // A row shared with other occurrences (a pattern with each of its worked-out occurrences), with
    // this occurrence's times.
    Occurrence(std::shared_ptr<const AgendaEvent> row, const QDateTime &from, const QDateTime &until, int pattern,
               int number)
        : start(from), finish(until), patternId(pattern), index(number), m_row(std::move(row))
    { }

    // The row: for an occurrence worked out from a pattern, the pattern with the series' first times.
    const AgendaEvent &row() const { return m_row ? *m_row : empty(); }
    // The row with this occurrence's start and finish, to be changed and stored.
    AgendaEvent event() const
    {
        AgendaEvent e = row();
        e.start = start;
        e.finish = finish;
        return e;
    }

    QDateTime start;
    QDateTime finish;
    int patternId = 0; // the series' pattern; 0 for a plain event
    int index = -1; // the occurrence's number in its series; -1 for a plain event

    bool isOfSeries() const { return patternId != 0; }
    // An occurrence worked out from the pattern, with no row of its own.
    bool isGenerated() const { return isOfSeries() && row().type == EventType::Pattern; }

private:
    static const AgendaEvent &empty()
    {
        static const AgendaEvent none;
        return none;
    }

    std::shared_ptr<const AgendaEvent> m_row;
};

} // namespace lorvan::agenda

Q_DECLARE_TYPEINFO(lorvan::agenda::Occurrence, Q_RELOCATABLE_TYPE);
