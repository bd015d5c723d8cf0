#pragma once

#include "core/agenda/AgendaEvent.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lorvan::agenda {

// Writes rows of AJANDA as an iCalendar file (RFC 5545, built with libical): one VEVENT per plain
// event and per series, the series with its rule, its excluded dates and the occurrences deleted on
// their own as EXDATE, and one VEVENT with RECURRENCE-ID per occurrence changed on its own. Times
// are written as local (floating) times, all-day events as dates. Reminders become a VALARM; the
// state and the label travel as X-LORVAN-STATE and X-LORVAN-LABELCOLOR.
class IcsWriter {
public:
    static QByteArray write(const QList<AgendaEvent> &rows);

    // The UID of a row: the one it was imported with (SYNCID), or one made from its key and start,
    // which the import recognises when the file comes back to the same database.
    static QString uidOf(const AgendaEvent &row);
    static QString ownUid(int id, const QDateTime &start);
    // The key in an own UID, 0 for any other UID.
    static int idInOwnUid(const QString &uid, QDateTime *start = nullptr);
};

} // namespace lorvan::agenda
