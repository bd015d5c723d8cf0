#include "core/report/PdfExport.h"

#include "core/report/PagePainter.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportError.h"
#include "core/report/Units.h"

#include <QFile>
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
    {
        // QPdfWriter reports no open failure of its own; try the file first so the user learns why.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return reportError(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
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
    return success();
}

} // namespace lorvan::report
