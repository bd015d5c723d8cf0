/*
 * Lets the report engine read an open dataset through a row cursor of its own. The cursor (first,
 * next, eof) lives in this class, and each value is read by row and field, so the dataset's own
 * current row never moves. The dataset's open state is not checked here.
 */
#include "headless/labels/DatasetCardSource.h"

#include "db/Dataset.h"

namespace lorvan::app {

DatasetCardSource::DatasetCardSource(const db::Dataset *dataset) : m_dataset(dataset) { }

QStringList DatasetCardSource::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        names << m_dataset->fieldName(i);
    return names;
}

int DatasetCardSource::rowCount() const { return m_dataset->rowCount(); }

QVariant DatasetCardSource::value(int field) const
{
    // A row past the end (after eof) or a negative field gives an invalid QVariant. The upper
    // bound of the field is left to the dataset.
    if (field < 0 || m_row < 0 || m_row >= rowCount())
        return {};
    return m_dataset->value(m_row, field);
}

int DatasetCardSource::fieldIndex(const QString &name) const { return m_dataset->fieldIndex(name); }

} // namespace lorvan::app
