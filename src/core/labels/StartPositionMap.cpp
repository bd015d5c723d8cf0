/*
 * Builds the start-position map for a template. The panel size is the page at a tenth of screen
 * scale, and one numbered button per label is laid out row by row, left to right. Margins and page
 * size use the screen's pixels per millimetre. Label sizes and gaps go through tenthReport
 * instead. Each step rounds half to even, so the order of additions and roundings decides the
 * exact pixels.
 */
#include "core/labels/StartPositionMap.h"

#include "core/labels/LabelGrid.h"
#include "core/labels/Units.h"
#include "core/text/Trim.h"

#include <cmath>

namespace lorvan::labels {

namespace {

// A label length in map pixels: a tenth of its size in report units.
double tenthReport(double millimetres) { return millimetres / 100.0 * Units::kReportUnitsPerCentimetre; }

} // namespace

Result<StartPositionMap> StartPositionMap::build(const LabelTemplate &t, double pixelsPerMillimetre)
{
    // Refused before any division, so no NaN or infinite size reaches QSize.
    if (!std::isfinite(pixelsPerMillimetre) || pixelsPerMillimetre <= 0.0)
        return Error{QStringLiteral("Ekran çözünürlüğü geçersiz; başlangıç haritası çizilemez."), {}};

    // The exact sheet where the template has one.
    const ExactSheet sheet = t.sheet();
    const auto mm = [](qint64 hundredths) { return ExactSheet::toMillimetres(hundredths); };
    StartPositionMap map;
    // For example, a 210 mm page at 96 dpi (about 3.78 px/mm) gives 79.37, so the map is 79 pixels
    // wide.
    map.size = QSize(Units::roundToEvenInt(mm(sheet.pageWidth) * pixelsPerMillimetre / 10.0),
                     Units::roundToEvenInt(mm(sheet.pageHeight) * pixelsPerMillimetre / 10.0));

    const int rows = LabelGrid(t).rowsPerPage();
    // A zero or negative column count gives no buttons.
    const int columns = t.columnCount > 0 ? t.columnCount : 0;
    // The product is formed in qint64 so that a huge grid cannot overflow int before the limit
    // check.
    if (qint64(rows) * columns > kMaxButtons)
        return Error{QStringLiteral("\"%1\" şablonunun bir sayfasında %2 etiket var; başlangıç haritası en çok %3 "
                                    "etiket gösterebilir.")
                         .arg(text::Trim::blanksAndControls(t.name))
                         .arg(qint64(rows) * columns)
                         .arg(kMaxButtons),
                     {}};

    const double buttonWidth = Units::roundToEven(tenthReport(mm(sheet.labelWidth)));
    const double buttonHeight = Units::roundToEven(tenthReport(mm(sheet.labelHeight)));
    const double rowGap = Units::roundToEven(tenthReport(mm(sheet.verticalGap)));

    double top = Units::roundToEven(mm(sheet.topMargin) * pixelsPerMillimetre / 10.0);
    int number = 0;
    // The check above caps rows times columns at 10000, so this int product cannot overflow.
    map.buttons.reserve(rows * columns);
    for (int row = 0; row < rows; ++row) {
        // Every row restarts at the left margin.
        double left = Units::roundToEven(mm(sheet.leftMargin) / 10.0 * pixelsPerMillimetre);
        // Row 0 starts at the top margin. Each later row adds the rounded button height and
        // rounded row gap to the previous top.
        if (row > 0)
            top = buttonHeight + top + rowGap;
        for (int column = 0; column < columns; ++column) {
            StartPositionButton button;
            button.number = ++number;
            button.rect = QRect(Units::roundToEvenInt(left), Units::roundToEvenInt(top),
                                Units::roundToEvenInt(buttonWidth), Units::roundToEvenInt(buttonHeight));
            map.buttons.append(button);
            // The unrounded width and gap are added before rounding, unlike the rows.
            left = Units::roundToEven(tenthReport(mm(sheet.labelWidth)) + left + tenthReport(mm(sheet.horizontalGap)));
        }
    }
    return map;
}

} // namespace lorvan::labels
