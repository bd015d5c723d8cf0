#pragma once

#include "core/barcode/BarcodeSymbol.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace lorvan::barcode {

// Draws an encoded symbol as vector shapes with one painter routine for the screen, paper and PDF. The symbol
// keeps its proportions and is centred in the target; the target is in the painter's current units.
class BarcodePainter {
public:
    // The place the symbol takes in target: its own size scaled to fit, centred.
    static QRectF placement(const BarcodeSymbol &symbol, const QRectF &target);
    static void paint(QPainter *painter, const BarcodeSymbol &symbol, const QRectF &target,
                      const QColor &foreground = Qt::black);
    // What stands where a symbol could not be made: the box outlined and crossed, so that a wrong or empty
    // code is seen on the preview and on paper instead of passing unnoticed.
    static void paintRefused(QPainter *painter, const QRectF &target);
};

} // namespace lorvan::barcode
