/*
 * Sends reminders to the session's notification service with asynchronous Notify calls and records
 * each returned id, with what it showed, in m_shown. The service's ActionInvoked signals are
 * looked up by id, turned into an Action and re-emitted. NotificationClosed and closeNotification
 * drop entries, and keepOnly and closeAll close entries by id. A GetCapabilities reply decides
 * whether body text is HTML-escaped.
 */
#include "tray/DesktopNotifier.h"

#include "core/agenda/SchedulerTexts.h"
#include "core/settings/ProgramFolder.h"
#include "headless/agenda/ReminderEngine.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QLocale>

namespace lorvan::tray {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The same keys go into the Notify action list and are matched back in onActionInvoked, so both
// sides must use this function. An out-of-range value gives an empty key.
QString actionKey(DesktopNotifier::Action action)
{
    switch (action) {
    case DesktopNotifier::Action::Open:
        return QStringLiteral("open");
    case DesktopNotifier::Action::Snooze:
        return QStringLiteral("snooze");
    case DesktopNotifier::Action::Dismiss:
        return QStringLiteral("dismiss");
    case DesktopNotifier::Action::ShowList:
        return QStringLiteral("list");
    }
    return {};
}

// An empty caption falls back to the translated untitled-event text.
QString subjectOf(const agenda::Reminder &r)
{
    return r.caption.isEmpty() ? agenda::SchedulerTexts::text(QStringLiteral("Untitled event")) : r.caption;
}

// A fixed Turkish format with two-digit day, month, hour and minute, whatever the system locale.
QString startText(const agenda::Reminder &r)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(r.start, QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString iconPath()
{
    const QString icon = settings::ProgramFolder::path() + QStringLiteral("/icons/LorvanTray.svg");
    return QFileInfo(icon).isFile() ? icon : QString();
}

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Returning here leaves m_connected false, so every later send returns at once.
    if (!bus.isConnected())
        return;
    // Signals of whoever owns the name; several services may come and go during a session.
    m_connected = bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                              SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    // Until this reply arrives, or if it fails, m_bodyMarkup keeps its escaping default.
    const QDBusMessage capabilities =
        QDBusMessage::createMethodCall(serviceName(), kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(capabilities), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        if (!reply.isError())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    });
}

// For example "a < b" is sent as "a &lt; b" to a service that reads markup.
QString DesktopNotifier::bodyText(const QString &text) const
{
    // A service that reads markup must not take the user's text for markup.
    return m_bodyMarkup ? text.toHtmlEscaped() : text;
}

DesktopNotifier::~DesktopNotifier() = default;

QString DesktopNotifier::missedSummary(qsizetype count) { return QStringLiteral("%1 gecikmiş hatırlatma").arg(count); }

void DesktopNotifier::notifyReminder(const agenda::Reminder &reminder)
{
    // The start-time line and the due text are joined by a newline and escaped together.
    const QString body = bodyText(agenda::SchedulerTexts::text(QStringLiteral("Start time: %s"))
                                      .replace(QStringLiteral("%s"), startText(reminder))
                                  + QLatin1Char('\n') + agenda::ReminderEngine::dueText(reminder));
    send(subjectOf(reminder), body,
         {actionKey(Action::Open), QStringLiteral("Aç"), actionKey(Action::Snooze), QStringLiteral("Sonra Tekrar"),
          actionKey(Action::Dismiss), QStringLiteral("Çıkar")},
         Shown{false, reminder});
}

void DesktopNotifier::notifyMissed(const QList<agenda::Reminder> &reminders)
{
    QList<agenda::Reminder> sorted = reminders;
    // The sort is stable, so reminders with equal dueAt keep their input order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const agenda::Reminder &a, const agenda::Reminder &b) { return a.dueAt < b.dueAt; });
    QStringList lines;
    // Each line is escaped on its own, so the joining newlines stay as they are.
    for (const agenda::Reminder &r : sorted)
        lines << bodyText(subjectOf(r) + QStringLiteral(" (") + startText(r) + QStringLiteral(") – ")
                          + agenda::ReminderEngine::dueText(r));
    send(missedSummary(sorted.size()), lines.join(QLatin1Char('\n')),
         {actionKey(Action::ShowList), QStringLiteral("Aç")}, Shown{true, {}});
}

void DesktopNotifier::send(const QString &summary, const QString &body, const QStringList &actions, const Shown &what)
{
    if (!m_connected)
        return;
    // Arguments follow the Notify signature: application name, replaced id, icon, summary, body,
    // action key and label pairs, hints and expiry timeout.
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("LorvanTray"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-lorvan.reminder"));
    // Replaces nothing; stays until the user acts on it, as the reminder window does.
    call << QStringLiteral("Lorvan Tray") << uint(0) << iconPath() << summary << body << actions << hints << int(0);
    // Asynchronous: a service that is missing or slow to start never holds up the companion.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // what and summary are captured by value. The id is recorded only when the reply arrives, so
    // an action taken before then is not matched.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, what, summary](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError())
            return;
        m_shown.insert(reply.value(), what);
        emit notified(reply.value(), summary);
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_shown.constFind(id);
    if (it == m_shown.constEnd())
        return; // another program's notification
    // Copied first, because closeNotification removes the entry the iterator points at.
    const Shown what = *it;
    // Keys outside these four, such as a service's default action, are ignored and the entry
    // stays.
    for (Action a : {Action::Open, Action::Snooze, Action::Dismiss, Action::ShowList})
        if (tray::actionKey(a) == actionKey) {
            // The service closes it after the action, but not every one does.
            closeNotification(id);
            emit actionInvoked(a, what.reminder);
            return;
        }
}

// The reason is unused; ids of other programs' notifications remove nothing.
void DesktopNotifier::onNotificationClosed(uint id, uint) { m_shown.remove(id); }

void DesktopNotifier::closeNotification(uint id)
{
    // Removed at once, without waiting for the service, so shownReminders stops listing it; the
    // call's reply is not watched.
    m_shown.remove(id);
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName(), kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

void DesktopNotifier::keepOnly(const QList<agenda::Reminder> &due)
{
    // Ids are gathered first, because closeNotification removes from m_shown and would break this
    // iteration.
    QList<uint> gone;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        // Missed-reminder summaries are left open.
        if (it->summary)
            continue;
        const bool stillDue = std::any_of(due.begin(), due.end(), [&](const agenda::Reminder &r) {
            // A reminder counts as the same only when both event id and occurrence index match.
            return r.eventId == it->reminder.eventId && r.occurrenceIndex == it->reminder.occurrenceIndex;
        });
        if (!stillDue)
            gone.append(it.key());
    }
    for (uint id : gone)
        closeNotification(id);
}

void DesktopNotifier::closeAll()
{
    // The keys are copied for the same reason as in keepOnly.
    const QList<uint> ids = m_shown.keys();
    for (uint id : ids)
        closeNotification(id);
}

QList<agenda::Reminder> DesktopNotifier::shownReminders() const
{
    QList<agenda::Reminder> out;
    for (const Shown &s : m_shown)
        if (!s.summary)
            out.append(s.reminder);
    return out;
}

} // namespace lorvan::tray
