#pragma once

#include "core/agenda/AgendaEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lorvan::agenda {

// One event of an iCalendar file with the occurrences changed or cancelled on their own (the
// components that share its UID and carry a RECURRENCE-ID).
struct IcsEvent {
    struct Instance {
        QDateTime recurrenceId; // the occurrence's start as the series gives it, local time
        AgendaEvent event; // its own time and texts; type Deleted when it was cancelled
    };

    QString uid;
    // A plain event or the pattern of a series (its recurrence in recurrenceInfo). Without a master
    // component in the file (only changed occurrences came), hasMaster is false.
    AgendaEvent event;
    bool hasMaster = true;
    QList<Instance> instances;
};

} // namespace lorvan::agenda
