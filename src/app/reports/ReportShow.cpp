/*
 * Each of preview and design first checks a handler slot held in a function-local static. A set
 * handler gets the call instead of the modal window, and clearHandlers sends both back to the
 * windows.
 */
#include "app/reports/ReportShow.h"

#include "ui/MessageBox.h"
#include "ui/report/DesignerWindow.h"

namespace lorvan::app {

namespace {
ReportShow::PreviewHandler &previewHandler()
{
    // Built on first use, so the slot exists whichever of the public calls comes first.
    static ReportShow::PreviewHandler handler;
    return handler;
}
ReportShow::DesignerHandler &designerHandler()
{
    static ReportShow::DesignerHandler handler;
    return handler;
}
} // namespace

void ReportShow::preview(const report::Report &layout, const ui::PreviewWindow::Preparer &preparer, QWidget *parent)
{
    if (previewHandler()) {
        previewHandler()(layout, preparer);
        return;
    }
    // Only the window path turns a failed show into a message; a handler reports nothing through
    // this code.
    if (auto shown = ui::PreviewWindow::showModal(layout, preparer, parent); !shown)
        ui::MessageBox::showError(shown.error(), parent);
}

void ReportShow::design(const QString &path, const ui::PreviewWindow::Preparer &preparer, QWidget *parent)
{
    if (designerHandler()) {
        designerHandler()(path, preparer);
        return;
    }
    // The designer shows its own errors.
    (void)ui::DesignerWindow::edit(path, parent, preparer);
}

void ReportShow::setPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

void ReportShow::setDesignerHandler(DesignerHandler handler) { designerHandler() = std::move(handler); }

void ReportShow::clearHandlers()
{
    previewHandler() = nullptr;
    designerHandler() = nullptr;
}

} // namespace lorvan::app
