#pragma once

#include "core/Result.h"
#include "core/report/PreparedReport.h"

#include <QString>

namespace lorvan::report {

// A prepared report kept as a file, so that it can be shown or printed later without its data: the text styles
// and every page's draw items, page totals already filled in. The file ends with a checksum; a damaged or
// truncated file is refused with a message instead of showing half pages.
class PreparedReportFile {
public:
    static constexpr const char *kSuffix = "lrp";

    static Result<void> write(const PreparedReport &report, const QString &path);
    static Result<PreparedReport> read(const QString &path);
};

} // namespace lorvan::report
