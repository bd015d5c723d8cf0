#pragma once

// A fresh database for one test program, with the storage over its own transaction and a second
// connection that sees only what was committed.

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/agenda/AgendaStorage.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace lorvan::test {

class AgendaDatabase {
public:
    bool open()
    {
        useBuildFirebird();
        m_path = createTestDatabase(m_dir.filePath(QStringLiteral("ajanda.fdb")));
        if (m_path.isEmpty())
            return false;
        db::ConnectionParams params;
        params.database = m_path;
        if (!m_connection.open(params) || !m_other.open(params))
            return false;
        m_transaction = std::make_unique<db::Transaction>(&m_connection);
        m_otherTransaction = std::make_unique<db::Transaction>(&m_other);
        m_storage = std::make_unique<agenda::AgendaStorage>(m_transaction.get());
        return true;
    }

    void close()
    {
        m_storage.reset();
        if (m_transaction)
            (void)m_transaction->commit();
        if (m_otherTransaction)
            (void)m_otherTransaction->commit();
        m_transaction.reset();
        m_otherTransaction.reset();
        m_connection.close();
        m_other.close();
    }

    QString path() const { return m_path; }
    agenda::AgendaStorage &storage() { return *m_storage; }
    db::Transaction *transaction() { return m_transaction.get(); }

    // One value as the second connection reads it (committed data only).
    QVariant committed(const QString &sql)
    {
        db::Statement s(m_otherTransaction.get(), sql);
        Result<QVariant> v = s.scalar();
        (void)m_otherTransaction->commitRetaining(); // the next read sees newer commits
        return v.ok() ? v.value() : QVariant(QStringLiteral("<hata: %1>").arg(v.error().message));
    }

    // Runs a statement through the storage's transaction and commits it (rows written by hand).
    bool exec(const QString &sql)
    {
        db::Statement s(m_transaction.get(), sql);
        return s.execute().ok() && m_transaction->commitRetaining().ok();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    db::Connection m_connection;
    db::Connection m_other;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Transaction> m_otherTransaction;
    std::unique_ptr<agenda::AgendaStorage> m_storage;
};

} // namespace lorvan::test
