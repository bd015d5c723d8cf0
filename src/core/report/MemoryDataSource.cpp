/*
 * Keeps rows in a list and walks them with a row cursor. Field lookups go through an index keyed
 * by upper-cased names, so they ignore case.
 */
#include "core/report/MemoryDataSource.h"

namespace lorvan::report {

MemoryDataSource::MemoryDataSource(const QStringList &fields, const QList<QVariantList> &rows) : m_rows(rows)
{
    setFields(fields);
}

// Rebuilds the index from scratch. If two fields share a name, the later column wins, because
// insert overwrites the earlier entry.
void MemoryDataSource::setFields(const QStringList &fields)
{
    m_fields = fields;
    m_index.clear();
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields.at(i).toUpper(), i);
}

void MemoryDataSource::appendRow(const QVariantList &row) { m_rows.append(row); }

// Stops at rowCount, the end position where eof() reports true.
void MemoryDataSource::next()
{
    if (m_row < m_rows.size())
        ++m_row;
}

// Returns an invalid QVariant when the cursor is off the rows or the field is beyond this row, so
// a short row reads as empty in its missing columns.
QVariant MemoryDataSource::value(int field) const
{
    if (m_row < 0 || m_row >= m_rows.size())
        return {};
    const QVariantList &row = m_rows.at(m_row);
    return field >= 0 && field < row.size() ? row.at(field) : QVariant();
}

int MemoryDataSource::fieldIndex(const QString &name) const { return m_index.value(name.toUpper(), -1); }

} // namespace lorvan::report
