/*
 * Gives each row of another source several times in a row: next moves the inner cursor only after
 * the current row was given m_times times, while values and eof come straight from the inner
 * source.
 */
#include "headless/labels/RepeatedRows.h"

#include <algorithm>
#include <limits>

namespace lorvan::app {

RepeatedRows::RepeatedRows(report::DataSource *cards, int times) : m_cards(cards), m_times(std::max(1, times)) { }

int RepeatedRows::rowCount() const
{
    const int cards = m_cards->rowCount();
    if (cards < 0)
        return -1;
    return int(std::min<qint64>(std::numeric_limits<int>::max(), qint64(cards) * m_times));
}

void RepeatedRows::first()
{
    m_given = 0;
    m_cards->first();
}

void RepeatedRows::next()
{
    if (++m_given < m_times)
        return;
    m_given = 0;
    m_cards->next();
}

} // namespace lorvan::app
