#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::db {

// Tells a broken attachment from a refused statement by the client library's status codes: the
// server stopped or cannot be reached, the network broke, the database was shut down under the
// attachment or its file can no longer be read. A failed write (a full disk, a read-only file) is
// not among them: the attachment still works and the store is refused.
class LostConnection {
public:
    static bool matches(const Error &error);

    // What the user reads instead of the client library's words: for a database on a host, that the
    // host cannot be reached; for a local file, that the file cannot be reached; and that the program
    // tries again with the next action.
    static QString message(bool remote);

    // The error as the program shows it: the Turkish text, the status codes kept.
    static Error describe(const Error &error, bool remote);
};

} // namespace lorvan::db
