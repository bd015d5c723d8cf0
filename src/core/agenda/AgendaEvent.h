#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace lorvan::agenda {

// What a row of AJANDA is (column TYPE). An occurrence of a series is never stored as such: it is
// worked out from the series' pattern, and only an occurrence changed or deleted on its own gets a
// row, which names its pattern (PARENTID) and its number in the series (RECURRENCEINDEX).
enum class EventType {
    Plain = 0,
    Pattern = 1,
    Changed = 3,
    Deleted = 4,
};

// Bits of column OPTIONS.
namespace EventOption {
constexpr int AllDay = 0x01;
constexpr int Reminder = 0x02;
} // namespace EventOption

// The four ways an event's time is shown to others (column STATE).
enum class EventState {
    Free = 0,
    Tentative = 1,
    Busy = 2,
    OutOfOffice = 3,
};

// One row of AJANDA with every column, as the agenda works with it. Times are local wall-clock times
// (the database's dialect 1 dates carry them that way). SYNCID, SPORTID and RESOURCEID are carried
// unchanged; SYNCID holds the UID of an event that came from an iCalendar file.
struct AgendaEvent {
    int id = 0;
    int parentId = 0; // 0: none
    EventType type = EventType::Plain;
    QDateTime start;
    QDateTime finish;
    int options = 0;
    QString caption;
    int recurrenceIndex = -1; // -1: none
    QString recurrenceInfo;
    QString location;
    QString message;
    QDateTime reminderDate; // invalid: none
    int reminderMinutes = 0;
    int state = int(EventState::Busy);
    int labelColor = 0;
    QDateTime actualStart;
    QDateTime actualFinish;
    QVariant resourceId;
    QVariant syncId;
    QVariant sportId;
    QByteArray reminderResources;

    // The defaults of an event the user adds: a reminder 5 minutes before its start.
    static constexpr int DefaultReminderMinutes = 5;
    static AgendaEvent newEvent(const QDateTime &start, const QDateTime &finish);
    // An all-day event over whole days, first to last (inclusive).
    static AgendaEvent newAllDayEvent(QDate first, QDate last);

    bool isAllDay() const { return options & EventOption::AllDay; }
    void setAllDay(bool on);
    bool hasReminder() const { return options & EventOption::Reminder; }
    void setReminder(bool on);
    bool isPattern() const { return type == EventType::Pattern; }
    bool isException() const { return type == EventType::Changed || type == EventType::Deleted; }

    // The state's name as the export writes it; a state above 3 is shown as out of office.
    static QString stateName(int state);
};

} // namespace lorvan::agenda

// Every member moves as raw bytes, so lists of events grow and sort without copying them one by one.
Q_DECLARE_TYPEINFO(lorvan::agenda::AgendaEvent, Q_RELOCATABLE_TYPE);
