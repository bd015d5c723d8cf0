// iCalendar files (import-ics and the agenda's import item): any bytes. What the reader accepts is
// expanded over the month of its first start, written by our writer and must read back.
#include "core/agenda/IcsReader.h"
#include "core/agenda/IcsWriter.h"
#include "core/agenda/OccurrenceExpander.h"

#include <cstddef>
#include <cstdint>

using namespace lorvan::agenda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto read = IcsReader::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!read)
        return 0;
    QList<AgendaEvent> rows;
    int id = 0;
    for (const IcsEvent &ics : *read) {
        if (!ics.hasMaster)
            continue;
        AgendaEvent event = ics.event;
        event.id = ++id;
        const auto span = OccurrenceExpander::actualSpan(event);
        event.actualStart = span.first;
        event.actualFinish = span.second;
        rows.append(event);
    }
    if (!rows.isEmpty() && rows.first().start.isValid()) {
        const QDateTime from = rows.first().start.addDays(-1);
        (void)OccurrenceExpander::expand(rows, from, from.addMonths(1));
    }
    if (!IcsReader::read(IcsWriter::write(rows)))
        __builtin_trap();
    return 0;
}
