// Label sheet definitions from outside: the shipped catalogue's text format and the other label
// designer's XML template files. Any bytes are read without crashing; every sheet taken prints
// (its labels fit the paper) or says why it cannot.
#include "core/labels/GlabelsTemplates.h"
#include "core/labels/LabelGrid.h"
#include "core/labels/SheetCatalogue.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(const lorvan::Result<QList<lorvan::labels::CatalogueSheet>> &read)
{
    if (!read)
        return;
    for (const lorvan::labels::CatalogueSheet &sheet : *read) {
        (void)sheet.title();
        const lorvan::labels::LabelTemplate t = sheet.toTemplate();
        if (sheet.unsupported.isEmpty() && sheet.sheet.rightMargin >= 0 && sheet.sheet.bottomMargin >= 0
            && sheet.sheet.labelHeight + sheet.sheet.verticalGap > 0
            && lorvan::labels::LabelGrid(t).rowsPerPage() < sheet.rows)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    check(lorvan::labels::SheetCatalogue::parse(bytes, QStringLiteral("fuzz")));
    check(lorvan::labels::GlabelsTemplates::parse(bytes, QStringLiteral("fuzz")));
    return 0;
}
