#pragma once

#include <QString>

namespace lorvan::db {

// What opening a database needs. A database name without a host part is a local file opened
// through the embedded engine; "host:/path" or "host/port:/path" goes through a server.
struct ConnectionParams {
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString charset = QStringLiteral("WIN1254");
    int dialect = 1;
};

} // namespace lorvan::db
