#pragma once

#include "core/labels/LabelTemplate.h"

#include <QList>
#include <QPoint>
#include <QSize>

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
};

} // namespace lorvan::labels
