/*
 * Puts a run of empty rows in front of another data source. The position counter walks through the
 * empty rows first while the inner cursor waits on its first row; after that, every step also
 * moves the inner cursor.
 */
#include "headless/labels/LeadingEmptyRows.h"

#include <algorithm>
#include <limits>

namespace lorvan::app {

LeadingEmptyRows::LeadingEmptyRows(report::DataSource *cards, qint64 emptyRows)
    : m_cards(cards), m_emptyRows(std::max<qint64>(0, emptyRows))
{ }

int LeadingEmptyRows::rowCount() const
{
    const int cards = m_cards->rowCount();
    if (cards < 0)
        return -1;
    // Gives cards plus empty rows, capped at the int maximum; a negative inner count stays -1.
    return int(std::min<qint64>(std::numeric_limits<int>::max(), cards + m_emptyRows));
}

void LeadingEmptyRows::first()
{
    m_position = 0;
    m_cards->first();
}

void LeadingEmptyRows::next()
{
    // The cards' cursor stays on their first row until the empty rows are used up.
    if (m_position >= m_emptyRows)
        m_cards->next();
    ++m_position;
}

bool LeadingEmptyRows::eof() const { return m_position >= m_emptyRows && m_cards->eof(); }

QVariant LeadingEmptyRows::value(int field) const
{
    if (m_position < m_emptyRows)
        return {};
    return m_cards->value(field);
}

} // namespace lorvan::app
