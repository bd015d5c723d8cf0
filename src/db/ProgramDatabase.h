#pragma once

#include "core/Result.h"
#include "db/ConnectionParams.h"

#include <QString>

namespace lorvan::db {

class Connection;

// How the programs of this folder reach their database: Client.ini chooses between the local
// file and a host's, Sunucu.ini holds the administrator's name and password.
class ProgramDatabase {
public:
    // The database the programs open.
    static ConnectionParams params();
    // Another database name with the same credentials (the terminal settings' test).
    static ConnectionParams paramsFor(const QString &database);
    // Opens the connection on the database the programs open; a failure carries the reason in
    // Turkish (OpenFailure) and the client library's status codes.
    static Result<void> open(Connection &connection);
};

} // namespace lorvan::db
