#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QString>

namespace lorvan::agenda {

class AgendaStorage;

// Moving appointments between programs through iCalendar files. The export writes the stored
// events (those of a period, or all); the import adds the events of a file as one change, and
// adds nothing that it added before: the UID of each event is kept in SYNCID, and an event the
// export of this agenda wrote is recognised by its own UID.
class IcsTransfer {
public:
    struct ImportCount {
        int added = 0; // plain events and series
        int skipped = 0; // already in the agenda
    };

    // from/to invalid: every event. A series that meets the period goes out whole. The file replaces
    // an existing one only when it is complete. Returns the number of events (series count once).
    static Result<int> exportFile(AgendaStorage &storage, const QString &path, const QDateTime &from = {},
                                  const QDateTime &to = {});

    // A broken file imports nothing and gives a Turkish message naming the line.
    static Result<ImportCount> importFile(AgendaStorage &storage, const QString &path);

    // The SYNCID a UID is kept as: the UID itself, or "sha1:" and its hash when the column cannot
    // hold it (longer than 100 characters or outside the Turkish code page).
    static QString syncIdFor(const QString &uid);
};

} // namespace lorvan::agenda
