/*
 * Saves a prepared report to a file and reads it back. write serializes the styles and each page's
 * own bytes into a body, then writes the header, the body and a 16-bit checksum of the body
 * through QSaveFile, so a failed write leaves the old file in place. read checks the header, the
 * version, the length and the checksum before it parses the body, and bounds every count it reads,
 * so a damaged file ends in the damaged() error rather than a huge allocation.
 */
#include "headless/reportdoc/PreparedReportFile.h"

#include "core/report/ReportError.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace lorvan::report {

namespace {

constexpr quint32 kMagic = 0x4c525052; // "LRPR"
constexpr quint32 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
// Smallest serialized draw item: kind, sides, style and four floats.
constexpr qint64 kMinItemBytes = 1 + 1 + 2 + 4 * 4;

// PreparedPage::deserialize trusts the item count it reads; a damaged count must not reach it.
// Pages are written with single-precision floats.
bool pageLooksSound(const QByteArray &data)
{
    QDataStream in(data);
    in.setVersion(kStreamVersion);
    // With single precision set, each double takes four bytes on the stream, which matches the
    // page format and the sizeof(float) arithmetic below.
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    double width = 0;
    double height = 0;
    qint32 count = 0;
    in >> width >> height >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    // A page whose width or height is not between 0 and 10000 is treated as damaged.
    if (!(width > 0 && width < 10000 && height > 0 && height < 10000))
        return false;
    const qint64 rest = data.size() - 2 * qint64(sizeof(float)) - qint64(sizeof(qint32));
    // Worked example: a 100-byte page leaves 100 − 8 − 4 = 88 bytes after its header, and
    // kMinItemBytes is 20, so at most 4 items fit; a count of 5 is refused.
    return count >= 0 && count <= rest / kMinItemBytes;
}

Error damaged(const QString &path)
{
    return reportError(QStringLiteral("Hazır rapor dosyası bozuk ya da eksik: %1").arg(path));
}

} // namespace

Result<void> PreparedReportFile::write(const PreparedReport &report, const QString &path)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << qint32(report.styles().size());
        for (const TextStyle &s : report.styles())
            out << s.family << s.size << s.bold << s.italic << s.underline << qint32(s.flags) << s.color;
        out << qint32(report.pageCount());
        for (int i = 0; i < report.pageCount(); ++i)
            out << report.page(i).serialize();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return reportError(QStringLiteral("Hazır rapor dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    QDataStream out(&file);
    out.setVersion(kStreamVersion);
    // The checksum covers only the body; the magic and the version are checked by value instead.
    out << kMagic << kVersion << body << quint16(qChecksum(body));
    if (out.status() != QDataStream::Ok || !file.commit())
        return reportError(QStringLiteral("Hazır rapor dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    return success();
}

Result<PreparedReport> PreparedReportFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return reportError(QStringLiteral("Hazır rapor dosyası açılamadı: %1 (%2)").arg(path, file.errorString()));
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return reportError(QStringLiteral("Dosya bir hazır rapor değil: %1").arg(path));
    // Files of this version or an older one are read by the same code; only a newer version is
    // refused.
    if (version > kVersion)
        return reportError(
            QStringLiteral("Hazır rapor bu programdan daha yeni bir sürümle kaydedilmiş (sürüm %1).").arg(version));
    // The body's length prefix is checked against the file before QDataStream allocates it.
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || qint64(length) > file.size() - file.pos())
        return damaged(path);
    // Steps back over the length so that the QByteArray read below sees its own prefix again.
    file.seek(file.pos() - qint64(sizeof(quint32)));
    QByteArray body;
    quint16 checksum = 0;
    in >> body >> checksum;
    if (in.status() != QDataStream::Ok || checksum != qChecksum(body))
        return damaged(path);

    QDataStream data(body);
    data.setVersion(kStreamVersion);
    PreparedReport report;
    qint32 styleCount = 0;
    data >> styleCount;
    // A count larger than the body's size in bytes cannot be real, so it is refused before the
    // loop starts.
    if (styleCount < 0 || styleCount > body.size())
        return damaged(path);
    // A stream error ends this loop early; the status check after pageCount then refuses the file.
    for (qint32 i = 0; i < styleCount && data.status() == QDataStream::Ok; ++i) {
        TextStyle s;
        qint32 flags = 0;
        data >> s.family >> s.size >> s.bold >> s.italic >> s.underline >> flags >> s.color;
        s.flags = flags;
        // Styles keep their indices: the pages refer to them by position.
        if (report.styleIndex(s) != i)
            return damaged(path);
    }
    qint32 pageCount = 0;
    data >> pageCount;
    if (data.status() != QDataStream::Ok || pageCount < 0 || pageCount > body.size())
        return damaged(path);
    for (qint32 i = 0; i < pageCount; ++i) {
        QByteArray page;
        data >> page;
        if (data.status() != QDataStream::Ok || !pageLooksSound(page))
            return damaged(path);
        report.appendPage(PreparedPage::deserialize(page));
    }
    return report;
}

} // namespace lorvan::report
