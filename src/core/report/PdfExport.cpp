#include "core/report/PdfExport.h"

#include "core/report/PagePainter.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportError.h"
#include "core/report/Units.h"

#include "core/StopRequest.h"
#include "core/files/AtomicFile.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace lorvan::report {

namespace {

constexpr int kResolution = 96; // device pixels per inch; close to report units, so fonts render unscaled

QPageLayout pageLayout(const QSizeF &paperMm)
{
    const bool landscape = paperMm.width() > paperMm.height();
    const QSizeF portrait = landscape ? paperMm.transposed() : paperMm;
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

Result<void> PdfExport::write(const PreparedReport &report, const QString &path, const QString &title)
{
    // The pages go to a temporary file beside the target: a run that fails or is stopped halfway
    // leaves the previous file as it was.
    files::AtomicFile file(path);
    if (!file.open())
        return reportError(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    {
        QPdfWriter writer(file.device());
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Lorvan"));
        if (!title.isEmpty())
            writer.setTitle(title);
        const QSizeF firstPaper = report.pageCount() > 0 ? report.paperSize(0) : QSizeF(210, 297);
        writer.setPageLayout(pageLayout(firstPaper));

        QPainter painter;
        if (!painter.begin(&writer))
            return reportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
        PagePainter pagePainter(report);
        const double scale = kResolution / kUnitsPerInch;
        for (int i = 0; i < report.pageCount(); ++i) {
            if (StopRequest::isRequested()) {
                painter.end();
                return reportError(StopRequest::stoppedMessage());
            }
            if (i > 0) {
                const QSizeF paper = report.paperSize(i);
                if (paper != report.paperSize(i - 1))
                    writer.setPageLayout(pageLayout(paper));
                writer.newPage();
            }
            pagePainter.paint(&painter, i, scale);
        }
        if (!painter.end())
            return reportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
    }
    // QPdfWriter ignores failed writes; the file keeps them and commit() reports them.
    if (!file.commit())
        return reportError(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    return success();
}

} // namespace lorvan::report
