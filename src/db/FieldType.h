#pragma once

#include <QString>

namespace lorvan::db {

// The kinds of column the data layer hands out, with the QVariant type each one carries:
// Text -> QString, Integer -> qint32, BigInt -> qint64, Double -> double,
// DateTime/Date/Time -> QDateTime/QDate/QTime, TextBlob -> QString, BinaryBlob -> QByteArray.
enum class FieldType {
    Unknown,
    Text,
    Integer,
    BigInt,
    Double,
    DateTime,
    Date,
    Time,
    TextBlob,
    BinaryBlob,
    Boolean,
};

// One column of a result set.
struct ColumnInfo {
    QString name; // alias as the select names it (upper case unless quoted)
    QString relation; // table the column comes from, empty for expressions
    FieldType type = FieldType::Unknown;
    int length = 0; // characters for text, 0 otherwise
    bool nullable = true;
};

} // namespace lorvan::db
