/*
 * Decodes barcodes in a QImage by saving it as a PNG in a temporary directory and running an
 * external reader on that file; hasReader checks for the same program decode will run, through
 * readerFor.
 */
#include "support/BarcodeScan.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace lorvan::test {

namespace {
// Any symbology other than "datamatrix" goes to zbarimg.
QString readerFor(const QString &symbology)
{
    return symbology == QLatin1String("datamatrix") ? QStringLiteral("dmtxread") : QStringLiteral("zbarimg");
}
} // namespace

bool BarcodeScan::hasReader(const QString &symbology)
{
    return !QStandardPaths::findExecutable(readerFor(symbology)).isEmpty();
}

BarcodeScan::Outcome BarcodeScan::decode(const QImage &image, const QString &symbology)
{
    Outcome outcome;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scan.png"));
    if (!image.save(file)) {
        outcome.error = QStringLiteral("picture not saved");
        return outcome;
    }
    QStringList arguments;
    const QString program = readerFor(symbology);
    // zbarimg first disables every symbology, then enables only the requested one; -N1 makes
    // dmtxread stop after one symbol.
    if (program == QLatin1String("dmtxread"))
        arguments << QStringLiteral("-N1") << file;
    else
        arguments << QStringLiteral("--raw") << QStringLiteral("-q") << QStringLiteral("-Sdisable")
                  << QStringLiteral("-S%1.enable").arg(symbology) << file;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        outcome.error = program + QStringLiteral(" did not start");
        return outcome;
    }
    // From here ran is true, so a timeout or a nonzero exit still reports ran together with an
    // error.
    outcome.ran = true;
    if (!process.waitForFinished(60000)) {
        outcome.error = program + QStringLiteral(" did not finish");
        return outcome;
    }
    outcome.data = process.readAllStandardOutput();
    if (program == QLatin1String("zbarimg") && outcome.data.endsWith('\n'))
        outcome.data.chop(1);
    // On a nonzero exit the decoded data is kept alongside the error text read from standard
    // error.
    if (process.exitCode() != 0)
        outcome.error = program + QStringLiteral(" exit %1: ").arg(process.exitCode())
                        + QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}

} // namespace lorvan::test
