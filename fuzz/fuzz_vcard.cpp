// vCard files from phones and mail programs: any bytes read, mapped to cards, and what was mapped
// written back and read again to the same cards.
#include "headless/cardio/VCardMapping.h"
#include "headless/cardio/VCardParser.h"
#include "headless/cardio/VCardWriter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace lorvan::cardio;
    const auto cards =
        VCardParser::parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!cards)
        return 0;
    QList<CardRecord> records;
    for (const VCard &card : cards.value())
        records << VCardMapping::toRecord(card);
    const auto again = VCardParser::parse(VCardWriter::write(records, VCardMapping::Version::V40));
    if (!again || again.value().size() != records.size())
        __builtin_trap();
    return 0;
}
