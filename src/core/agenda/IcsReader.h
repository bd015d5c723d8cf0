#pragma once

#include "core/Result.h"
#include "core/agenda/IcsEvent.h"

#include <QByteArray>
#include <QList>

namespace lorvan::agenda {

// Reads an iCalendar file (RFC 5545) with libical into events the agenda can store. The whole file
// is checked first: a line that cannot be read, a component left open, a time, rule or duration that
// libical refuses, or a text the Turkish code page cannot hold gives one Turkish message naming the
// line, and no event at all. Times with a time zone or in UTC become local times.
class IcsReader {
public:
    // Larger files are refused before they are read.
    static constexpr qsizetype MaxFileSize = 32 * 1024 * 1024;

    static Result<QList<IcsEvent>> read(const QByteArray &data);
};

} // namespace lorvan::agenda
