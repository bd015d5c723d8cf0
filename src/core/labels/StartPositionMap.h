#pragma once

#include "core/Result.h"
#include "core/labels/LabelTemplate.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace lorvan::labels {

// One toggle button of the map: a label position of the first sheet, numbered from 1.
struct StartPositionButton {
    int number = 0;
    QRect rect;

    friend bool operator==(const StartPositionButton &, const StartPositionButton &) = default;
};

// A drawing of one sheet at a tenth of screen size with a button per label position, from which the
// user picks where printing starts on a partly used sheet. The sheet and margins scale with the
// screen's pixels per millimetre while label sizes and gaps scale with the report unit's fixed 3.78,
// so positions can drift from the sheet by a pixel; that is how the map has always looked.
struct StartPositionMap {
    // Where the map's panel stands inside the template values panel.
    static constexpr int kPanelLeft = 40;
    static constexpr int kPanelTop = 256;
    // More buttons than this cannot be clicked sensibly and would only stall the window.
    static constexpr qint64 kMaxButtons = 10000;

    QSize size;
    QList<StartPositionButton> buttons;

    // A template with no rows on its sheet (or no columns) gives an empty map.
    static Result<StartPositionMap> build(const LabelTemplate &labelTemplate, double pixelsPerMillimetre);
};

} // namespace lorvan::labels
