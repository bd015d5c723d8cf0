#pragma once

#include "core/Result.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace lorvan::db {

class Connection;

// Listens for events the database posts (POST_EVENT 'AJANDA', 'YENINOT') on a connection.
// Deliveries arrive on a Firebird thread and are handed to this object's thread with a queued
// call; the first delivery after listening starts only sets the baseline and is not announced.
class EventListener : public QObject {
    Q_OBJECT
public:
    explicit EventListener(Connection *connection, QObject *parent = nullptr);
    ~EventListener() override;

    // Starts listening for the names (at most 15); stops a previous listening first.
    Result<void> listen(const QStringList &names);
    void stop();
    bool isListening() const;
    QStringList names() const { return m_names; }

signals:
    // count: how many times the event was posted (committed) since the last announcement.
    void eventReceived(const QString &name, int count);
    // Listening broke down (e.g. the connection was lost); it is not resumed by itself.
    void errorOccurred(const lorvan::Error &error);

private:
    struct Private;
    void deliver(const QByteArray &result);
    Result<void> queue();

    QPointer<Connection> m_connection;
    QStringList m_names;
    std::shared_ptr<Private> d;
};

} // namespace lorvan::db
