#pragma once

#include "core/Result.h"

#include <QString>

namespace lorvan::report {

class PreparedReport;

// Writes prepared pages to a PDF file, each page on paper of its own size.
class PdfExport {
public:
    static Result<void> write(const PreparedReport &report, const QString &path, const QString &title = {});
};

} // namespace lorvan::report
