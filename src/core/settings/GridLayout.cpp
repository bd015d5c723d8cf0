/*
 * Finds a column's layout by exact name with a linear scan, or returns null.
 */
#include "core/settings/GridLayout.h"

namespace lorvan::settings {

const GridColumnLayout *GridLayout::column(const QString &name) const
{
    for (const GridColumnLayout &c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace lorvan::settings
