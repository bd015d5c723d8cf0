/*
 * Turns a grid's column filters into SQL conditions over KART. The single-column overload checks
 * the name against CardColumns, takes the field name as spelled in that list, and picks the SQL by
 * the filter's kind. A Custom filter builds one or two conditions through conditionSql. The list
 * overload joins the non-empty results with AND.
 */
#include "headless/cardlist/ColumnFilterSql.h"

#include "db/Statement.h"
#include "headless/cardlist/CardColumns.h"
#include "headless/cardlist/CardQueries.h"

#include <QStringList>

namespace lorvan::app {

using db::Statement;
using text::ColumnCondition;
using text::ColumnFilter;

namespace {

// A NULL and a text of blanks both count as blank. %1 is used twice, e.g. "(GRUP IS NULL OR
// TRIM(GRUP) = '')".
QString blank(const QString &column) { return QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(column); }

QString likeUpper(const QString &column, const QString &pattern, bool escaped)
{
    QString sql = QStringLiteral("UPPER(%1) LIKE UPPER(%2)").arg(column, Statement::quoted(pattern));
    // The ESCAPE clause is added only when the pattern was escaped, so plain patterns stay plain
    // LIKEs.
    if (escaped)
        sql += QStringLiteral(" ESCAPE ") + Statement::quoted(CardQueries::escapeChar());
    return sql;
}

QString conditionSql(const QString &column, const ColumnCondition &c)
{
    switch (c.op) {
    case ColumnCondition::Op::IsEmpty:
        return blank(column);
    case ColumnCondition::Op::Equals:
        // Both sides are trimmed and upper-cased, so " ali" equals "ALI" in the column.
        return QStringLiteral("UPPER(TRIM(%1)) = UPPER(%2)").arg(column, Statement::quoted(c.value.trimmed()));
    case ColumnCondition::Op::Contains:
        // The value has its wildcards escaped before the outer "%" are added, so the whole value
        // must appear literally.
        return likeUpper(column, QLatin1Char('%') + CardQueries::escapedForLike(c.value) + QLatin1Char('%'),
                         CardQueries::needsEscape(c.value));
    case ColumnCondition::Op::BeginsWith:
        // The column is trimmed, so leading blanks in the data do not hide a match.
        return likeUpper(QStringLiteral("TRIM(%1)").arg(column),
                         CardQueries::escapedForLike(c.value.trimmed()) + QLatin1Char('%'),
                         CardQueries::needsEscape(c.value));
    }
    return {};
}

} // namespace

bool ColumnFilterSql::isAllowedColumn(const QString &column) { return CardColumns::indexOf(column) >= 0; }

QString ColumnFilterSql::condition(const QString &name, const ColumnFilter &filter)
{
    const int index = CardColumns::indexOf(name);
    // An inactive filter and an unknown name both give an empty string, which the list overload
    // drops.
    if (!filter.isActive() || index < 0)
        return {};
    // The list's own spelling of the name, never the caller's.
    const QString column = CardColumns::all().at(index).field;
    switch (filter.kind()) {
    case ColumnFilter::Kind::All:
        return {};
    case ColumnFilter::Kind::Blanks:
        return blank(column);
    case ColumnFilter::Kind::NonBlanks:
        // NonBlanks is the negation of the same blank test, so the two kinds split the rows
        // exactly.
        return QStringLiteral("(NOT %1)").arg(blank(column));
    case ColumnFilter::Kind::Value:
        // Value compares exactly: no trimming and no case folding, unlike Equals.
        return QStringLiteral("(%1 = %2)").arg(column, Statement::quoted(filter.valueText()));
    case ColumnFilter::Kind::Custom: {
        QString sql = conditionSql(column, filter.first());
        // The second condition is joined inside the outer parentheses. An OR pair therefore stays
        // grouped when the list overload ANDs it with other columns.
        if (filter.hasSecond())
            sql += (filter.orJoined() ? QStringLiteral(" OR ") : QStringLiteral(" AND "))
                   + conditionSql(column, filter.second());
        return QLatin1Char('(') + sql + QLatin1Char(')');
    }
    }
    return {};
}

QString ColumnFilterSql::condition(const QList<QPair<QString, ColumnFilter>> &filters)
{
    QStringList parts;
    for (const auto &[column, filter] : filters) {
        const QString one = condition(column, filter);
        // Empty results are skipped, so with no active filter the result is an empty string rather
        // than a stray AND.
        if (!one.isEmpty())
            parts << one;
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace lorvan::app
