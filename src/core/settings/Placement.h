#pragma once

#include <QPoint>

namespace lorvan::settings {

// Where a window was and how it was shown, as its ini section records it. Rectangles are kept as
// left, top, right, bottom with right and bottom exclusive (right = left + width), the way the
// files have always stored them.
struct Placement {
    enum class State { AsDesigned, Normal, Minimised, Maximised };

    int flags = 0;
    State state = State::Normal;
    int pixelsPerInch = 96;
    QPoint minPosition;
    QPoint maxPosition;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // True when written because the program ended with the window open, false when the window was closed.
    bool visible = false;

    int width() const { return right - left; }
    int height() const { return bottom - top; }

    // ShowCmd as stored: 1 normal, 2 minimised, 3 maximised.
    int showCmd() const;
    // ShowCmd as read back: 1, 5, 9 normal; 2, 6, 7 minimised; 3 maximised; anything else as designed.
    static State stateFromShowCmd(int showCmd);
};

} // namespace lorvan::settings
