/*
 * Keeps a copy of every agenda row and works out from it which reminders are due, asking
 * ReminderSchedule for each event's pending occurrence. One single-shot timer is set to the
 * earliest due time after now. When it fires, check() announces the reminders not announced before
 * and sets the timer again. Dismiss and snooze change a copy of the event and store its reminder
 * columns. Only when that succeeds do they replace the cached event and set the timer again.
 */
#include "headless/agenda/ReminderEngine.h"

#include "core/Clock.h"
#include "core/agenda/DueTimeText.h"
#include "core/agenda/ReminderSchedule.h"
#include "headless/agenda/AgendaStorage.h"

#include <algorithm>

namespace lorvan::agenda {

namespace {

// A timer runs at most this long; a later reminder is reached by setting it again.
constexpr qint64 kLongestWaitMs = 24LL * 60 * 60 * 1000;

QString keyOf(const Reminder &r)
{
    // The due time is part of the key. A snoozed reminder, with its new due moment, is announced
    // again, while one moment is announced only once.
    return QStringLiteral("%1/%2/%3").arg(r.eventId).arg(r.occurrenceIndex).arg(r.dueAt.toMSecsSinceEpoch());
}

} // namespace

ReminderEngine::ReminderEngine(AgendaStorage *storage, QObject *parent) : QObject(parent), m_storage(storage)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderEngine::check);
}

Result<void> ReminderEngine::reload()
{
    Result<QList<AgendaEvent>> rows = m_storage->allRows();
    if (!rows) {
        clear();
        return rows.error();
    }
    m_events = std::move(rows).value();
    m_replaced.clear();
    // Occurrences with rows of their own are collected per pattern, and ReminderSchedule is given
    // them for the pattern.
    for (const AgendaEvent &e : m_events)
        if (e.isException() && e.parentId != 0 && e.recurrenceIndex >= 0)
            m_replaced[e.parentId].insert(e.recurrenceIndex);
    check();
    return success();
}

void ReminderEngine::clear()
{
    m_events.clear();
    m_replaced.clear();
    m_timer.stop();
}

QList<Reminder> ReminderEngine::remindersAt(const QDateTime &now) const
{
    QList<Reminder> out;
    for (const AgendaEvent &e : m_events) {
        if (!e.hasReminder() || !e.reminderDate.isValid() || e.type == EventType::Deleted)
            continue;
        const auto pending = ReminderSchedule::pending(e, m_replaced.value(e.id));
        if (!pending)
            continue;
        const QDateTime due = ReminderSchedule::dueAt(e, *pending);
        // A due time equal to now counts as due, while nextDue() takes only times after now, so no
        // moment falls in both.
        if (due > now)
            continue;
        out.append({e.id, pending->index, e.caption, pending->start, pending->finish, due});
    }
    // The sort is stable, so reminders with the same due time keep the order of the rows.
    std::stable_sort(out.begin(), out.end(), [](const Reminder &a, const Reminder &b) { return a.dueAt < b.dueAt; });
    return out;
}

QList<Reminder> ReminderEngine::dueReminders() const { return remindersAt(Clock::now()); }

QDateTime ReminderEngine::nextDue() const
{
    const QDateTime now = Clock::now();
    QDateTime next;
    for (const AgendaEvent &e : m_events) {
        if (!e.hasReminder() || !e.reminderDate.isValid() || e.type == EventType::Deleted)
            continue;
        const auto pending = ReminderSchedule::pending(e, m_replaced.value(e.id));
        if (!pending)
            continue;
        const QDateTime due = ReminderSchedule::dueAt(e, *pending);
        if (due > now && (!next.isValid() || due < next))
            next = due;
    }
    return next;
}

void ReminderEngine::arm()
{
    m_timer.stop();
    m_timerDue = nextDue();
    if (!m_timerDue.isValid())
        return;
    // A due time already past waits 0 ms. One more than a day away waits a day, and check() then
    // sets the timer again for what is left. m_timerDue keeps the real due time, not the wake-up
    // time.
    const qint64 wait = std::clamp<qint64>(Clock::now().msecsTo(m_timerDue), 0, kLongestWaitMs);
    m_timer.start(int(wait));
}

void ReminderEngine::check()
{
    QList<Reminder> fresh;
    for (const Reminder &r : dueReminders()) {
        const QString key = keyOf(r);
        // m_announced survives reload() and clear(), so reading the rows again does not repeat an
        // announcement.
        if (m_announced.contains(key))
            continue;
        m_announced.insert(key);
        fresh.append(r);
    }
    // The timer is set before the signal. A slot that dismisses or snoozes during the signal sets
    // it again afterwards, and that later setting is the one that stands.
    arm();
    if (!fresh.isEmpty())
        emit remindersDue(fresh);
}

Result<void> ReminderEngine::apply(const Reminder &reminder, const std::function<void(AgendaEvent &)> &change)
{
    auto it =
        std::find_if(m_events.begin(), m_events.end(), [&](const AgendaEvent &e) { return e.id == reminder.eventId; });
    if (it == m_events.end())
        return Error{QStringLiteral("Ajandada %1 numaralı olay bulunamadı; başka bir program silmiş olabilir.")
                         .arg(reminder.eventId),
                     {}};
    AgendaEvent changed = *it;
    change(changed);
    // If storing fails, the cached event keeps its old values, so the cache matches the database.
    if (Result<void> stored = m_storage->storeReminder(changed); !stored)
        return stored;
    *it = changed;
    arm();
    return success();
}

Result<void> ReminderEngine::dismiss(const Reminder &reminder)
{
    const QSet<int> replaced = m_replaced.value(reminder.eventId);
    return apply(reminder, [&](AgendaEvent &e) { ReminderSchedule::dismiss(e, Clock::now(), replaced); });
}

Result<void> ReminderEngine::dismissAll()
{
    // Stops at the first failure; reminders dismissed before it stay committed.
    for (const Reminder &r : dueReminders())
        if (Result<void> done = dismiss(r); !done)
            return done;
    return success();
}

Result<void> ReminderEngine::snooze(const Reminder &reminder, int minutes)
{
    return apply(reminder, [&](AgendaEvent &e) { ReminderSchedule::snooze(e, Clock::now(), minutes); });
}

QList<int> ReminderEngine::snoozeChoices()
{
    // 25 choices: 0 to 30 minutes, each hour up to 12, 18 hours, 1 to 4 days, then one and two
    // weeks.
    QList<int> minutes{0, 5, 10, 15, 20, 30};
    for (int hours = 1; hours <= 12; ++hours)
        minutes << hours * 60;
    minutes << 18 * 60;
    for (int days = 1; days <= 4; ++days)
        minutes << days * 24 * 60;
    minutes << 7 * 24 * 60 << 14 * 24 * 60;
    return minutes;
}

QString ReminderEngine::dueText(const Reminder &reminder)
{
    return DueTimeText::forStart(Clock::now(), reminder.start);
}

} // namespace lorvan::agenda
