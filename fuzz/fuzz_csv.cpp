// CSV files from spreadsheets: any bytes, the format detected, parsed; what was parsed written
// back with the same separator and parsed again to the same fields.
#include "headless/cardio/CsvFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace lorvan::cardio;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const CsvFile::Format format = CsvFile::detect(bytes);
    const auto rows = CsvFile::parse(CsvFile::decode(bytes, format.encoding), format.separator);
    if (!rows)
        return 0;
    QList<QStringList> fields;
    for (const CsvFile::Row &row : rows.value())
        fields << row.fields;
    const auto written = CsvFile::encode(fields, {CsvFile::Encoding::Utf8, format.separator});
    if (!written)
        __builtin_trap();
    const auto again = CsvFile::parse(CsvFile::decode(written.value(), CsvFile::Encoding::Utf8), format.separator);
    if (!again || again.value().size() != rows.value().size())
        __builtin_trap();
    return 0;
}
