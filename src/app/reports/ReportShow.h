#pragma once

#include "ui/report/PreviewWindow.h"

#include <functional>

namespace lorvan::app {

// Where the printed lists show a report and open the designer: the preview window and the designer of the
// report widgets. Tests put handlers in their place, so the modal windows are not needed to see the result.
class ReportShow {
public:
    using PreviewHandler = std::function<void(const report::Report &layout, const ui::PreviewWindow::Preparer &)>;
    using DesignerHandler = std::function<void(const QString &path, const ui::PreviewWindow::Preparer &)>;

    // Runs the layout and shows the pages; an error of the run goes to the general error display.
    static void preview(const report::Report &layout, const ui::PreviewWindow::Preparer &preparer,
                        QWidget *parent = nullptr);
    // The designer on the file (an empty path: on an empty report), modally.
    static void design(const QString &path, const ui::PreviewWindow::Preparer &preparer, QWidget *parent = nullptr);

    static void setPreviewHandler(PreviewHandler handler);
    static void setDesignerHandler(DesignerHandler handler);
    static void clearHandlers();
};

} // namespace lorvan::app
