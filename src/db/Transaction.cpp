/*
 * Wraps the one Firebird transaction handle of a Connection and keeps it in step with that
 * connection. start() builds a transaction parameter block and starts the handle, attaching again
 * first when the connection is marked lost; commit() and rollback() end it and emit ended(), while
 * the retaining forms keep it open. undo() and retryUndo() share m_undoPending: once the failed
 * change cannot be taken back, each later start and commit retries that first and is refused until
 * it succeeds. The connection's aboutToClose and connectionLost signals drop the handle before the
 * attachment goes.
 */
#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/FirebirdStatus.h"

#include <QCoreApplication>

#include <ibase.h>

using namespace Firebird;

namespace lorvan::db {

Transaction::Transaction(Connection *connection, QObject *parent) : QObject(parent), m_connection(connection)
{
    // Nothing may outlive the attachment: an open transaction is rolled back, never committed behind
    // the program's back.
    connect(connection, &Connection::aboutToClose, this, [this] {
        if (m_transaction)
            (void)rollback();
        m_undoPending = false;
    });
    // A lost attachment took the transaction with it (the server rolls back what it held).
    connect(connection, &Connection::connectionLost, this, [this] {
        const bool wasActive = m_transaction != nullptr;
        // Frees the handle without a rollback call; ended() is emitted only when a transaction had
        // been held, so listeners never see an end without a start.
        release();
        m_undoPending = false;
        if (wasActive)
            emit ended();
    });
}

Transaction::~Transaction()
{
    if (m_transaction)
        (void)rollback();
}

Connection *Transaction::connection() const { return m_connection; }

bool Transaction::isActive() const { return m_transaction != nullptr; }

Error Transaction::failed(const Error &error) const { return m_connection ? m_connection->noteError(error) : error; }

Result<void> Transaction::start()
{
    // m_undoPending is only ever set while the handle is still held, so a successful retry leaves
    // an active transaction and nothing more needs starting.
    if (m_undoPending)
        return retryUndo();
    if (m_transaction)
        return success();
    if (!m_connection || !m_connection->isOpen())
        return FirebirdApi::notOpen();
    // After a loss the connectionLost handler has already released the handle, so the attachment
    // is renewed before a new transaction is started on it.
    if (m_connection->isLost()) {
        if (Result<void> back = m_connection->reconnect(); !back)
            return back;
        // The datasets that re-read themselves on the new attachment have started it already.
        if (m_transaction)
            return success();
    }
    FirebirdStatus st;
    IXpbBuilder *tpb = nullptr;
    try {
        // The builder writes the version byte itself.
        tpb = FirebirdApi::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        // Write access and read committed with record versions, then no wait, so a lock conflict
        // fails at once instead of blocking.
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_nowait);
        m_transaction =
            m_connection->attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
    } catch (const FbException &e) {
        if (tpb)
            tpb->dispose();
        // The builder is disposed on both paths; m_transaction is left null on failure so
        // isActive() reports false.
        m_transaction = nullptr;
        return failed(FirebirdApi::toError(e));
    }
    emit started();
    return success();
}

// Same as start(), which returns at once when a transaction is already active.
Result<void> Transaction::ensureStarted() { return start(); }

Result<void> Transaction::commitRetaining()
{
    // The change still waiting to be taken back must go first, or it would be committed along with
    // this one; if the retry fails the commit is refused.
    if (m_undoPending) {
        if (Result<void> undone = retryUndo(); !undone)
            return undone;
    }
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    try {
        // The handle stays valid after a retaining commit, so no ended() is emitted.
        m_transaction->commitRetaining(&st);
    } catch (const FbException &e) {
        return failed(FirebirdApi::toError(e));
    }
    return success();
}

Result<void> Transaction::commit()
{
    if (m_undoPending) {
        if (Result<void> undone = retryUndo(); !undone)
            return undone;
    }
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    try {
        m_transaction->commit(&st);
    } catch (const FbException &e) {
        return failed(FirebirdApi::toError(e));
    }
    // On failure the handle is kept and the transaction stays active; only a successful commit
    // ends it.
    m_transaction = nullptr;
    emit ended();
    return success();
}

Result<void> Transaction::rollback()
{
    // Rolling back takes the pending change back too, so the flag is cleared before anything else.
    m_undoPending = false;
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    Result<void> result;
    try {
        m_transaction->rollback(&st);
    } catch (const FbException &e) {
        // The transaction is gone either way (lost connection); drop the handle.
        result = failed(FirebirdApi::toError(e));
        m_transaction->release();
    }
    // Whether or not the server call succeeded, the handle is dropped and ended() emitted, so no
    // caller sees a live handle after rollback().
    m_transaction = nullptr;
    emit ended();
    return result;
}

Result<void> Transaction::rollbackRetaining()
{
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    try {
        m_transaction->rollbackRetaining(&st);
    } catch (const FbException &e) {
        return failed(FirebirdApi::toError(e));
    }
    return success();
}

Result<void> Transaction::undo()
{
    if (!m_transaction) // nothing held, or the loss of the connection took it back already
        return success();
    // By the time a failure returns, the connectionLost handler may already have released the
    // handle; m_undoPending is set only when the handle remains.
    if (Result<void> undone = rollbackRetaining(); !undone) {
        // A lost connection has dropped the transaction meanwhile; the server takes the change back.
        m_undoPending = m_transaction != nullptr;
        return undone;
    }
    return success();
}

Result<void> Transaction::retryUndo()
{
    if (Result<void> undone = rollbackRetaining(); !undone) {
        // Handle gone: the server rolled the change back with the connection, so nothing is
        // pending and the plain error is returned.
        if (!m_transaction) {
            m_undoPending = false;
            return undone;
        }
        // Handle still held: the error keeps its codes, and its message follows a text saying that
        // writing is blocked until the undo succeeds.
        return Error{QCoreApplication::translate("lorvan::db",
                                                 "Başarısız olan son kaydın geri alınması bekleniyor; veritabanına "
                                                 "şu an yazılamıyor.\n%1")
                         .arg(undone.error().message),
                     undone.error().codes};
    }
    m_undoPending = false;
    return success();
}

void Transaction::release()
{
    // Releases the client handle without committing or rolling back.
    if (m_transaction) {
        m_transaction->release();
        m_transaction = nullptr;
    }
}

} // namespace lorvan::db
