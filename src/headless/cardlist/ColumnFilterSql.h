#pragma once

#include "core/text/ColumnFilter.h"

#include <QList>
#include <QPair>
#include <QString>

namespace lorvan::app {

// A grid's column filters as an SQL condition over KART. Only the card list's own KART columns
// reach the SQL (any other name is refused), and every value only as a quoted literal; LIKE
// patterns made from user text escape their wildcards.
class ColumnFilterSql {
public:
    static bool isAllowedColumn(const QString &column);
    // The condition of one column, in parentheses; empty for "all rows" or a refused column.
    static QString condition(const QString &column, const text::ColumnFilter &filter);
    // The conditions of several columns joined by AND; empty when none is active.
    static QString condition(const QList<QPair<QString, text::ColumnFilter>> &filters);
};

} // namespace lorvan::app
