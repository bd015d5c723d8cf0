// Prepared report files, in both of the program's formats: any bytes as a file, and every page of
// what is accepted taken apart as the preview would.
#include "FuzzFile.h"

#include "core/report/PreparedReport.h"
#include "headless/reportdoc/PreparedReportFile.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Files as the program writes them: a few pages of text, lines and a picture, on two paper sizes.
void writeSeeds(const QString &folder)
{
    using namespace lorvan::report;
    // The three-page report is built here and saved in both formats below; the empty report
    // further down gives each format a file with no pages.
    PreparedReport report;
    // Each item stores the index styleIndex gives for its style, narrowed to quint16, so the file
    // has to carry a style table as well as the items that point into it.
    const int plain = report.styleIndex(TextStyle{QStringLiteral("Arial"), 10});
    // This second style differs from the plain one in size, boldness, alignment and colour, so the
    // seeds hold more than one style entry.
    const int bold = report.styleIndex(TextStyle{QStringLiteral("Arial"), 12, true, false, false,
                                                 int(Qt::AlignHCenter | Qt::AlignVCenter), 0xff123456});
    // The picture is encoded as PNG bytes in memory, and those bytes, not the QImage, go into the
    // image item.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Three pages are made; the third one (p == 2) has its width and height swapped, so the seeds
    // hold both paper orientations.
    for (int p = 0; p < 3; ++p) {
        PreparedPage page(p == 2 ? QSizeF(297, 210) : QSizeF(210, 297));
        DrawItem title;
        title.style = quint16(bold);
        title.rect = QRectF(37.8, 37.8, 718.2, 26.46);
        title.text = QStringLiteral("BİLGİ FORMU");
        page.add(title);
        DrawItem number;
        number.style = quint16(plain);
        number.rect = QRectF(37.8, 1000, 100, 20);
        // The page number text ends with the total-pages mark character, so the files carry that
        // mark as written.
        number.text = QStringLiteral("%1 / ").arg(p + 1) + QChar(PreparedReport::kTotalPagesMark);
        page.add(number);
        DrawItem rule;
        rule.kind = DrawItem::Line;
        // A rectangle of zero height draws the horizontal rule under the title.
        rule.rect = QRectF(37.8, 64.26, 718.2, 0);
        rule.penWidth = 1.5f;
        page.add(rule);
        DrawItem image;
        image.kind = DrawItem::Image;
        image.rect = QRectF(578, 75, 124, 109);
        image.image = png;
        page.add(image);
        report.appendPage(page);
    }
    // The folder is made before either format is saved; the save results are ignored, because this
    // only prepares the starting corpus.
    QDir().mkpath(folder);
    (void)report.saveToFile(QDir(folder).filePath(QStringLiteral("uc-sayfa.lvr")));
    (void)PreparedReportFile::write(report, QDir(folder).filePath(QStringLiteral("uc-sayfa.lrp")));
    PreparedReport empty;
    (void)empty.saveToFile(QDir(folder).filePath(QStringLiteral("bos.lvr")));
    (void)PreparedReportFile::write(empty, QDir(folder).filePath(QStringLiteral("bos.lrp")));
}

// Calls page(i) for each index from 0 to pageCount() - 1 and discards the result, so every page of
// an accepted report is taken apart.
void walk(const lorvan::report::PreparedReport &report)
{
    for (int i = 0; i < report.pageCount(); ++i)
        (void)report.page(i);
}

} // namespace

// Runs once before any input. The offscreen platform lets QGuiApplication start without a display,
// and the static keeps it alive for the whole run.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // scripts/fuzz.sh makes the starting corpus with the program's own writers.
    if (qEnvironmentVariableIsSet("LORVAN_FUZZ_WRITE_SEEDS")) {
        // In seed mode the files go to the folder named by the variable, and the process exits
        // before any input is tried.
        writeSeeds(qEnvironmentVariable("LORVAN_FUZZ_WRITE_SEEDS"));
        std::exit(0);
    }
    return 0;
}

// The static file is reused for every input. Both readers take a path, so the input reaches them
// through file.path(); an input that set refuses is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lorvan::fuzz::FuzzFile file;
    if (!file.set(data, size))
        return 0;
    // The same bytes go to both readers, each accepted report is walked, and a rejected one is
    // simply passed over.
    if (auto report = lorvan::report::PreparedReport::loadFromFile(file.path()))
        walk(report.value());
    if (auto report = lorvan::report::PreparedReportFile::read(file.path()))
        walk(report.value());
    return 0;
}
