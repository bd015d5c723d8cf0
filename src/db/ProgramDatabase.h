#pragma once

#include "db/ConnectionParams.h"

#include <QString>

namespace lorvan::db {

// How the programs of this folder reach their database: Client.ini chooses between the local
// file and a host's, Sunucu.ini holds the administrator's name and password.
class ProgramDatabase {
public:
    // The database the programs open.
    static ConnectionParams params();
    // Another database name with the same credentials (the terminal settings' test).
    static ConnectionParams paramsFor(const QString &database);
};

} // namespace lorvan::db
