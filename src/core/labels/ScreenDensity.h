#pragma once

#include "core/Result.h"

namespace lorvan::labels {

// The logical dots per inch of the screen that designs and previews templates, held once for the
// process. The program sets it from its screen at start-up; tests set 96 or 120 so that design
// pixels convert the same on any machine. Until set it is 96.
class ScreenDensity {
public:
    static constexpr double kDefaultDpi = 96.0;

    static double logicalDpi();
    // Refuses zero, negative and non-finite values: every pixel conversion divides by the result.
    static Result<void> setLogicalDpi(double dpi);
    static void reset();

    // Pixels per millimetre of that screen, unrounded.
    static double pixelsPerMillimetre();
};

} // namespace lorvan::labels
