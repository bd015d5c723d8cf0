#pragma once

#include "core/labels/LabelTemplate.h"

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <optional>

namespace lorvan::labels {

// The label drawn on screen at its real size, on which items are placed in design pixels:
// the wizard's design surface and the template preview of the selection window.
class DesignSurface {
public:
    static constexpr int kFirstOffset = 10; // first item's top and left
    static constexpr int kItemStep = 18; // one line of 8-point text and a little air
    static constexpr int kWrapShift = 10; // a wrapped column of items stands this much further right
    static constexpr int kWidthInset = 20; // new card-field items leave this much of the width free

    // Round(label height x pixels per mm) high, Round(label width x pixels per mm) wide.
    static QSize size(const LabelTemplate &labelTemplate, double pixelsPerMillimetre);

    // Top-left corners of `count` new card-field items, one under another. The wrap test looks at the
    // running top before the item is moved down, so one item may stand below the bottom edge before
    // the next one wraps; the rule is kept because stored templates were laid out by it.
    static QList<QPoint> placeItems(int surfaceHeight, int count);

    static int newItemWidth(int surfaceWidth) { return surfaceWidth - kWidthInset; }

    // New card-field items of the given height: stacked as placeItems does while the stack stays
    // on the label; a stack that would run past the bottom edge is split into side-by-side columns
    // of equal width instead, so that every item stands inside the label and none covers another.
    static QList<QRect> stackItems(QSize surface, int count, int itemHeight);

    // The first place, reading from the top-left corner, where an item of this size stands inside
    // the surface without touching any of the taken rectangles; the preferred corner when it is
    // free. None when the label has no such room.
    static std::optional<QPointF> freePlace(QSizeF surface, const QList<QRectF> &taken, QSizeF item,
                                            QPointF preferred = QPointF(kFirstOffset, kFirstOffset));

    // The rectangle moved (not resized) the least so that it lies inside the surface; one larger
    // than the surface keeps its top-left corner on the surface's.
    static QRectF keptInside(const QRectF &rect, QSizeF surface);

    // The value put on the nearest multiple of step.
    static double snapped(double value, double step);
};

} // namespace lorvan::labels
