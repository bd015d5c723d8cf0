/*
 * Adds name lookup to the index-based interface. fieldIndex scans fieldNames for the first
 * case-insensitive match, and value(name) gives an invalid QVariant for an unknown name.
 */
#include "core/report/DataSource.h"

namespace lorvan::report {

int DataSource::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant DataSource::value(const QString &name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? QVariant() : value(index);
}

} // namespace lorvan::report
