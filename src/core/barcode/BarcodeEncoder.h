#pragma once

#include "core/Result.h"
#include "core/barcode/BarcodeSymbol.h"
#include "core/barcode/Symbology.h"

#include <QString>

namespace lorvan::barcode {

// Encodes content with libzint and hands back the symbol's vector shapes. QR codes and DataMatrix carry the
// content's UTF-8 bytes in byte mode (Turkish letters survive); Code 128 carries Latin-1 text; EAN-13 takes
// 12 digits (the check digit is added) or 13 digits whose last is the right check digit. Content that cannot
// be encoded is refused with a Turkish message the designer shows as it is.
class BarcodeEncoder {
public:
    // The printed width of one module (X-dimension) the shapes are measured in.
    static constexpr double kModuleMm = 0.5;
    // Longest content taken at all; beyond it every symbol here is full anyway.
    static constexpr int kMaxContentBytes = 4096;

    static Result<BarcodeSymbol> encode(Symbology symbology, const QString &content);
};

} // namespace lorvan::barcode
