#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace lorvan::agenda {

// The recurrence of a series as RECURRENCEINFO holds it: iCalendar content lines, one "RRULE:" line
// with the rule (RFC 5545) and, where needed, "EXDATE:" and "RDATE:" lines with comma-separated local
// times (yyyyMMddTHHmmss). A bare rule ("FREQ=WEEKLY;BYDAY=MO") reads as its RRULE line. libical
// reads and expands the rule; this class only walks its occurrences.
//
// Occurrences are numbered from 0 in time order: the rule's starts and the extra dates, without the
// excluded dates. That number is what RECURRENCEINDEX of a changed or deleted occurrence refers to;
// it stays valid while the recurrence text stays the same.
// A local time as a wall-clock reading: seconds from 1 January 1970 00:00 of the same clock, without
// a time zone (what Recurrence::wallStartsMeeting gives).
qint64 wallSecondsOf(const QDateTime &localTime);

class Recurrence {
public:
    Recurrence();
    ~Recurrence();
    Recurrence(const Recurrence &);
    Recurrence &operator=(const Recurrence &);

    // A UNTIL given in UTC is turned into local time, like every other time of the agenda.
    static Result<Recurrence> parse(const QString &info);
    // The same, shared with every other reader of the same text (nothing to copy).
    static Result<std::shared_ptr<const Recurrence>> parseShared(const QString &info);
    // The text for RECURRENCEINFO.
    QString toInfo() const;

    QString rule() const;
    QList<QDateTime> excludedDates() const;
    QList<QDateTime> extraDates() const;
    void setExcludedDates(const QList<QDateTime> &dates);
    void setExtraDates(const QList<QDateTime> &dates);

    // No COUNT and no UNTIL: the series goes on for ever.
    bool isEndless() const;

    // The starts of the occurrences, with their numbers, whose time [start, start + duration) meets
    // [from, to); an occurrence of no duration meets the period when it starts inside it.
    QList<QPair<int, QDateTime>> startsMeeting(const QDateTime &dtstart, qint64 durationSecs, const QDateTime &from,
                                               const QDateTime &to) const;
    // The same as clock readings: seconds from 1 January 1970 00:00 of the wall clock, without a time
    // zone. Making a local time costs a look at the time zone, which a caller making many can share
    // out.
    QList<QPair<int, qint64>> wallStartsMeeting(const QDateTime &dtstart, qint64 durationSecs, const QDateTime &from,
                                                const QDateTime &to) const;
    // The first occurrence numbered minIndex or later, starting at or after notBefore, whose number is
    // not in skip; nothing when the series has none (or none within MaxOccurrences).
    std::optional<QPair<int, QDateTime>> next(const QDateTime &dtstart, const QDateTime &notBefore, int minIndex = 0,
                                              const QSet<int> &skip = {}) const;
    // The start of occurrence number index; invalid when there is none.
    QDateTime startOf(const QDateTime &dtstart, int index) const;
    // The number of the occurrence starting at start; -1 when none starts there.
    int indexOf(const QDateTime &dtstart, const QDateTime &start) const;
    // The first and the last start. The last is invalid for an endless series, and for one longer
    // than MaxOccurrences, which the agenda treats as endless.
    QPair<QDateTime, QDateTime> firstAndLastStart(const QDateTime &dtstart) const;

    // Walking a rule stops after this many of libical's steps, so that no rule text can hang a view.
    static constexpr int MaxOccurrences = 200000;

    // The end of the span of an endless series (ACTUALFINISH).
    static QDateTime endOfTime();

private:
    static Result<Recurrence> parseText(const QString &info);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lorvan::agenda
