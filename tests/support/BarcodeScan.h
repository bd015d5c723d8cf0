#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lorvan::test {

// Decodes the barcodes of a picture with an independent reader: zbarimg (zbar-tools) for QR codes, Code 128
// and EAN-13, dmtxread (dmtx-utils) for DataMatrix. Our own encoder is not used to check what it drew.
class BarcodeScan {
public:
    struct Outcome {
        bool ran = false; // the reader could be started
        QByteArray data; // the decoded bytes (zbarimg --raw: one symbol's data without the line end it adds)
        QString error;
    };

    // Only the given symbology is looked for: "qrcode", "code128", "ean13" or "datamatrix".
    static Outcome decode(const QImage &image, const QString &symbology);
    static bool hasReader(const QString &symbology);
};

} // namespace lorvan::test
