// bench_preview: opening a prepared report of thousands of pages in the preview window and jumping to its
// middle and its end, against painting the same pages in sight with the bare page painter (the least work any
// preview must do). A preview that painted every page up front would show here as a large ratio.
// Runs offscreen; prints the times, the pages the preview painted, and "ratio <preview / bare>" last (1 would
// mean no cost beyond painting what is seen).
#include "core/report/MemoryDataSource.h"
#include "core/report/PagePainter.h"
#include "core/report/Report.h"
#include "core/report/ReportRunner.h"
#include "core/report/Units.h"
#include "ui/report/PreviewView.h"
#include "ui/report/PreviewWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace lorvan;
using namespace lorvan::report;

namespace {

constexpr int kPages = 5000; // about; the layout decides
constexpr int kRowsPerPage = 40;

Report listLayout()
{
    Report report;
    ReportPage page(QStringLiteral("Page1"));
    ReportBand data(ReportBand::Type::MasterData, QStringLiteral("MasterData1"));
    data.setDataset(QStringLiteral("Kartlar"));
    data.setHeight(mmToUnits(6.5));
    data.addText(QRectF(0, 0, mmToUnits(67), mmToUnits(5)), QStringLiteral("[ADI_SOYADI]"), 8);
    data.addText(QRectF(mmToUnits(68), 0, mmToUnits(48), mmToUnits(5)), QStringLiteral("[IS_TEL_1]"), 8);
    data.addText(QRectF(mmToUnits(117), 0, mmToUnits(44), mmToUnits(5)), QStringLiteral("[CEP_TEL_1]"), 8);
    page.addBand(std::move(data));
    ReportBand footer(ReportBand::Type::PageFooter, QStringLiteral("PageFooter1"));
    footer.setHeight(mmToUnits(6));
    footer.addText(QRectF(0, 0, mmToUnits(190), mmToUnits(5)), QStringLiteral("[Page#] / [TotalPages#]"), 6);
    page.addBand(std::move(footer));
    report.addPage(std::move(page));
    return report;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    MemoryDataSource rows;
    rows.setFields({QStringLiteral("ADI_SOYADI"), QStringLiteral("IS_TEL_1"), QStringLiteral("CEP_TEL_1")});
    for (int i = 0; i < kPages * kRowsPerPage; ++i)
        rows.appendRow({QStringLiteral("Gülşen Öztürk %1").arg(i), QStringLiteral("0212 555 %1").arg(i % 10000),
                        QStringLiteral("0532 %1").arg(i)});
    ReportRunner runner(listLayout());
    runner.setDataSource(QStringLiteral("Kartlar"), &rows);
    Result<PreparedReport> prepared = runner.run();
    if (!prepared) {
        std::fprintf(stderr, "%s\n", qPrintable(prepared.error().message));
        return 1;
    }
    const int pageCount = prepared.value().pageCount();
    const QList<int> visits{0, pageCount / 2, pageCount - 1};

    // The preview: the pages handed to a shown window, then the middle and the last page, each painted as it
    // comes into sight. Building the window itself costs the same for any report and is left out.
    ui::PreviewWindow window;
    window.resize(1000, 800);
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.setPreparedReport(std::move(prepared).value());
    for (int page : visits) {
        window.goToPage(page);
        window.view()->viewport()->repaint();
    }
    const double previewMs = timer.nsecsElapsed() / 1e6;
    const int painted = window.view()->renderedPages();
    const double scale = window.view()->scale();

    // The bare painter: the same pages at the same scale, into images, nothing else.
    const PreparedReport &report = window.preparedReport();
    timer.restart();
    PagePainter painter(report);
    for (int page : visits) {
        const QSizeF mm = report.paperSize(page);
        QImage image(int(mmToUnits(mm.width()) * scale) + 1, int(mmToUnits(mm.height()) * scale) + 1,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        painter.paint(&p, page, scale);
    }
    const double bareMs = timer.nsecsElapsed() / 1e6;

    std::printf("pages %d, pages painted by the preview %d (visited %lld)\n", pageCount, painted,
                static_cast<long long>(visits.size()));
    std::printf("preview: pages shown, middle and end visited %.1f ms\n", previewMs);
    std::printf("bare painter, same pages: %.1f ms\n", bareMs);
    std::printf("painting every page up front would take about %.0f ms\n", bareMs / visits.size() * pageCount);
    std::printf("ratio %.2f\n", bareMs > 0 ? previewMs / bareMs : 0.0);
    return 0;
}
