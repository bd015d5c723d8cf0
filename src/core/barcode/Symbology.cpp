/*
 * A fixed table of the supported symbologies, with their layout-file keys, titles and
 * dimensionality, and lookups that fall back to the QR code.
 */
#include "core/barcode/Symbology.h"

namespace lorvan::barcode {

const QList<SymbologyInfo> &symbologies()
{
    // Built once on first use and shared by every caller.
    static const QList<SymbologyInfo> list = {
        {Symbology::QrCode, QLatin1StringView("qr"), QStringLiteral("QR kod"), true},
        {Symbology::DataMatrix, QLatin1StringView("datamatrix"), QStringLiteral("DataMatrix"), true},
        {Symbology::Code128, QLatin1StringView("code128"), QStringLiteral("Code 128"), false},
        {Symbology::Ean13, QLatin1StringView("ean13"), QStringLiteral("EAN-13"), false},
    };
    return list;
}

const SymbologyInfo &symbologyInfo(Symbology symbology)
{
    for (const SymbologyInfo &info : symbologies())
        if (info.symbology == symbology)
            return info;
    // A value missing from the table yields the first entry, the QR code.
    return symbologies().first();
}

Symbology symbologyFromNumber(int number)
{
    for (const SymbologyInfo &info : symbologies())
        if (static_cast<int>(info.symbology) == number)
            return info.symbology;
    return Symbology::QrCode;
}

} // namespace lorvan::barcode
