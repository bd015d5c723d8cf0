// A one-line list of many cards to PDF through the report engine, against drawing the same strings at the same
// places with a bare QPainter on QPdfWriter. Prints the times, pages per second, peak memory and "ratio <x>".
#include "core/report/MemoryDataSource.h"
#include "core/report/PdfExport.h"
#include "core/report/Report.h"
#include "core/report/ReportRunner.h"
#include "core/report/TextObject.h"
#include "core/report/Units.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace lorvan::report;

namespace {

// Row, header and footer heights in millimetres, shared by the layout and the bare drawing so
// their page breaks match.
constexpr double kRowMm = 5;
constexpr double kHeaderMm = 10;
constexpr double kFooterMm = 6;

struct Column {
    double leftMm;
    double widthMm;
    const char *field;
};
// The columns sit edge to edge across 190 mm, the printable width between the 10 mm margins.
constexpr Column kColumns[] = {
    {0, 60, "ADI_SOYADI"}, {60, 50, "UNVANI"}, {110, 40, "IS_TEL_1"}, {150, 40, "CEP_TEL_1"}};

// Phone numbers are zero-padded to fixed widths (4 and 7 digits), so every row has strings of the
// same length.
MemoryDataSource makeCards(int count)
{
    MemoryDataSource cards;
    cards.setFields({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI"), QStringLiteral("IS_TEL_1"),
                     QStringLiteral("CEP_TEL_1")});
    for (int i = 0; i < count; ++i) {
        cards.appendRow({QStringLiteral("Kişi Adı Soyadı %1").arg(i), QStringLiteral("Ünvan Şirketi %1").arg(i % 997),
                         QStringLiteral("0212 555 %1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                         QStringLiteral("0532 %1").arg(i, 7, 10, QLatin1Char('0'))});
    }
    return cards;
}

// A page header with a title and a right-aligned page number, one data row per card, and a footer
// line.
Report makeLayout()
{
    Report report;
    ReportPage &page = report.addPage(ReportPage(QStringLiteral("Page1")));
    ReportBand header(ReportBand::Type::PageHeader, QStringLiteral("PageHeader1"));
    header.setHeight(mmToUnits(kHeaderMm));
    header.addText(QRectF(0, 0, mmToUnits(100), mmToUnits(5)), QStringLiteral("TEK SATIRLI LİSTE"), 10, true);
    // TotalPages# is known only once all pages exist. The bare side computes it up front instead.
    TextObject *pages = header.addText(QRectF(mmToUnits(150), 0, mmToUnits(40), mmToUnits(5)),
                                       QStringLiteral("[Page#] / [TotalPages#]"), 8);
    pages->setHAlign(TextObject::HAlign::Right);
    page.addBand(std::move(header));
    ReportBand data(ReportBand::Type::MasterData, QStringLiteral("MasterData1"));
    data.setDataset(QStringLiteral("Kartlar"));
    data.setHeight(mmToUnits(kRowMm));
    for (const Column &c : kColumns) {
        data.addText(QRectF(mmToUnits(c.leftMm), 0, mmToUnits(c.widthMm), mmToUnits(kRowMm)),
                     QLatin1Char('[') + QLatin1String(c.field) + QLatin1Char(']'), 8);
    }
    page.addBand(std::move(data));
    ReportBand footer(ReportBand::Type::PageFooter, QStringLiteral("PageFooter1"));
    footer.setHeight(mmToUnits(kFooterMm));
    footer.addText(QRectF(0, 0, mmToUnits(190), mmToUnits(5)), QStringLiteral("Lorvan Yazılım"), 6);
    page.addBand(std::move(footer));
    return report;
}

// The same page breaks, strings and positions, drawn directly.
int drawBare(MemoryDataSource &cards, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double scale = 96 / kUnitsPerInch;
    painter.scale(scale, scale);
    // Builds fonts scaled by kUnitsPerInch over the writer's logical DPI to offset the painter
    // scale, matching the engine's point sizes.
    const auto font = [&](double points, bool bold) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points * kUnitsPerInch / writer.logicalDpiY());
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    const QFont title = font(10, true), small = font(8, false), tiny = font(6, false);
    const double gapX = 2, gapY = 1;
    const double left = mmToUnits(10), top = mmToUnits(10);
    // (297 − 20 − 10 − 6) mm gives a 261 mm body. Divided by 5 mm rows that is 52.2, so 52 rows
    // fit; the 1e-6 guards against a quotient landing just under a whole number.
    const double body = mmToUnits(297 - 20 - kHeaderMm - kFooterMm);
    const int rowsPerPage = int(body / mmToUnits(kRowMm) + 1e-6);
    // Ceiling division: 100,000 rows at 52 per page gives 1,924 pages.
    const int total = (cards.rowCount() + rowsPerPage - 1) / rowsPerPage;
    const double smallAscent = QFontMetricsF(small, &writer).ascent();
    int page = 0;
    int row = 0;
    for (cards.first(); !cards.eof(); cards.next(), ++row) {
        // At each page start, the previous page gets its footer before newPage, then the header
        // and page number are drawn.
        if (row % rowsPerPage == 0) {
            if (page > 0) {
                painter.setFont(tiny);
                painter.drawText(QPointF(left + gapX, top + mmToUnits(297 - 20 - kFooterMm) + gapY
                                                          + QFontMetricsF(tiny, &writer).ascent()),
                                 QStringLiteral("Lorvan Yazılım"));
                writer.newPage();
            }
            ++page;
            painter.setFont(title);
            painter.drawText(QPointF(left + gapX, top + gapY + QFontMetricsF(title, &writer).ascent()),
                             QStringLiteral("TEK SATIRLI LİSTE"));
            painter.setFont(small);
            const QString number = QStringLiteral("%1 / %2").arg(page).arg(total);
            // Right alignment done by hand: the text starts at the column's right edge minus the
            // gap and its own measured advance.
            painter.drawText(
                QPointF(left + mmToUnits(190) - gapX - QFontMetricsF(small, &writer).horizontalAdvance(number),
                        top + gapY + smallAscent),
                number);
        }
        painter.setFont(small);
        // Baseline of the row: below the header, one 5 mm step per row on this page, plus the
        // inset and ascent.
        const double y = top + mmToUnits(kHeaderMm) + (row % rowsPerPage) * mmToUnits(kRowMm) + gapY + smallAscent;
        for (int c = 0; c < 4; ++c)
            painter.drawText(QPointF(left + mmToUnits(kColumns[c].leftMm) + gapX, y), cards.value(c).toString());
    }
    // The loop only writes a footer when a new page begins, so the last page gets its footer here.
    painter.setFont(tiny);
    painter.drawText(
        QPointF(left + gapX, top + mmToUnits(297 - 20 - kFooterMm) + gapY + QFontMetricsF(tiny, &writer).ascent()),
        QStringLiteral("Lorvan Yazılım"));
    painter.end();
    return page;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    MemoryDataSource cards = makeCards(count);
    const Report layout = makeLayout();
    // Peak memory with only the rows built, a baseline for the later readings.
    std::printf("rows %d, memory after building the rows %.1f MB\n", count, peakMegabytes());

    // Warm the font caches for both sides.
    {
        MemoryDataSource few = makeCards(200);
        drawBare(few, dir.filePath(QStringLiteral("warm.pdf")));
    }

    // The machine is shared: each side runs twice, alternating, and the faster run counts.
    double bareSeconds = 1e30;
    double engineSeconds = 1e30;
    double prepareSeconds = 0;
    int barePages = 0;
    int pages = 0;
    qint64 preparedBytes = 0;
    double bareMemory = 0;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer timer;
        timer.start();
        barePages = drawBare(cards, dir.filePath(QStringLiteral("bare.pdf")));
        bareSeconds = std::min(bareSeconds, timer.nsecsElapsed() / 1e9);
        // Read after the first bare run and before any engine run, so the engine's memory does not
        // count toward the bare figure.
        if (round == 0)
            bareMemory = peakMegabytes();

        timer.restart();
        ReportRunner runner(layout);
        runner.setDataSource(QStringLiteral("Kartlar"), &cards);
        auto prepared = runner.run();
        if (!prepared.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(prepared.error().message));
            return 1;
        }
        const double prepared_at = timer.nsecsElapsed() / 1e9;
        const auto written = PdfExport::write(prepared.value(), dir.filePath(QStringLiteral("engine.pdf")));
        if (!written.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error().message));
            return 1;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The prepare time is kept from the fastest round, so the PDF time printed below is that
        // round's remainder.
        if (seconds < engineSeconds) {
            engineSeconds = seconds;
            prepareSeconds = prepared_at;
        }
        pages = prepared.value().pageCount();
        preparedBytes = prepared.value().memoryBytes();
    }

    std::printf("bare QPainter: %d pages in %.2f s (%.0f pages/s), peak memory %.1f MB\n", barePages, bareSeconds,
                barePages / bareSeconds, bareMemory);
    std::printf("engine: %d pages in %.2f s (prepare %.2f s, PDF %.2f s; %.0f pages/s), prepared pages in memory "
                "%.1f MB, peak memory %.1f MB\n",
                pages, engineSeconds, prepareSeconds, engineSeconds - prepareSeconds, pages / engineSeconds,
                preparedBytes / 1048576.0, peakMegabytes());
    std::printf("ratio %.2f\n", engineSeconds / bareSeconds);
    // Exit code 2 flags that the engine and the bare painter produced different page counts.
    return pages == barePages ? 0 : 2;
}
