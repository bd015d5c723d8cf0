#pragma once

#include "headless/agenda/Reminder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace lorvan::tray {

// Reminders as desktop notifications through the session's notification service
// (org.freedesktop.Notifications): one per reminder with the actions "Aç", "Sonra Tekrar" and
// "Çıkar", or one that sums up the reminders missed while the companion was not running. Calls are
// asynchronous; without a service (no session bus, nobody owning the name) nothing is shown and
// nothing is reported: the reminder window is there anyway.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    enum class Action { Open, Snooze, Dismiss, ShowList };

    explicit DesktopNotifier(QObject *parent = nullptr);
    ~DesktopNotifier() override;

    void notifyReminder(const agenda::Reminder &reminder);
    // One notification for several reminders, listed earliest first.
    void notifyMissed(const QList<agenda::Reminder> &reminders);
    // Closes the notifications of reminders that are no longer due (dismissed or snoozed elsewhere).
    void keepOnly(const QList<agenda::Reminder> &due);
    void closeAll();

    // The reminders whose notifications are on screen.
    QList<agenda::Reminder> shownReminders() const;

    static QString serviceName() { return QStringLiteral("org.freedesktop.Notifications"); }
    static QString missedSummary(qsizetype count);

signals:
    // An action chosen on a notification; for ShowList the reminder is empty.
    void actionInvoked(lorvan::tray::DesktopNotifier::Action action, const lorvan::agenda::Reminder &reminder);
    // The service answered a Notify call (tests follow it through the companion's report).
    void notified(uint id, const QString &summary);

private slots:
    // Old-style slots: the D-Bus signal connection matches them by signature.
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Shown {
        bool summary = false;
        agenda::Reminder reminder;
    };
    void send(const QString &summary, const QString &body, const QStringList &actions, const Shown &what);
    void closeNotification(uint id);
    QString bodyText(const QString &text) const;

    bool m_connected = false;
    // Whether the service reads the body as markup (and so needs the user's text escaped); assumed
    // until it has said, as most do.
    bool m_bodyMarkup = true;
    QHash<uint, Shown> m_shown;
};

} // namespace lorvan::tray
