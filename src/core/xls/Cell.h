#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace lorvan::xls {

// One cell value as the workbook stores it: text, a number, a date or date-time (a serial number
// shown through a date format), a boolean, or nothing.
class Cell {
public:
    enum class Kind { Empty, Text, Number, Date, DateTime, Boolean };

    Cell() = default;

    static Cell text(const QString &value);
    static Cell number(double value);
    // Dates Excel cannot hold (before 1900) are kept as text "dd.MM.yyyy" rather than lost;
    // an invalid date gives an empty cell.
    static Cell date(QDate value);
    static Cell dateTime(const QDateTime &value);
    static Cell boolean(bool value);
    // The cell for a value read from the database or a model: strings, whole and real numbers,
    // dates, date-times and booleans keep their type; a null value is an empty cell.
    static Cell fromVariant(const QVariant &value);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    const QString &textValue() const { return m_text; }
    // The number; for dates and date-times, the Excel serial number.
    double numberValue() const { return m_number; }
    bool boolValue() const { return m_number != 0; }

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    QString m_text;
};

} // namespace lorvan::xls
