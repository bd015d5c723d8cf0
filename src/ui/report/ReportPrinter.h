#pragma once

#include "core/Result.h"

#include <functional>

class QPrinter;
class QWidget;

namespace lorvan::report {
class PreparedReport;
}

namespace lorvan::ui {

// Printing prepared pages: the print dialog, then the engine's page painter on the printer, each page on paper
// of its own size. Tests answer the dialog through a responder (they usually send the printer to a PDF file).
class ReportPrinter {
public:
    // Gets the printer set up as the dialog would leave it; false means the user cancelled.
    using DialogResponder = std::function<bool(QPrinter &printer)>;

    // Asks with the print dialog and prints; false when the user cancelled (nothing is printed then).
    static Result<bool> print(const report::PreparedReport &report, QWidget *parent, int currentPage = 0);
    // Prints pages from..to (from 0, inclusive) on a printer already chosen.
    static Result<void> printPages(const report::PreparedReport &report, QPrinter &printer, int from, int to);

    static void setDialogResponder(DialogResponder responder);
    static void clearDialogResponder();
};

} // namespace lorvan::ui
