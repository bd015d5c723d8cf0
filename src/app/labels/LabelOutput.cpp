/*
 * Sends prepared label pages to one of two destinations, preview or print. Each destination has
 * its own function-local static Shower. While a Shower is set, it takes every call in place of the
 * ui window or printer. Setting an empty Shower brings the window back.
 */
#include "app/labels/LabelOutput.h"

#include "ui/report/PreviewWindow.h"
#include "ui/report/ReportPrinter.h"

namespace lorvan::app {

namespace {

LabelOutput::Shower &previewShower()
{
    static LabelOutput::Shower s;
    return s;
}

LabelOutput::Shower &printShower()
{
    static LabelOutput::Shower s;
    return s;
}

} // namespace

Result<void> LabelOutput::preview(report::PreparedReport pages, QWidget *parent)
{
    if (previewShower())
        return previewShower()(std::move(pages), parent);
    ui::PreviewWindow::showModal(std::move(pages), parent);
    return {};
}

Result<void> LabelOutput::print(report::PreparedReport pages, QWidget *parent)
{
    if (printShower())
        return printShower()(std::move(pages), parent);
    // The printer takes the pages by reference. A failed print hands back its error; any other
    // outcome becomes an empty, successful Result.
    auto printed = ui::ReportPrinter::print(pages, parent);
    if (!printed)
        return printed.error();
    return {};
}

void LabelOutput::setPreviewShower(Shower shower) { previewShower() = std::move(shower); }

void LabelOutput::setPrintShower(Shower shower) { printShower() = std::move(shower); }

} // namespace lorvan::app
