/*
 * Keeps the process-wide screen density in one atomic double. setLogicalDpi validates before
 * storing, reset puts back 96, and pixelsPerMillimetre converts whatever value is current through
 * Units.
 */
#include "core/labels/ScreenDensity.h"

#include "core/labels/Units.h"

#include <atomic>
#include <cmath>

namespace lorvan::labels {

namespace {
std::atomic<double> g_logicalDpi{ScreenDensity::kDefaultDpi};
}

double ScreenDensity::logicalDpi() { return g_logicalDpi.load(); }

Result<void> ScreenDensity::setLogicalDpi(double dpi)
{
    // Only a finite positive density is stored, so the value stays usable as a divisor in every
    // pixel conversion.
    if (!std::isfinite(dpi) || dpi <= 0.0)
        return Error{
            QStringLiteral("Ekran çözünürlüğü geçersiz: %1 nokta/inç. Sıfırdan büyük bir değer olmalıdır.").arg(dpi),
            {}};
    g_logicalDpi.store(dpi);
    return success();
}

void ScreenDensity::reset() { g_logicalDpi.store(kDefaultDpi); }

double ScreenDensity::pixelsPerMillimetre() { return Units::pixelsPerMillimetre(logicalDpi()); }

} // namespace lorvan::labels
