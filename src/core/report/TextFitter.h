#pragma once

#include "core/report/TextObject.h"
#include "core/report/TextStyle.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace lorvan::report {

// Settles how a text fits a box before the page is drawn: which lines, at which font size, and
// whether something had to be cut. Measured in report units with the font the page painter uses,
// so that the lines it gives stand inside the box on every device.
class TextFitter {
public:
    struct Result {
        QStringList lines;
        double fontSize = 0; // points
        bool cut = false;
        QString text() const { return lines.join(QLatin1Char('\n')); }
    };

    static constexpr double kShrinkStep = 0.5; // points
    static constexpr double kEllipsisWidthSafety = 0.6; // report units kept free for device rounding

    // box: the room for the text (the text box less its inner gaps), in report units.
    static Result fit(const QString &text, const TextStyle &style, QSizeF box, TextObject::Fit mode,
                      double minimumFontSize);

    // Leaves out lines that are empty (blanks only) and a line equal to the kept line above it
    // (blanks around and Turkish letter case ignored).
    static QString dropEmptyAndRepeatedLines(const QString &text);
};

} // namespace lorvan::report
