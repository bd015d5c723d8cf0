#pragma once

namespace lorvan::report {

// Layout geometry is kept in report units of 37.8 per centimetre (about 96 per inch); paper and margins in mm.
inline constexpr double kUnitsPerMm = 3.78;
inline constexpr double kUnitsPerCm = 37.8;
inline constexpr double kUnitsPerInch = 37.8 * 2.54;

inline constexpr double mmToUnits(double mm) { return mm * kUnitsPerMm; }
inline constexpr double unitsToMm(double units) { return units / kUnitsPerMm; }

} // namespace lorvan::report
