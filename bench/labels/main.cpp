// Labels of many selected cards to PDF through the shipped "Etiket" layout (default sheet, three card fields and a
// QR code of the card as a vCard), against drawing the same strings at the same places and the same QR code
// modules (encoded by libzint from the same vCard) with a bare QPainter on QPdfWriter. Prints the times, labels
// per second, peak memory and "ratio <x>" (engine time / bare time). With --address the three fields are one
// address block that shrinks to fit (settled when the pages are prepared) and the bare painter draws the same
// three lines one under another.
#include "core/labels/LabelReportGeometry.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/Units.h"
#include "core/report/MemoryDataSource.h"
#include "core/report/PdfExport.h"
#include "core/report/Units.h"
#include "headless/cardio/CardQrVCard.h"
#include "headless/labels/LabelReport.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>

using namespace lorvan;

namespace {

// 96 pixels per inch over 25.4 mm per inch, about 3.78 px per mm. Both sides convert the
// template's pixel positions with it.
constexpr double kPixelsPerMm = 96.0 / 25.4;
// The order must match the columns of makeCards, because drawBare reads cards.value(f) by index.
const char *const kFields[] = {"ADI_SOYADI", "UNVANI", "IS_ADRES_1"};
constexpr double kItemLeftPx = 19;
// Tops of the three text lines, 22 px apart; each item is 20 px high.
constexpr double kItemTopsPx[] = {8, 30, 52};
// The QR code in the label's lower right corner, below the three text lines.
constexpr double kCodeLeftPx = 170;
// Starts at 78 px, below the third line, which ends at 52 + 20 = 72 px.
constexpr double kCodeTopPx = 78;
constexpr double kCodeSizePx = 62;

// Builds count rows in memory. UNVANI repeats every 997 cards and the address every 500, while the
// name is unique per card.
report::MemoryDataSource makeCards(int count)
{
    report::MemoryDataSource cards;
    cards.setFields({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI"), QStringLiteral("IS_ADRES_1")});
    for (int i = 0; i < count; ++i)
        cards.appendRow({QStringLiteral("Kişi Adı Soyadı %1").arg(i), QStringLiteral("Ünvan Şirketi %1").arg(i % 997),
                         QStringLiteral("Atatürk Cad. No %1").arg(i % 500)});
    return cards;
}

// Set once in main from --address, before items() and drawBare read it.
bool g_address = false;

// Returns either three one-line field items or one shrink-to-fit address block, and in both cases
// one QR item after them.
QList<labels::TemplateItem> items()
{
    QList<labels::TemplateItem> list;
    if (g_address) {
        labels::TemplateItem block;
        block.kind = labels::TemplateItem::Kind::AddressBlock;
        // addressText builds the block's text from the three field names.
        block.text = labels::TemplateItem::addressText(
            {QString::fromLatin1(kFields[0]), QString::fromLatin1(kFields[1]), QString::fromLatin1(kFields[2])});
        block.left = kItemLeftPx;
        block.top = kItemTopsPx[0];
        block.width = 200;
        // Top 8 plus height 64 ends at 72 px, the same bottom edge as the third single-line item.
        block.height = 64;
        block.fontSize = 8;
        block.fit = labels::TemplateItem::Fit::Shrink;
        list.append(block);
    } else {
        for (int i = 0; i < 3; ++i) {
            labels::TemplateItem item;
            item.text = QString::fromLatin1(kFields[i]);
            item.left = kItemLeftPx;
            item.top = kItemTopsPx[i];
            item.width = 200;
            item.height = 20;
            item.fontSize = 8;
            list.append(item);
        }
    }
    // The QR item takes its content from the card itself (barcodeOfCard), so it needs no text.
    labels::TemplateItem code;
    code.kind = labels::TemplateItem::Kind::CustomText;
    code.barcode = barcode::Symbology::QrCode;
    code.barcodeOfCard = true;
    code.left = kCodeLeftPx;
    code.top = kCodeTopPx;
    code.width = kCodeSizePx;
    code.height = kCodeSizePx;
    list.append(code);
    return list;
}

// The card's QR code straight from libzint: the dark modules, in the encoder's own units, and its size.
struct BareSymbol {
    QList<QRectF> modules;
    double size = 0;
};

// Encodes the bytes as-is (DATA_MODE) with quiet zones, so width includes the margin. On error,
// size stays 0 and drawBare skips the symbol.
BareSymbol encodeBare(const QByteArray &data)
{
    BareSymbol out;
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE;
    symbol->output_options = BARCODE_QUIET_ZONES;
    // Warnings are return codes below ZINT_ERROR, so an encode that only warns is still drawn.
    if (ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(data.constData()),
                                          static_cast<int>(data.size()), 0)
            < ZINT_ERROR
        && symbol->vector) {
        out.size = static_cast<double>(symbol->vector->width);
        // The vector output is a linked list of dark-module rectangles, followed until next is
        // null.
        for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
            out.modules.append(QRectF(static_cast<double>(r->x), static_cast<double>(r->y),
                                      static_cast<double>(r->width), static_cast<double>(r->height)));
    }
    // Frees the symbol on both the success and the failure path.
    ZBarcode_Delete(symbol);
    return out;
}

// The same sheets, strings and places, drawn directly.
int drawBare(report::MemoryDataSource &cards, const QString &path)
{
    QPdfWriter writer(path);
    // At 96 dpi on an A4-sized sheet with no margins, label positions can be placed in millimetres
    // from the paper edge.
    writer.setResolution(96);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    // After this scale, all coordinates below are report units, kUnitsPerInch per inch.
    painter.scale(96 / report::kUnitsPerInch, 96 / report::kUnitsPerInch);
    QFont font(QStringLiteral("Arial"));
    // The point size is scaled by kUnitsPerInch over the writer's logical DPI to offset the
    // painter scale above.
    font.setPointSizeF(8 * report::kUnitsPerInch / writer.logicalDpiY());
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setBrush(Qt::black);
    const double codeSize = labels::Units::pixelsToReport(kCodeSizePx, kPixelsPerMm);
    const double ascent = QFontMetricsF(font, &writer).ascent();
    const double lineSpacing = QFontMetricsF(font, &writer).lineSpacing();
    // Inset of the text from its item's top-left corner, in report units.
    const double gapX = 2, gapY = 1;
    int k = 0;
    int pages = 1;
    for (cards.first(); !cards.eof(); cards.next(), ++k) {
        // Eighteen labels per sheet, three columns by six rows, so a new page starts before labels
        // 18, 36 and so on.
        if (k > 0 && k % 18 == 0) {
            writer.newPage();
            ++pages;
        }
        // For example, k = 25 gives column 1 and row (25 % 18) / 3 = 2, so x starts at 7 + 66 = 73
        // mm and y at 15 + 82 = 97 mm.
        const int column = k % 3;
        const int row = k % 18 / 3;
        const double x = report::mmToUnits(7 + column * 66) + labels::Units::pixelsToReport(kItemLeftPx, kPixelsPerMm);
        const double y = report::mmToUnits(15 + row * 41);
        for (int f = 0; f < 3; ++f) {
            // In address mode the lines stack one lineSpacing apart below the first top. Otherwise
            // each field uses its own fixed top.
            const double top = g_address ? labels::Units::pixelsToReport(kItemTopsPx[0], kPixelsPerMm) + f * lineSpacing
                                         : labels::Units::pixelsToReport(kItemTopsPx[f], kPixelsPerMm);
            painter.drawText(QPointF(x + gapX, y + top + gapY + ascent), cards.value(f).toString());
        }
        // The vCard is built and encoded for every label inside the timed run, as the engine also
        // has to do.
        const BareSymbol symbol = encodeBare(cardio::CardQrVCard::text(cards).toUtf8());
        if (symbol.size > 0) {
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.translate(x + labels::Units::pixelsToReport(kCodeLeftPx, kPixelsPerMm),
                              y + labels::Units::pixelsToReport(kCodeTopPx, kPixelsPerMm));
            // Scales the encoder's units so the whole symbol, quiet zone included, fills the
            // codeSize square.
            painter.scale(codeSize / symbol.size, codeSize / symbol.size);
            painter.drawRects(symbol.modules.constData(), static_cast<int>(symbol.modules.size()));
            painter.restore();
        }
    }
    painter.end();
    return pages;
}

// ru_maxrss is taken as kilobytes, so dividing by 1024 gives megabytes.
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
    QStringList arguments = app.arguments().mid(1);
    // removeAll returns how many flags it dropped; the remaining arguments are read as label
    // counts.
    g_address = arguments.removeAll(QStringLiteral("--address")) > 0;
    QTemporaryDir dir;
    auto geometry = labels::LabelReportGeometry::build(labels::LabelTemplate::defaults(), items(), kPixelsPerMm);
    if (!geometry) {
        std::fprintf(stderr, "%s\n", qPrintable(geometry.error().message));
        return 1;
    }
    // The layout is built once and reused for every count and round.
    auto layout = app::LabelReport::build(*geometry, QStringLiteral(LORVAN_LABEL_LAYOUT));
    if (!layout) {
        std::fprintf(stderr, "%s\n", qPrintable(layout.error().message));
        return 1;
    }
    {
        // An untimed 200-label bare run first, so one-time font and PDF setup does not fall on the
        // first timed run.
        report::MemoryDataSource few = makeCards(200);
        drawBare(few, dir.filePath(QStringLiteral("warm.pdf")));
    }

    QList<int> counts;
    for (const QString &argument : std::as_const(arguments))
        counts << argument.toInt();
    if (counts.isEmpty())
        counts = {2000, 20000}; // every label encodes a QR code: libzint takes about a millisecond for each
    double ratio = 0;
    for (const int count : counts) {
        report::MemoryDataSource cards = makeCards(count);
        // The machine is shared: each side runs twice, alternating, and the faster run counts.
        double bareSeconds = 1e30, engineSeconds = 1e30, prepareSeconds = 0;
        int barePages = 0, pages = 0;
        qint64 preparedBytes = 0;
        // The bare and engine runs alternate within each round, so a slow moment on the machine
        // hits both sides alike.
        for (int round = 0; round < 2; ++round) {
            QElapsedTimer timer;
            timer.start();
            barePages = drawBare(cards, dir.filePath(QStringLiteral("bare.pdf")));
            bareSeconds = std::min(bareSeconds, timer.nsecsElapsed() / 1e9);

            timer.restart();
            auto prepared = app::LabelReport::prepare(*layout, &cards, 1);
            if (!prepared) {
                std::fprintf(stderr, "%s\n", qPrintable(prepared.error().message));
                return 1;
            }
            // The prepare time is split off here; the PDF time is the total minus this.
            const double preparedAt = timer.nsecsElapsed() / 1e9;
            if (auto written = report::PdfExport::write(prepared.value(), dir.filePath(QStringLiteral("labels.pdf")));
                !written) {
                std::fprintf(stderr, "%s\n", qPrintable(written.error().message));
                return 1;
            }
            // The prepare time is kept from the same round as the best total, so the printed
            // prepare and PDF times add up to it.
            if (timer.nsecsElapsed() / 1e9 < engineSeconds) {
                engineSeconds = timer.nsecsElapsed() / 1e9;
                prepareSeconds = preparedAt;
            }
            pages = prepared.value().pageCount();
            preparedBytes = prepared.value().memoryBytes();
        }
        // Only the last count's ratio is printed on the final line.
        ratio = engineSeconds / bareSeconds;
        std::printf("%d labels: bare QPainter %d pages in %.2f s (%.0f labels/s); engine %d pages in %.2f s "
                    "(prepare %.2f s, PDF %.2f s; %.0f labels/s), prepared pages in memory %.1f MB; ratio %.2f\n",
                    count, barePages, bareSeconds, count / bareSeconds, pages, engineSeconds, prepareSeconds,
                    engineSeconds - prepareSeconds, count / engineSeconds, preparedBytes / 1048576.0, ratio);
    }
    std::printf("peak memory %.1f MB\n", peakMegabytes());
    std::printf("ratio %.2f\n", ratio);
    return 0;
}
