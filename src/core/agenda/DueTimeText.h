#pragma once

#include <QDateTime>
#include <QString>

namespace lorvan::agenda {

// How far a reminder's event is from now, as the reminder window shows it: "Şimdi", "5 dakika",
// "1 saat", "3 gün gecikmiş". Both programs show the same text.
class DueTimeText {
public:
    // minutes: whole minutes from now to the event's start, negative once the start has passed.
    static QString forMinutes(qint64 minutes);
    // The whole minutes between two moments, cut toward zero (59 s ahead is still "Şimdi").
    static qint64 minutesBetween(const QDateTime &now, const QDateTime &start);
    static QString forStart(const QDateTime &now, const QDateTime &start);
};

} // namespace lorvan::agenda
