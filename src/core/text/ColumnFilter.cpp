/*
 * Decides whether one grid cell passes a column's filter, and builds the Turkish text the filter
 * bar shows for it. A ColumnFilter is made only through its factory functions, each setting the
 * kind and the conditions that kind needs. accepts() then dispatches on the kind; for Custom it
 * asks each ColumnCondition and joins the answers with and/or. describe() on both types gives the
 * matching text.
 */
#include "core/text/ColumnFilter.h"

#include "core/text/Turkish.h"

namespace lorvan::text {

namespace {
QString quotedForDisplay(const QString &value) { return QLatin1Char('\'') + value + QLatin1Char('\''); }
} // namespace

bool ColumnCondition::accepts(const QString &cell) const
{
    switch (op) {
    case Op::IsEmpty:
        return ColumnFilter::isBlank(cell);
    case Op::Equals:
        // Both sides are trimmed and lowered by the Turkish rule: " İSTANBUL " equals "istanbul",
        // but "ISPARTA" lowers to "ısparta" and does not equal "isparta".
        return Turkish::lower(cell.trimmed()) == Turkish::lower(value.trimmed());
    case Op::Contains:
        // Unlike Equals and BeginsWith, nothing is trimmed here, so spaces in the value take part
        // in the search.
        return Turkish::lower(cell).contains(Turkish::lower(value));
    case Op::BeginsWith:
        return Turkish::lower(cell.trimmed()).startsWith(Turkish::lower(value.trimmed()));
    }
    return false;
}

QString ColumnCondition::opCaption(Op op)
{
    switch (op) {
    case Op::Equals:
        return QStringLiteral("eşittir");
    case Op::Contains:
        return QStringLiteral("içerir");
    case Op::BeginsWith:
        return QStringLiteral("ile başlar");
    case Op::IsEmpty:
        return QStringLiteral("boştur");
    }
    return {};
}

QString ColumnCondition::describe() const
{
    // IsEmpty takes no value, so the text is the bare word "boştur".
    if (op == Op::IsEmpty)
        return opCaption(op);
    return quotedForDisplay(value) + QLatin1Char(' ') + opCaption(op);
}

ColumnFilter ColumnFilter::blanks()
{
    ColumnFilter f;
    f.m_kind = Kind::Blanks;
    return f;
}

ColumnFilter ColumnFilter::nonBlanks()
{
    ColumnFilter f;
    f.m_kind = Kind::NonBlanks;
    return f;
}

ColumnFilter ColumnFilter::value(const QString &value)
{
    ColumnFilter f;
    f.m_kind = Kind::Value;
    f.m_first = {ColumnCondition::Op::Equals, value};
    return f;
}

ColumnFilter ColumnFilter::custom(const ColumnCondition &first)
{
    ColumnFilter f;
    f.m_kind = Kind::Custom;
    f.m_first = first;
    return f;
}

ColumnFilter ColumnFilter::custom(const ColumnCondition &first, bool orJoined, const ColumnCondition &second)
{
    // Reuses the one-condition form for the kind and the first condition, then adds the second
    // condition and how the two are joined.
    ColumnFilter f = custom(first);
    f.m_hasSecond = true;
    f.m_or = orJoined;
    f.m_second = second;
    return f;
}

bool ColumnFilter::isBlank(const QString &cell) { return cell.trimmed().isEmpty(); }

bool ColumnFilter::accepts(const QString &cell) const
{
    switch (m_kind) {
    case Kind::All:
        return true;
    case Kind::Blanks:
        return isBlank(cell);
    case Kind::NonBlanks:
        return !isBlank(cell);
    case Kind::Value:
        // A value chosen from the drop-down is one of the column's own texts: matched exactly.
        return cell == m_first.value;
    case Kind::Custom: {
        const bool a = m_first.accepts(cell);
        if (!m_hasSecond)
            return a;
        const bool b = m_second.accepts(cell);
        // With first "contains 'a'" and second "begins with 'b'", the cell "Bolu" passes the
        // or-join (only the second holds) and fails the and-join.
        return m_or ? (a || b) : (a && b);
    }
    }
    return true;
}

QString ColumnFilter::describe(const QString &caption) const
{
    switch (m_kind) {
    case Kind::All:
        return {};
    case Kind::Blanks:
        return caption + QStringLiteral(" boştur");
    case Kind::NonBlanks:
        return caption + QStringLiteral(" boş değildir");
    case Kind::Value:
        return caption + QStringLiteral(" = ") + quotedForDisplay(m_first.value);
    case Kind::Custom: {
        // A two-condition filter reads, for example, "Şehir 'Ankara' eşittir veya 'İzmir'
        // eşittir".
        QString text = caption + QLatin1Char(' ') + m_first.describe();
        if (m_hasSecond)
            text += (m_or ? QStringLiteral(" veya ") : QStringLiteral(" ve ")) + m_second.describe();
        return text;
    }
    }
    return {};
}

} // namespace lorvan::text
