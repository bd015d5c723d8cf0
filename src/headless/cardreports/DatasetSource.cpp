/*
 * Adapts a db::Dataset to the report engine's DataSource by passing every read and cursor move to
 * the dataset itself. Each method first checks whether the dataset is open. A closed dataset, such
 * as one left closed by a failed re-open, reads as a source with no fields, no rows, eof true,
 * invalid values and field index -1.
 */
#include "headless/cardreports/DatasetSource.h"

#include "db/Dataset.h"

namespace lorvan::app {

QStringList DatasetSource::fieldNames() const
{
    QStringList names;
    if (!m_dataset->isOpen())
        return names;
    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        names << m_dataset->fieldName(i);
    return names;
}

int DatasetSource::rowCount() const { return m_dataset->isOpen() ? m_dataset->rowCount() : 0; }

void DatasetSource::first()
{
    if (m_dataset->isOpen())
        m_dataset->first();
}

void DatasetSource::next()
{
    if (m_dataset->isOpen())
        m_dataset->next();
}

// An open but empty dataset also counts as at its end, so a data band prints no rows.
bool DatasetSource::eof() const { return !m_dataset->isOpen() || m_dataset->isEmpty() || m_dataset->eof(); }

QVariant DatasetSource::value(int field) const
{
    // The field index is range-checked here, so a bad index gives an invalid QVariant.
    if (!m_dataset->isOpen() || m_dataset->isEmpty() || field < 0 || field >= m_dataset->fieldCount())
        return {};
    return m_dataset->field(field);
}

int DatasetSource::fieldIndex(const QString &name) const
{
    return m_dataset->isOpen() ? m_dataset->fieldIndex(name) : -1;
}

} // namespace lorvan::app
