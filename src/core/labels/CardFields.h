#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::labels {

// Which KART columns a label may show. Names, notes, the picture, the record date and the
// person/firm flag are left out: the full name, the remarks and the binary picture have no place
// on an address label, and the flag is a code.
class CardFields {
public:
    static const QStringList &excludedColumns();

    // The given KART columns in their order, without the excluded ones (compared case-insensitively,
    // as the database reports names in upper case).
    static QStringList offeredFrom(const QStringList &kartColumns);

    // A plain column name (letters, digits, underscore): the only text that may become a data
    // expression, so that a damaged stored item cannot break the expression it is written into.
    static bool isColumnName(const QString &text);
};

} // namespace lorvan::labels
