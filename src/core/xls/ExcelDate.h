#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace lorvan::xls {

// Excel serial numbers in the 1900 date system (the one a new workbook uses): day 1 is 1900-01-01,
// and day 60 is the 29 February 1900 that never was, which Excel keeps for compatibility.
// Dates before 1900 or after 9999 have no serial number.
std::optional<double> excelSerial(QDate date);
std::optional<double> excelSerial(const QDateTime &dateTime);

} // namespace lorvan::xls
