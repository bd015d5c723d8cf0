/*
 * Sorts a DataGrid's rows case-sensitively by the system locale and re-sorts as the data changes.
 * The dataset's row being inserted always stays at the top.
 */
#include "ui/DataGridSortModel.h"

namespace lorvan::ui {

DataGridSortModel::DataGridSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortLocaleAware(true);
    setSortCaseSensitivity(Qt::CaseSensitive);
    setDynamicSortFilter(true);
}

bool DataGridSortModel::isPending(int sourceRow) const
{
    return m_dataset && m_dataset->state() == db::Dataset::State::Insert && m_dataset->currentRow() == sourceRow;
}

bool DataGridSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool l = isPending(left.row());
    const bool r = isPending(right.row());
    // With ascending order the pending row is less than any other; with descending order the view
    // reverses, so returning r keeps it first.
    if (l != r) // first whichever way the grid is sorted
        return sortOrder() == Qt::AscendingOrder ? l : r;
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const int c = a.toString().localeAwareCompare(b.toString());
        // Equal strings fall back to source row order, so ties keep the dataset's order.
        return c != 0 ? c < 0 : left.row() < right.row();
    }
    // When neither side is a string, the base comparison decides.
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace lorvan::ui
