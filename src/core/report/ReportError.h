#pragma once

#include "core/Result.h"

namespace lorvan::report {

// An error of the report engine: a message only, no database codes.
inline Error reportError(const QString &message) { return Error{message, {}}; }

} // namespace lorvan::report
