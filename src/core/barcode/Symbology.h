#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace lorvan::barcode {

// The symbols labels and reports can carry. The order is the order of the stored numbers: append only.
enum class Symbology { QrCode = 0, DataMatrix = 1, Code128 = 2, Ean13 = 3 };

struct SymbologyInfo {
    Symbology symbology;
    QLatin1StringView key; // the name in layout files
    QString title; // what the designer shows
    bool twoDimensional;
};

const QList<SymbologyInfo> &symbologies();
const SymbologyInfo &symbologyInfo(Symbology symbology);
// A stored number outside the list reads as a QR code.
Symbology symbologyFromNumber(int number);

} // namespace lorvan::barcode
