#pragma once

#include <QString>

namespace lorvan::text {

// One condition of a custom column filter: the cell text compared with a value. Equals, contains
// and begins-with ignore letter case by the Turkish rules (i/İ, ı/I); "is empty" needs no value.
struct ColumnCondition {
    enum class Op { Equals, Contains, BeginsWith, IsEmpty };
    Op op = Op::Equals;
    QString value;

    bool accepts(const QString &cell) const;
    // "eşittir 'Ankara'", "boştur" …: how the filter bar names the condition.
    QString describe() const;
    // The Turkish word of an operator, as the custom filter dialog lists it.
    static QString opCaption(Op op);
    friend bool operator==(const ColumnCondition &, const ColumnCondition &) = default;
};

// The filter of one grid column, as the column's filter drop-down sets it: all rows (no filter),
// the blank cells, the non-blank cells, one of the column's values, or a custom condition (one, or
// two joined by and/or). A cell counts as blank when it holds no text or only spaces.
class ColumnFilter {
public:
    enum class Kind { All, Blanks, NonBlanks, Value, Custom };

    static ColumnFilter all() { return ColumnFilter(); }
    static ColumnFilter blanks();
    static ColumnFilter nonBlanks();
    static ColumnFilter value(const QString &value);
    static ColumnFilter custom(const ColumnCondition &first);
    static ColumnFilter custom(const ColumnCondition &first, bool orJoined, const ColumnCondition &second);

    Kind kind() const { return m_kind; }
    bool isActive() const { return m_kind != Kind::All; }
    const QString &valueText() const { return m_first.value; }
    const ColumnCondition &first() const { return m_first; }
    bool hasSecond() const { return m_hasSecond; }
    bool orJoined() const { return m_or; }
    const ColumnCondition &second() const { return m_second; }

    bool accepts(const QString &cell) const;
    // The filter bar's text for the column: "Şehir = 'Ankara'", "Şehir boştur" …
    QString describe(const QString &caption) const;

    static bool isBlank(const QString &cell);
    friend bool operator==(const ColumnFilter &, const ColumnFilter &) = default;

private:
    Kind m_kind = Kind::All;
    ColumnCondition m_first;
    bool m_hasSecond = false;
    bool m_or = false;
    ColumnCondition m_second;
};

} // namespace lorvan::text
