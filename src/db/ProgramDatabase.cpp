/*
 * Builds the connection parameters for the programs' database from the settings files and opens
 * it. params takes the database name from the client settings, and paramsFor adds the user and
 * password from the server settings. open turns a failure into a readable reason and, only on
 * success, applies the schema extensions.
 */
#include "db/ProgramDatabase.h"
#include "db/SchemaExtensions.h"

#include "core/settings/ClientSettings.h"
#include "core/settings/ProgramFolder.h"
#include "core/settings/ServerSettings.h"
#include "db/Connection.h"
#include "db/OpenFailure.h"

namespace lorvan::db {

ConnectionParams ProgramDatabase::paramsFor(const QString &database)
{
    const auto server = settings::ServerSettings::read(settings::ServerSettings::defaultPath());
    ConnectionParams params;
    params.database = database;
    params.user = server.user;
    params.password = server.password;
    return params;
}

ConnectionParams ProgramDatabase::params()
{
    const auto client = settings::ClientSettings::read(settings::ClientSettings::defaultPath());
    return paramsFor(client.databaseName(settings::ProgramFolder::path()));
}

Result<void> ProgramDatabase::open(Connection &connection)
{
    const ConnectionParams p = params();
    // The client library's status codes are kept beside the reason so callers can still tell
    // failures apart.
    if (Result<void> opened = connection.open(p); !opened)
        return Error{OpenFailure::reason(opened.error(), p.database), opened.error().codes};
    return SchemaExtensions::apply(connection);
}

} // namespace lorvan::db
