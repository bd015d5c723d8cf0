/*
 * Unit conversions and rounding for label geometry. roundToEven rounds halves to the even
 * neighbour, and roundToEvenInt clamps that result into int. The pixel helpers convert through
 * logical dpi at 2.54 cm per inch. toHundredths gives exact lengths bounded to the qint32 range.
 * hundredthsText prints hundredths with a decimal comma.
 */
#include "core/labels/Units.h"

#include <cmath>
#include <limits>

namespace lorvan::labels {

double Units::roundToEven(double value)
{
    // NaN and infinities pass through unchanged, so callers can still test finiteness on the
    // result.
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5, floor is -3
    // and fmod is -1, so the result is -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

int Units::roundToEvenInt(double value)
{
    // NaN becomes 0; infinities and huge values clamp to the int limits below.
    if (std::isnan(value))
        return 0;
    const double rounded = roundToEven(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}

double Units::pixelsPerCentimetre(double logicalDpi) { return logicalDpi / 2.54; }

double Units::pixelsPerMillimetre(double logicalDpi) { return pixelsPerCentimetre(logicalDpi) / 10.0; }

int Units::millimetresToPixels(double millimetres, double pixelsPerMillimetre)
{
    return roundToEvenInt(millimetres * pixelsPerMillimetre);
}

double Units::pixelsToMillimetres(double pixels, double pixelsPerMillimetre) { return pixels / pixelsPerMillimetre; }

double Units::millimetresToReport(double millimetres) { return millimetres / 10.0 * kReportUnitsPerCentimetre; }

double Units::pixelsToReport(double pixels, double pixelsPerMillimetre)
{
    return pixels / pixelsPerMillimetre / 10.0 * kReportUnitsPerCentimetre;
}

std::optional<qint64> Units::toHundredths(double millimetres)
{
    // For example, 63.5 gives 6350. Values beyond about 21474836.47 mm, or non-finite, give
    // nullopt.
    const double hundredths = roundToEven(millimetres * 100.0);
    if (!std::isfinite(hundredths) || std::abs(hundredths) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(hundredths);
}

QString Units::hundredthsText(qint64 hundredths)
{
    // The sign is printed separately and one trailing zero is dropped: 250 gives "2,5", 1205 gives
    // "12,05", and -7 gives "-0,07".
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    QString text = QString::number(magnitude / 100);
    if (const qint64 fraction = magnitude % 100; fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char(',') + digits;
    }
    return hundredths < 0 ? QLatin1Char('-') + text : text;
}

} // namespace lorvan::labels
