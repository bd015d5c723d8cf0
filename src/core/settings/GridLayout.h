#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lorvan::settings {

// How the user arranged a grid: per column (found by its stable name, never by its index) and for
// the grid as a whole. Filters and footer sums are deliberately not kept.
struct GridColumnLayout {
    enum class Sort { None, Ascending, Descending };
    enum class Alignment { Default, Left, Center, Right };

    QString name;
    int position = 0; // visual position, 0 = leftmost
    bool visible = true;
    int width = -1; // pixels; -1 = not known (e.g. a hidden column in a view that forgets it)
    Alignment alignment = Alignment::Default;
    Sort sort = Sort::None;
    int sortPriority = -1; // 0 = sorted first; -1 = not sorted
    int groupIndex = -1; // 0 = outermost grouping; -1 = not grouped

    bool operator==(const GridColumnLayout &) const = default;
};

struct GridLayout {
    QList<GridColumnLayout> columns;
    bool showFooter = false;
    bool showGroupBox = false;
    bool showGroupFooters = false;
    bool showNewRow = false;

    bool isEmpty() const { return columns.isEmpty(); }
    const GridColumnLayout *column(const QString &name) const;

    bool operator==(const GridLayout &) const = default;
};

} // namespace lorvan::settings
