/*
 * Prints a prepared report's pages on a QPrinter. print sets the printer up from the first page's
 * paper and lets either the stored responder function or a QPrintDialog confirm it. It then turns
 * the chosen range into zero-based page indexes and hands them to printPages. printPages clamps
 * the range, opens one QPainter on the printer and paints each page with PagePainter at the
 * printer's resolution. It switches the page layout before any page whose paper differs from the
 * page before it. The responder is one function-local static, shared by every call until it is
 * cleared.
 */
#include "ui/report/ReportPrinter.h"

#include "core/report/PagePainter.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportError.h"
#include "core/report/Units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace lorvan::ui {

namespace {

// Function-local static shared by print, setDialogResponder and clearDialogResponder; while it is
// empty, print shows the real dialog.
ReportPrinter::DialogResponder &responder()
{
    static ReportPrinter::DialogResponder r;
    return r;
}

// Gives the paper with no margins; a size wider than tall is passed as its transposed portrait
// size turned landscape, e.g. 297x210 mm becomes a 210x297 mm page in landscape. FuzzyMatch lets
// QPageSize settle on a standard size close to it.
QPageLayout pageLayout(const QSizeF &paperMm)
{
    const bool landscape = paperMm.width() > paperMm.height();
    const QSizeF portrait = landscape ? paperMm.transposed() : paperMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

Result<bool> ReportPrinter::print(const report::PreparedReport &report, QWidget *parent, int currentPage)
{
    // Checked before anything else, because the printer setup below reads paperSize(0).
    if (report.pageCount() == 0)
        return report::reportError(QStringLiteral("Yazdırılacak sayfa yok."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.paperSize(0)));
    // The dialog and the printer count pages from 1; indexes below are counted from 0.
    printer.setFromTo(1, report.pageCount());
    printer.setDocName(QStringLiteral("Lorvan"));

    bool accepted = false;
    if (responder()) {
        accepted = responder()(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Yazdır"));
        dialog.setMinMax(1, report.pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;

    // Defaults to every page; ranges other than the two handled below keep it.
    int from = 0;
    int to = report.pageCount() - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // A from or to page of 0 means that end was not chosen, so the default stays; the end is
        // also capped at the last page.
        if (printer.fromPage() > 0)
            from = printer.fromPage() - 1;
        if (printer.toPage() > 0)
            to = qMin(to, printer.toPage() - 1);
        break;
    case QPrinter::CurrentPage:
        // currentPage is clamped, so an index outside the report still prints one existing page.
        from = to = qBound(0, currentPage, report.pageCount() - 1);
        break;
    default:
        break;
    }
    Result<void> printed = printPages(report, printer, from, to);
    if (!printed)
        return printed.error();
    return true;
}

Result<void> ReportPrinter::printPages(const report::PreparedReport &report, QPrinter &printer, int from, int to)
{
    // Clamps to existing pages; a range left empty afterwards, e.g. from 5 to 2, is reported as an
    // error.
    from = qMax(0, from);
    to = qMin(to, report.pageCount() - 1);
    if (from > to)
        return report::reportError(QStringLiteral("Yazdırılacak sayfa yok."));
    // The painter's origin must be the paper's corner, as the page painter expects.
    printer.setFullPage(true);
    // Set before begin, so the first printed page gets its own paper rather than page 0's.
    printer.setPageLayout(pageLayout(report.paperSize(from)));
    QPainter painter;
    if (!painter.begin(&printer))
        return report::reportError(QStringLiteral("Yazıcı açılamadı: %1").arg(printer.printerName()));
    report::PagePainter pagePainter(report);
    // Dots per report unit, so PagePainter can draw in report units at the printer's resolution.
    const double scale = printer.resolution() / report::kUnitsPerInch;
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            // The layout must change before newPage so that the new page comes out on that paper.
            if (report.paperSize(i) != report.paperSize(i - 1))
                printer.setPageLayout(pageLayout(report.paperSize(i)));
            if (!printer.newPage()) {
                // The painter is ended before returning so the printer is not left open on
                // failure.
                painter.end();
                return report::reportError(QStringLiteral("Yazdırma sırasında hata oluştu (sayfa %1).").arg(i + 1));
            }
        }
        pagePainter.paint(&painter, i, scale);
    }
    if (!painter.end())
        return report::reportError(QStringLiteral("Yazdırma tamamlanamadı."));
    return success();
}

void ReportPrinter::setDialogResponder(DialogResponder r) { responder() = std::move(r); }
void ReportPrinter::clearDialogResponder() { responder() = nullptr; }

} // namespace lorvan::ui
