#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::db {

// Why a database could not be opened, in Turkish, from the client library's status codes (and,
// for a local file, from what the file system says about it). The programs show it below their
// own message; the client library's English words never reach the user.
class OpenFailure {
public:
    static QString reason(const Error &error, const QString &database);
};

} // namespace lorvan::db
