// Settings files (IniFile/*.ini): any bytes, UTF-8 or the Windows code page, read and written back.
#include "core/settings/IniFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lorvan::settings::IniFile ini;
    ini.parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    // What was read must survive a round trip through our own writer.
    const QByteArray written = ini.toUtf8();
    lorvan::settings::IniFile again;
    again.parse(written);
    if (again.toUtf8() != written)
        __builtin_trap();
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            (void)ini.value(section, key);
    return 0;
}
