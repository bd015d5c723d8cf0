#pragma once

#include "core/Result.h"

#include <QObject>
#include <QPointer>

namespace Firebird {
class ITransaction;
}

namespace lorvan::db {

class Connection;

// The program's one transaction: read committed, record versions, no wait (a lock conflict fails
// at once). It starts on first use by a dataset or statement; the data module commits retaining
// after each post and delete.
// When the connection is lost the transaction goes with it; its next start attaches again first.
class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(Connection *connection, QObject *parent = nullptr);
    ~Transaction() override;

    Connection *connection() const;

    Result<void> start();
    // Starts the transaction when it is not active yet (attaching again first after a loss).
    Result<void> ensureStarted();
    Result<void> commitRetaining();
    Result<void> commit();
    // Drops the work since the last commit and keeps the transaction open.
    Result<void> rollbackRetaining();
    Result<void> rollback();
    bool isActive() const;

    // Takes back everything the transaction holds uncommitted: under the commit rule that is the one
    // store or deletion whose commit just failed. When even that cannot be done now (the file cannot
    // be written at all), the transaction refuses every further statement and commit until a later
    // attempt succeeds, so the failed change can never be committed along with a later one.
    Result<void> undo();
    bool isUndoPending() const { return m_undoPending; }

    // For the data layer's own classes; nullptr when not active.
    Firebird::ITransaction *handle() const { return m_transaction; }

signals:
    void started();
    // A hard commit or rollback ended the transaction.
    void ended();

private:
    void release();
    Error failed(const Error &error) const;
    Result<void> retryUndo();

    QPointer<Connection> m_connection; // the connection may go first
    Firebird::ITransaction *m_transaction = nullptr;
    bool m_undoPending = false;
};

} // namespace lorvan::db
