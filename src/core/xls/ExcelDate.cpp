#include "core/xls/ExcelDate.h"

namespace lorvan::xls {

std::optional<double> excelSerial(QDate date)
{
    if (!date.isValid() || date < QDate(1900, 1, 1) || date > QDate(9999, 12, 31))
        return std::nullopt;
    // From 1 March 1900 on, every serial is one higher because of the phantom leap day.
    if (date < QDate(1900, 3, 1))
        return double(QDate(1899, 12, 31).daysTo(date));
    return double(QDate(1899, 12, 30).daysTo(date));
}

std::optional<double> excelSerial(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    const std::optional<double> day = excelSerial(dateTime.date());
    if (!day)
        return std::nullopt;
    return *day + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace lorvan::xls
