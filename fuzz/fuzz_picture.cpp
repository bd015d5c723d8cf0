// Pictures as the card's picture box and the report engine read them from the database: any bytes,
// in any format the installed image plugins know.
#include "ui/DataPictureBox.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Small pictures in the formats a card's picture usually comes in, written by Qt's own writers.
void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    QImage picture(12, 9, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < 12; ++x)
        picture.setPixel(x, x * 9 / 12, qRgba(200, 30, 30, 255));
    for (const char *format : {"png", "jpg", "bmp", "gif", "ppm", "xpm", "ico"})
        picture.save(QDir(folder).filePath(QStringLiteral("resim.") + QLatin1String(format)), format);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    if (qEnvironmentVariableIsSet("LORVAN_FUZZ_WRITE_SEEDS")) {
        writeSeeds(qEnvironmentVariable("LORVAN_FUZZ_WRITE_SEEDS"));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = lorvan::ui::DataPictureBox::decode(bytes);
    if (!image.isNull())
        (void)image.pixel(0, 0);
    // The report engine measures a picture by its header first.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    (void)reader.size();
    return 0;
}
