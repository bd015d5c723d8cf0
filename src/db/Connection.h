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
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    Result<void> open(const ConnectionParams &params);
    void close();
    bool isOpen() const;
    QString databaseName() const;
    const ConnectionParams &params() const { return m_params; }

    // Creates a new database file (dialect 1 unless told otherwise, default character set WIN1254)
    // and runs the script in it. Refuses an existing file; a half-made file is removed when anything fails.
    static Result<void> createDatabase(const QString &path, const QString &sqlScript, int dialect = 1);

    // True when the name carries a host part ("host:/path", "host/port:/path").
    static bool isRemoteName(const QString &database);

    // For the data layer's own classes (transactions, statements, event listeners).
    Firebird::IAttachment *attachment() const { return m_attachment; }

signals:
    // Sent before the attachment goes away, so transactions and statements let go of it first.
    void aboutToClose();
    void closed();

private:
    Firebird::IAttachment *m_attachment = nullptr;
    ConnectionParams m_params;
};

} // namespace lorvan::db
