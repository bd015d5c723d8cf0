#pragma once

#include "core/Result.h"
#include "db/ConnectionParams.h"

#include <QObject>
#include <QString>

namespace Firebird {
class IAttachment;
}

namespace lorvan::db {

// One attachment to a database. Errors (missing file, unreachable host, wrong password) come back
// as lorvan::Error with the database's own text and status codes; nothing prompts, nothing throws.
// An attachment that breaks (the host stopped, the network went, the file became unreachable) is
// marked lost when an operation fails that way; the transactions, datasets and event listeners on
// it keep what they hold, and the next use of the transaction attaches again (reconnect()).
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    Result<void> open(const ConnectionParams &params);
    void close();
    // Open, or lost and waiting to be attached again.
    bool isOpen() const;
    QString databaseName() const;
    const ConnectionParams &params() const { return m_params; }

    // Creates a new database file (dialect 1 unless told otherwise, default character set WIN1254)
    // and runs the script in it. Refuses an existing file; a half-made file is removed when anything fails.
    static Result<void> createDatabase(const QString &path, const QString &sqlScript, int dialect = 1);

    // True when the name carries a host part ("host:/path", "host/port:/path").
    static bool isRemoteName(const QString &database);

    bool isRemote() const { return isRemoteName(m_params.database); }

    // For the data layer's own classes (transactions, statements, event listeners); nullptr while
    // the connection is lost and not attached again.
    Firebird::IAttachment *attachment() const { return m_attachment; }

    // True from the failure that showed the attachment broken until a reconnect succeeds.
    bool isLost() const { return m_lost; }
    // Every error of an operation on this connection passes here. A lost connection is marked
    // (announced once per outage) and the error comes back with the Turkish text of LostConnection;
    // any other error comes back as it was.
    Error noteError(const Error &error);
    // A new attachment with the same parameters in place of the broken one; announces reconnected()
    // so that the transaction starts afresh and the datasets and listeners take up their work again.
    Result<void> reconnect();

signals:
    // The attachment broke; sent once per outage, with the error the user is shown.
    void connectionLost(const lorvan::Error &error);
    // A new attachment is in place after a loss.
    void reconnected();
    // Sent before the attachment goes away, so transactions and statements let go of it first.
    void aboutToClose();
    void closed();

private:
    static Result<Firebird::IAttachment *> attach(const ConnectionParams &params);
    static void letGo(Firebird::IAttachment *attachment);

    Firebird::IAttachment *m_attachment = nullptr;
    ConnectionParams m_params;
    bool m_lost = false;
};

} // namespace lorvan::db
