#pragma once

// What the agenda benchmarks share: an agenda of 10,000 events of which 1,000 are series (daily,
// weekly on three days, monthly on a day, each over ten years from 2020), the rest plain events
// spread over the same ten years.

#include "core/agenda/AgendaEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace bench {

constexpr int AgendaEventCount = 10000;
constexpr int AgendaSeriesCount = 1000;

inline QList<lorvan::agenda::AgendaEvent> benchAgenda()
{
    using namespace lorvan::agenda;
    static const char *kinds[] = {"FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=MONTHLY;BYMONTHDAY=%1"};
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0));
    QList<AgendaEvent> out;
    for (int i = 0; i < AgendaEventCount; ++i) {
        AgendaEvent e;
        if (i < AgendaSeriesCount) {
            const QDateTime start = first.addDays(i % 365).addSecs(3600 * (8 + i % 9));
            const QString until = start.addYears(10).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
            QString rule = QString::fromLatin1(kinds[i % 3]);
            if (i % 3 == 2)
                rule = rule.arg(start.date().day());
            e = AgendaEvent::newEvent(start, start.addSecs(60 * (30 + 15 * (i % 4))));
            e.type = EventType::Pattern;
            e.recurrenceInfo = QStringLiteral("RRULE:") + rule + QStringLiteral(";UNTIL=") + until;
        } else {
            const QDateTime start = first.addSecs(qint64(i - AgendaSeriesCount) * 35064);
            e = AgendaEvent::newEvent(start, start.addSecs(3600));
        }
        e.id = i + 1;
        e.caption = QStringLiteral("Olay %1 — görüşme").arg(i);
        e.location = QStringLiteral("Oda %1").arg(i % 40);
        out.append(e);
    }
    return out;
}

} // namespace bench
