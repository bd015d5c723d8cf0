#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace lorvan::labels {

// Reads one column of the current row by name; a dataset's field() fits it. Keeps this library
// free of the database layer while the column names stay here, next to their meaning.
using FieldLookup = std::function<QVariant(const QString &column)>;

// A column and the value to store in it, in the table's column order.
using FieldValues = QList<QPair<QString, QVariant>>;

} // namespace lorvan::labels
