#pragma once

#include "core/barcode/Symbology.h"

#include <QString>

namespace lorvan::labels {

// One barcode of the label band, in report units relative to the band's top-left corner in the current column.
struct LabelCodeBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    barcode::Symbology symbology = barcode::Symbology::QrCode;
    // A literal text or a data expression; empty when the code carries the whole card.
    QString text;
    bool ofCard = false;
};

} // namespace lorvan::labels
