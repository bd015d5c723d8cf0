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
// A lost connection stops the listening; once the connection is attached again it listens again
// and says so with resumed(), since what was posted meanwhile cannot be known: the owner re-reads
// everything once.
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
    // Listening broke down; after a lost connection it is resumed by itself (resumed()).
    void errorOccurred(const lorvan::Error &error);
    // Listening again on a new attachment after a lost connection; events of the time away are lost.
    void resumed();

private:
    struct Private;
    void deliver(const QByteArray &result);
    Result<void> queue();

    void resumeAfterReconnect();

    QPointer<Connection> m_connection;
    QStringList m_names;
    bool m_interrupted = false; // stopped by a lost connection, to listen again after it
    std::shared_ptr<Private> d;
};

} // namespace lorvan::db
