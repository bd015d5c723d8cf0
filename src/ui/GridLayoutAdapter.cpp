/*
 * Converts between the horizontal header state of a QTableView and a settings GridLayout, matching
 * columns by columnName. capture walks the logical sections and records each named one. apply
 * pairs stored columns with the view's sections, moves them into stored order, then sets widths,
 * visibility and at most one sort column. save and restore only wrap capture and apply around
 * GridLayoutStore.
 */
#include "ui/GridLayoutAdapter.h"

#include "core/settings/GridLayoutStore.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace lorvan::ui {

using settings::GridColumnLayout;
using settings::GridLayout;

namespace {
constexpr int kMaxWidth = 10000; // beyond any screen: a broken file, not a wish
}

QString GridLayoutAdapter::columnName(const QTableView *view, int logicalIndex)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    // A non-empty UserRole name wins; otherwise the caption is used, which is empty when the model
    // gives neither.
    const QVariant name = model->headerData(logicalIndex, Qt::Horizontal, Qt::UserRole);
    if (name.isValid() && !name.toString().isEmpty())
        return name.toString();
    return model->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
}

GridLayout GridLayoutAdapter::capture(const QTableView *view)
{
    GridLayout layout;
    const QHeaderView *header = view->horizontalHeader();
    if (!view->model())
        return layout;
    // The sort is recorded only when the view shows or uses one; otherwise the indicator section
    // is ignored.
    const bool sorted = header->isSortIndicatorShown() || view->isSortingEnabled();
    for (int logical = 0; logical < header->count(); ++logical) {
        GridColumnLayout c;
        c.name = columnName(view, logical);
        if (c.name.isEmpty())
            continue; // nothing to find it by next time
        c.position = header->visualIndex(logical);
        c.visible = !header->isSectionHidden(logical);
        c.width = c.visible ? header->sectionSize(logical) : -1; // a hidden section reports no width
        if (sorted && header->sortIndicatorSection() == logical) {
            c.sort = header->sortIndicatorOrder() == Qt::AscendingOrder ? GridColumnLayout::Sort::Ascending
                                                                        : GridColumnLayout::Sort::Descending;
            // At most one column gets a sort here, so its priority is always 0.
            c.sortPriority = 0;
        }
        layout.columns.append(c);
    }
    return layout;
}

bool GridLayoutAdapter::apply(QTableView *view, const GridLayout &layout)
{
    QHeaderView *header = view->horizontalHeader();
    // Returns false without a model, without sections or with an empty layout, and the view is
    // left untouched.
    if (!view->model() || header->count() == 0 || layout.isEmpty())
        return false;

    struct Match {
        int logical;
        const GridColumnLayout *column;
    };
    QList<Match> matches;
    for (int logical = 0; logical < header->count(); ++logical)
        if (const GridColumnLayout *c = layout.column(columnName(view, logical)))
            matches.append({logical, c});
    if (matches.isEmpty())
        return false;

    // Order: place the known columns by their stored position, leftmost first; with the same
    // columns as when saved this gives back exactly the saved order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match &a, const Match &b) { return a.column->position < b.column->position; });
    for (const Match &m : std::as_const(matches)) {
        // Stored positions are clamped into the current section range, so a layout saved with more
        // columns moves its far columns to the last slot. Example: stored positions A=2, B=0, C=1
        // sort to B, C, A, which are moved to visual slots 0, 1 and 2 in that order.
        const int to = std::clamp(m.column->position, 0, header->count() - 1);
        const int from = header->visualIndex(m.logical);
        if (from != to)
            header->moveSection(from, to);
    }

    const Match *sortBy = nullptr;
    for (const Match &m : std::as_const(matches)) {
        // Only positive widths are applied, so a column saved hidden (width -1) keeps its current
        // width.
        if (m.column->width > 0)
            header->resizeSection(m.logical, std::min(m.column->width, kMaxWidth));
        header->setSectionHidden(m.logical, !m.column->visible);
        // Among the columns with a sort, the lowest sortPriority wins.
        if (m.column->sort != GridColumnLayout::Sort::None
            && (!sortBy || m.column->sortPriority < sortBy->column->sortPriority))
            sortBy = &m;
    }
    if (sortBy) {
        const Qt::SortOrder order =
            sortBy->column->sort == GridColumnLayout::Sort::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        // Without sorting enabled only the indicator is set, and the rows keep their order.
        if (view->isSortingEnabled())
            view->sortByColumn(sortBy->logical, order);
        else
            header->setSortIndicator(sortBy->logical, order);
    }
    return true;
}

Result<void> GridLayoutAdapter::save(const QTableView *view, const QString &path)
{
    return settings::GridLayoutStore::save(path, capture(view));
}

bool GridLayoutAdapter::restore(QTableView *view, const QString &path)
{
    const auto layout = settings::GridLayoutStore::load(path);
    // Returns false when the file cannot be loaded or apply finds nothing to apply.
    return layout && apply(view, *layout);
}

} // namespace lorvan::ui
