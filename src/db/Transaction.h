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
class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(Connection *connection, QObject *parent = nullptr);
    ~Transaction() override;

    Connection *connection() const;

    Result<void> start();
    // Starts the transaction when it is not active yet.
    Result<void> ensureStarted();
    Result<void> commitRetaining();
    Result<void> commit();
    // Drops the work since the last commit and keeps the transaction open.
    Result<void> rollbackRetaining();
    Result<void> rollback();
    bool isActive() const;

    // For the data layer's own classes; nullptr when not active.
    Firebird::ITransaction *handle() const { return m_transaction; }

signals:
    void started();
    // A hard commit or rollback ended the transaction.
    void ended();

private:
    void release();

    QPointer<Connection> m_connection; // the connection may go first
    Firebird::ITransaction *m_transaction = nullptr;
};

} // namespace lorvan::db
