// Report layouts (Raporlar/*.fr3): any bytes through the layout reader, and what it accepts back
// through the writer and the reader again.
#include "core/report/LayoutReader.h"
#include "core/report/LayoutWriter.h"
#include "core/report/Report.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    auto read = lorvan::report::LayoutReader::read(xml);
    if (!read)
        return 0;
    const QByteArray written = lorvan::report::LayoutWriter::write(read.value());
    if (!lorvan::report::LayoutReader::read(written))
        __builtin_trap(); // our own output must always read back
    return 0;
}
