#pragma once

#include "core/agenda/AgendaEvent.h"

namespace lorvan::agenda {

// One appearance of an event in the calendar: a plain event, an occurrence of a series worked out
// from its pattern, or an occurrence of a series that was changed on its own.
struct Occurrence {
    // For an occurrence worked out from a pattern: the pattern's row with this occurrence's start
    // and finish. Otherwise the row itself.
    AgendaEvent event;
    int patternId = 0; // the series' pattern; 0 for a plain event
    int index = -1; // the occurrence's number in its series; -1 for a plain event

    bool isOfSeries() const { return patternId != 0; }
    // An occurrence worked out from the pattern, with no row of its own.
    bool isGenerated() const { return isOfSeries() && event.type == EventType::Pattern; }
};

} // namespace lorvan::agenda

Q_DECLARE_TYPEINFO(lorvan::agenda::Occurrence, Q_RELOCATABLE_TYPE);
