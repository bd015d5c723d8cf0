/*
 * Fits an encoded symbol into a target rectangle and draws its shapes in the painter's units.
 * placement() sizes and centres the symbol, and paint() maps symbol millimetres onto that
 * placement before drawing bars, dark shapes, circles and captions in that order. Each routine
 * saves the painter state and restores it at the end, so callers keep their own pen, brush and
 * transform.
 */
#include "core/barcode/BarcodePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace lorvan::barcode {

QRectF BarcodePainter::placement(const BarcodeSymbol &symbol, const QRectF &target)
{
    if (symbol.size.isEmpty() || target.isEmpty())
        return {};
    // One factor for both axes keeps the proportions, and the smaller one makes the whole symbol
    // fit. A 20 x 10 mm symbol in a 100 x 100 target scales by 5 to 100 x 50, centred with its
    // top-left at (0, 25).
    const double scale = std::min(target.width() / symbol.size.width(), target.height() / symbol.size.height());
    QRectF placed(QPointF(), symbol.size * scale);
    placed.moveCenter(target.center());
    return placed;
}

void BarcodePainter::paint(QPainter *painter, const BarcodeSymbol &symbol, const QRectF &target,
                           const QColor &foreground)
{
    const QRectF placed = placement(symbol, target);
    // An empty symbol size or target draws nothing and leaves the painter untouched.
    if (placed.isEmpty())
        return;
    const double scale = placed.width() / symbol.size.width();
    painter->save();
    // Edge smoothing would leave faint seams between touching modules on screen; a PDF keeps exact edges anyway.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->translate(placed.topLeft());
    // From here on one unit is one symbol millimetre, so the stored coordinates are drawn as they
    // are.
    painter->scale(scale, scale);
    painter->setPen(Qt::NoPen);

    // The modules as plain rectangles: the cheapest thing a PDF or a raster device draws.
    painter->setBrush(foreground);
    painter->drawRects(symbol.rectangles.constData(), static_cast<int>(symbol.rectangles.size()));
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (const BarcodeSymbol::Hexagon &h : symbol.hexagons) {
        QPolygonF hexagon;
        const double radius = h.diameter / 2;
        for (int corner = 0; corner < 6; ++corner) {
            // Corners stand every 60 degrees, starting 30 degrees past the rotation; at rotation 0
            // one corner points straight down (90 degrees, since y grows downward) and one
            // straight up.
            const double angle = (corner * 60.0 + 30.0 + h.rotation) * M_PI / 180.0;
            hexagon << h.centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        hexagon << hexagon.first();
        dark.addPolygon(hexagon);
    }
    for (const BarcodeSymbol::Circle &c : symbol.circles)
        if (!c.background && c.lineWidth <= 0)
            dark.addEllipse(c.centre, c.diameter / 2, c.diameter / 2);
    if (!dark.isEmpty())
        painter->fillPath(dark, foreground);
    // Runs after the dark fill so that white background discs cover it; rings are stroked, and
    // filled dark discs were already drawn and are skipped.
    for (const BarcodeSymbol::Circle &c : symbol.circles) {
        if (c.lineWidth > 0) {
            painter->setPen(QPen(c.background ? QColor(Qt::white) : foreground, c.lineWidth));
            painter->setBrush(Qt::NoBrush);
        } else if (c.background) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(Qt::white);
        } else {
            continue;
        }
        painter->drawEllipse(c.centre, c.diameter / 2, c.diameter / 2);
    }

    if (!symbol.captions.isEmpty()) {
        // Here one unit is a millimetre scaled by `scale`; a font of P points is P * dpi / 72 units tall.
        const int dpi = painter->device() ? painter->device()->logicalDpiY() : 96;
        painter->setPen(foreground);
        for (const BarcodeSymbol::Caption &caption : symbol.captions) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setHintingPreference(QFont::PreferNoHinting);
            // The point size that makes the em fontSize units tall: 3 mm at 96 dpi gives 2.25
            // points, drawn 2.25 * 96 / 72 = 3 units tall.
            font.setPointSizeF(std::max(0.1, caption.fontSize * 72.0 / dpi));
            painter->setFont(font);
            const double width = QFontMetricsF(font, painter->device()).horizontalAdvance(caption.text);
            double x = caption.position.x();
            // 0 centres the text on the anchor and 2 ends it there; any other value, 1 included,
            // starts it there.
            if (caption.alignment == 0)
                x -= width / 2;
            else if (caption.alignment == 2)
                x -= width;
            painter->drawText(QPointF(x, caption.position.y()), caption.text);
        }
    }
    painter->restore();
}

void BarcodePainter::paintRefused(QPainter *painter, const QRectF &target)
{
    painter->save();
    QPen pen(QColor(200, 0, 0));
    // The pen is a fortieth of the box's shorter side, never below 0.5 units.
    pen.setWidthF(std::max(0.5, std::min(target.width(), target.height()) / 40));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(target);
    painter->drawLine(target.topLeft(), target.bottomRight());
    painter->drawLine(target.topRight(), target.bottomLeft());
    painter->restore();
}

} // namespace lorvan::barcode
