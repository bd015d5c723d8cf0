#pragma once

#include "core/Result.h"
#include "core/report/PreparedReport.h"

#include <functional>

class QWidget;

namespace lorvan::app {

// Where prepared label pages go on screen: the report preview window, or the printer after its
// dialog. One place, so that the windows do not depend on how the preview is shown and tests can
// take the pages instead of a modal window.
class LabelOutput {
public:
    using Shower = std::function<Result<void>(report::PreparedReport pages, QWidget *parent)>;

    // Shows the pages modally in the preview window (from which the user can also print).
    static Result<void> preview(report::PreparedReport pages, QWidget *parent);
    // Prints the pages through the print dialog; cancelling prints nothing and is no error.
    static Result<void> print(report::PreparedReport pages, QWidget *parent);

    // Replaces the preview (tests); an empty function restores the window.
    static void setPreviewShower(Shower shower);
    static void setPrintShower(Shower shower);
};

} // namespace lorvan::app
