/*
 * Builds workbook cell values. Each factory sets the kind and the one field that kind uses; dates
 * and booleans go into the number field. fromVariant picks the factory by the variant's type.
 */
#include "core/xls/Cell.h"

#include "core/xls/ExcelDate.h"

namespace lorvan::xls {

Cell Cell::text(const QString &value)
{
    Cell c;
    // An empty string gives an empty cell, not an empty text cell.
    c.m_kind = value.isEmpty() ? Kind::Empty : Kind::Text;
    c.m_text = value;
    return c;
}

Cell Cell::number(double value)
{
    Cell c;
    c.m_kind = Kind::Number;
    c.m_number = value;
    return c;
}

Cell Cell::date(QDate value)
{
    if (!value.isValid())
        return {};
    const std::optional<double> serial = excelSerial(value);
    // When excelSerial gives no serial, the date is written as text with day, month and year, as
    // in "05.03.1890".
    if (!serial)
        return text(value.toString(QStringLiteral("dd.MM.yyyy")));
    Cell c;
    c.m_kind = Kind::Date;
    c.m_number = *serial;
    return c;
}

Cell Cell::dateTime(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const std::optional<double> serial = excelSerial(value);
    if (!serial)
        return text(value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    Cell c;
    c.m_kind = Kind::DateTime;
    c.m_number = *serial;
    return c;
}

Cell Cell::boolean(bool value)
{
    Cell c;
    c.m_kind = Kind::Boolean;
    // Stored as 1 or 0, so boolValue() reads it back by testing for non-zero.
    c.m_number = value ? 1 : 0;
    return c;
}

Cell Cell::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        // All integer and floating types become a double: QVariant(42) gives the number 42.0.
        return number(value.toDouble());
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QDateTime:
        return dateTime(value.toDateTime());
    default:
        return text(value.toString());
    }
}

} // namespace lorvan::xls
