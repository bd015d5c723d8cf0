/*
 * Gives each field's own name as its value on every row before eof.
 */
#include "headless/reportdoc/SampleDataSource.h"

namespace lorvan::report {

QVariant SampleDataSource::value(int field) const
{
    if (field < 0 || field >= m_fields.size() || eof())
        return {};
    return m_fields.at(field);
}

int SampleDataSource::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // An unknown name is appended, so every lookup finds an index.
    m_fields.append(name);
    return int(m_fields.size()) - 1;
}

} // namespace lorvan::report
