#pragma once

#include "core/Result.h"
#include "core/agenda/AgendaEvent.h"
#include "headless/agenda/Reminder.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

namespace lorvan::agenda {

class AgendaStorage;

// The reminders of the stored events, series included, for the tray companion: which are due now,
// when the next one falls due (one timer set to that moment, no polling), and dismissing and
// snoozing, each written to the event's row and committed at once. reload() reads every row again,
// as the companion does at start and on each "AJANDA" event.
class ReminderEngine : public QObject {
    Q_OBJECT
public:
    explicit ReminderEngine(AgendaStorage *storage, QObject *parent = nullptr);

    Result<void> reload();
    // Forgets every event and stops the timer (no connection).
    void clear();

    // The reminders due at the clock's now, earliest first.
    QList<Reminder> dueReminders() const;
    // The moment the next reminder falls due after now; invalid when none is waiting.
    QDateTime nextDue() const;
    // The moment the timer is set for; invalid when it is not running.
    QDateTime timerDue() const { return m_timer.isActive() ? m_timerDue : QDateTime(); }

    Result<void> dismiss(const Reminder &reminder);
    Result<void> dismissAll();
    Result<void> snooze(const Reminder &reminder, int minutes);

    // The snooze choices of the reminder window, in minutes, in the order of its list.
    static QList<int> snoozeChoices();
    // The due-time text of a reminder now.
    static QString dueText(const Reminder &reminder);

public slots:
    // Announces what fell due and sets the timer again; the timer calls it.
    void check();

signals:
    // Reminders that fell due since the last announcement, once each (the companion plays its sound
    // and shows its window).
    void remindersDue(const QList<lorvan::agenda::Reminder> &reminders);
    void errorOccurred(const lorvan::Error &error);

private:
    QList<Reminder> remindersAt(const QDateTime &now) const;
    void arm();
    Result<void> apply(const Reminder &reminder, const std::function<void(AgendaEvent &)> &change);

    AgendaStorage *m_storage;
    QList<AgendaEvent> m_events;
    QHash<int, QSet<int>> m_replaced; // pattern -> occurrences with rows of their own
    QSet<QString> m_announced;
    QTimer m_timer;
    QDateTime m_timerDue;
};

} // namespace lorvan::agenda
