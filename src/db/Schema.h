#pragma once

#include <QString>

namespace lorvan::db {

// The database schema (schema/lorvan20.sql), embedded into the program as a resource.
class Schema {
public:
    static QString sql();
};

} // namespace lorvan::db
