#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/FirebirdStatus.h"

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
    });
}

Transaction::~Transaction()
{
    if (m_transaction)
        (void)rollback();
}

Connection *Transaction::connection() const { return m_connection; }

bool Transaction::isActive() const { return m_transaction != nullptr; }

Result<void> Transaction::start()
{
    if (m_transaction)
        return success();
    if (!m_connection || !m_connection->isOpen())
        return FirebirdApi::notOpen();
    FirebirdStatus st;
    IXpbBuilder *tpb = nullptr;
    try {
        // The builder writes the version byte itself.
        tpb = FirebirdApi::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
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
        m_transaction = nullptr;
        return FirebirdApi::toError(e);
    }
    emit started();
    return success();
}

Result<void> Transaction::ensureStarted() { return start(); }

Result<void> Transaction::commitRetaining()
{
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    try {
        m_transaction->commitRetaining(&st);
    } catch (const FbException &e) {
        return FirebirdApi::toError(e);
    }
    return success();
}

Result<void> Transaction::rollbackRetaining()
{
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    try {
        m_transaction->rollbackRetaining(&st);
    } catch (const FbException &e) {
        return FirebirdApi::toError(e);
    }
    return success();
}

Result<void> Transaction::commit()
{
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    try {
        m_transaction->commit(&st);
    } catch (const FbException &e) {
        return FirebirdApi::toError(e);
    }
    m_transaction = nullptr;
    emit ended();
    return success();
}

Result<void> Transaction::rollback()
{
    if (!m_transaction)
        return success();
    FirebirdStatus st;
    Result<void> result;
    try {
        m_transaction->rollback(&st);
    } catch (const FbException &e) {
        // The transaction is gone either way (lost connection); drop the handle.
        result = FirebirdApi::toError(e);
        m_transaction->release();
    }
    m_transaction = nullptr;
    emit ended();
    return result;
}

void Transaction::release()
{
    if (m_transaction) {
        m_transaction->release();
        m_transaction = nullptr;
    }
}

} // namespace lorvan::db
