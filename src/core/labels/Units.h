#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace lorvan::labels {

// The three length units of a label template and the conversions between them.
// Templates keep whole millimetres, placed items keep design pixels (whole pixels of the screen
// they were drawn on) and the print layout works in report units of 37.8 per centimetre.
class Units {
public:
    // Written as 37.8 on purpose, not the 37.795... of an exact 96 dpi inch: printouts depend on it.
    static constexpr double kReportUnitsPerCentimetre = 37.8;

    // Nearest integer, ties to the even neighbour (7.5 -> 8, 6.5 -> 6, -2.5 -> -2).
    // std::round sends ties away from zero, which would change stored template values.
    static double roundToEven(double value);

    // The same rounding as an int; values beyond the int range saturate and NaN gives 0,
    // so that no caller meets undefined behaviour from a float-to-int conversion.
    static int roundToEvenInt(double value);

    // A length typed in millimetres as whole hundredths (63.5 -> 6350), ties to even; nothing for a
    // value that is not a number or lies beyond a 32-bit column.
    static std::optional<qint64> toHundredths(double millimetres);
    // Hundredths of a millimetre as the user reads them: "63,5", "0,25", "210".
    static QString hundredthsText(qint64 hundredths);

    // Pixels per inch / 2.54 = pixels per centimetre; / 10 = pixels per millimetre. Kept unrounded.
    static double pixelsPerCentimetre(double logicalDpi);
    static double pixelsPerMillimetre(double logicalDpi);

    // Round(mm x pixels per millimetre): label surface sizes, and positions typed in millimetres.
    static int millimetresToPixels(double millimetres, double pixelsPerMillimetre);
    // Unrounded; what the wizard shows for a selected item.
    static double pixelsToMillimetres(double pixels, double pixelsPerMillimetre);
    // mm / 10 x 37.8: label width and height, gaps.
    static double millimetresToReport(double millimetres);
    // pixels / pixels per millimetre / 10 x 37.8: item position and size on the printed label.
    static double pixelsToReport(double pixels, double pixelsPerMillimetre);
};

} // namespace lorvan::labels
