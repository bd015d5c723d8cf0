#pragma once

// A notification service of the test's own on the test's private session bus: it records every
// Notify call and can invoke an action on a notification, as a user's click on a desktop would.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace lorvan::test {

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        uint id;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    QList<Call> calls;
    QList<uint> closed;
    // Whether the service says it reads bodies as markup.
    bool bodyMarkup = false;

    bool start()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(path(), this, QDBusConnection::ExportAllSlots)
               && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void stop()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(path());
        calls.clear();
        closed.clear();
        bodyMarkup = false;
    }

    // The user chose an action: the service says so and closes the notification (reason 2).
    void invoke(uint id, const QString &actionKey)
    {
        QDBusMessage action = QDBusMessage::createSignal(path(), interfaceName(), QStringLiteral("ActionInvoked"));
        action << id << actionKey;
        QDBusConnection::sessionBus().send(action);
        QDBusMessage gone = QDBusMessage::createSignal(path(), interfaceName(), QStringLiteral("NotificationClosed"));
        gone << id << uint(2);
        QDBusConnection::sessionBus().send(gone);
    }

    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }
    static QString interfaceName() { return QStringLiteral("org.freedesktop.Notifications"); }

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(appIcon)
        Q_UNUSED(hints)
        Q_UNUSED(expireTimeout)
        const uint id = replacesId ? replacesId : uint(calls.size() + 100);
        calls.append({id, appName, summary, body, actions});
        return id;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities()
    {
        QStringList out{QStringLiteral("actions"), QStringLiteral("body")};
        if (bodyMarkup)
            out << QStringLiteral("body-markup");
        return out;
    }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test-notifications");
    }
};

} // namespace lorvan::test
