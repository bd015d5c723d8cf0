/*
 * Wraps a source model for a read-only grid, changing what cells display, how rows sort and which
 * rows pass per-column filters. Display goes through shownText and displayOf, which turn dates,
 * booleans and placeholder columns into text; that same text feeds the filters and the drop-down
 * value lists. Sorting goes through lessThan, which caches a SortKey per row of the sort column
 * and compares keys with compareKeys. Resets, row insertions and removals, and data and layout
 * changes of the source all drop that cache.
 */
#include "ui/GridSortProxy.h"

#include "core/text/Turkish.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <limits>

namespace lorvan::ui {

// Sorting reads EditRole, so raw values rather than display text decide the order.
GridSortProxy::GridSortProxy(QObject *parent) : QSortFilterProxyModel(parent) { setSortRole(Qt::EditRole); }

void GridSortProxy::setSourceModel(QAbstractItemModel *model)
{
    // The old source connections are cut first, so a previous model no longer clears this proxy's
    // cache.
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    dropCache();
    // Connected before the base class connects its own handlers, so that a re-sort after a change
    // never reads a stale cache.
    if (model) {
        m_sourceConnections = {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &GridSortProxy::dropCache),
            connect(model, &QAbstractItemModel::modelReset, this, &GridSortProxy::dropCache),
            connect(model, &QAbstractItemModel::rowsInserted, this, &GridSortProxy::dropCache),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &GridSortProxy::dropCache),
            connect(model, &QAbstractItemModel::dataChanged, this, &GridSortProxy::dropCache),
            connect(model, &QAbstractItemModel::layoutChanged, this, &GridSortProxy::dropCache),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void GridSortProxy::setColumnNames(const QStringList &names) { m_names = names; }

void GridSortProxy::setValueIcons(int sourceColumn, const QHash<QString, QIcon> &icons)
{
    m_iconColumn = sourceColumn;
    m_icons = icons;
}

void GridSortProxy::setMarkedRow(int proxyRow)
{
    // Setting the same row does nothing; otherwise the header cells of the old and the new row are
    // refreshed, each only when it lies inside the current row count.
    if (proxyRow == m_markedRow)
        return;
    const int old = m_markedRow;
    m_markedRow = proxyRow;
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (proxyRow >= 0 && proxyRow < rowCount())
        emit headerDataChanged(Qt::Vertical, proxyRow, proxyRow);
}

void GridSortProxy::setPlaceholder(int sourceColumn, const QString &text) { m_placeholders.insert(sourceColumn, text); }

void GridSortProxy::setColumnFilter(int sourceColumn, const text::ColumnFilter &filter)
{
    // A filter equal to the stored one, or to the default value when none is stored, changes
    // nothing and emits nothing.
    if (filter == m_filters.value(sourceColumn))
        return;
    // Inactive filters are not stored, so m_filters holds only columns that restrict rows.
    if (filter.isActive())
        m_filters.insert(sourceColumn, filter);
    else
        m_filters.remove(sourceColumn);
    invalidateRowsFilter();
    emit columnFiltersChanged();
}

void GridSortProxy::clearColumnFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateRowsFilter();
    emit columnFiltersChanged();
}

namespace {
QString displayOf(const QVariant &v)
{
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A value exactly at midnight is shown as a plain date without its time.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Doğru") : QStringLiteral("Yanlış");
    default:
        return v.toString();
    }
}

// True when a cell has content, judging byte arrays by their size and everything else by its text,
// so a placeholder appears only on non-empty cells.
bool holdsSomething(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QByteArray)
        return !v.toByteArray().isEmpty();
    return !v.toString().isEmpty();
}
} // namespace

QString GridSortProxy::shownText(int sourceRow, int sourceColumn) const
{
    const QAbstractItemModel *model = sourceModel();
    if (!model)
        return {};
    const QVariant v = model->data(model->index(sourceRow, sourceColumn), Qt::DisplayRole);
    // Placeholder columns show the fixed text for any content and nothing for empty cells; the
    // real value is never shown.
    const auto placeholder = m_placeholders.constFind(sourceColumn);
    if (placeholder != m_placeholders.cend())
        return holdsSomething(v) ? *placeholder : QString();
    return displayOf(v);
}

bool GridSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    Q_UNUSED(sourceParent);
    // Every filtered column must accept the row's shown text; with no filters every row passes.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (!it.value().accepts(shownText(sourceRow, it.key())))
            return false;
    return true;
}

QStringList GridSortProxy::distinctValues(int sourceColumn) const
{
    bool more = false;
    // A limit of the maximum int never truncates, so `more` stays false and is discarded.
    return firstDistinctValues(sourceColumn, std::numeric_limits<int>::max(), &more);
}

QStringList GridSortProxy::firstDistinctValues(int sourceColumn, int limit, bool *more) const
{
    *more = false;
    const QAbstractItemModel *model = sourceModel();
    if (!model)
        return {};
    QSet<QString> seen;
    QStringList values;
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r) {
        bool shown = true;
        // The filters of every other column apply, but the column's own filter is skipped, so its
        // drop-down still offers values that this filter currently hides.
        for (auto it = m_filters.cbegin(); it != m_filters.cend() && shown; ++it)
            if (it.key() != sourceColumn && !it.value().accepts(shownText(r, it.key())))
                shown = false;
        if (!shown)
            continue;
        const QString text = shownText(r, sourceColumn);
        // Blank texts are left out, and each text is kept once.
        if (text::ColumnFilter::isBlank(text) || seen.contains(text))
            continue;
        seen.insert(text);
        values.append(text);
    }
    // Over the limit, only the first `limit` values are sorted into place and the rest dropped;
    // 1500 values with limit 1000 return the 1000 lowest in Turkish order and set *more.
    if (values.size() > limit) {
        std::partial_sort(values.begin(), values.begin() + limit, values.end(), text::Turkish::lessThan);
        values.resize(limit);
        *more = true;
        return values;
    }
    std::sort(values.begin(), values.end(), text::Turkish::lessThan);
    return values;
}

void GridSortProxy::dropCache()
{
    // A cache column of -1 makes the next lessThan refill the cache; shrink_to_fit also frees its
    // memory.
    m_cacheColumn = -1;
    m_cache.clear();
    m_cache.shrink_to_fit();
}

void GridSortProxy::fillCache(int column) const
{
    const QAbstractItemModel *model = sourceModel();
    const int rows = model ? model->rowCount() : 0;
    // One key per source row, indexed by source row and read with sortRole.
    m_cache.assign(size_t(rows), SortKey());
    for (int r = 0; r < rows; ++r)
        m_cache[size_t(r)] = keyFor(model->data(model->index(r, column), sortRole()));
    m_cacheColumn = column;
}

GridSortProxy::SortKey GridSortProxy::keyFor(const QVariant &value)
{
    SortKey key;
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::QString:
        key.text = value.toString();
        // An empty string stays Kind::Empty, so it sorts with null values.
        if (!key.text.isEmpty())
            key.kind = SortKey::Kind::Text;
        break;
    case QMetaType::QDateTime: {
        // Calendar day and time of day: no time-zone arithmetic for every row.
        const QDateTime dt = value.toDateTime();
        key.kind = SortKey::Kind::Number;
        // Milliseconds counted from Julian day zero, using only the date and the wall-clock time;
        // 08:00 and 09:00 on the same day differ by 3,600,000.
        key.number = double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay();
        break;
    }
    case QMetaType::QDate:
        key.kind = SortKey::Kind::Number;
        // Plain dates become day numbers, on a different scale from date-times.
        key.number = double(value.toDate().toJulianDay());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        // All the listed integer and floating types become doubles and compare with one another by
        // value.
        key.kind = SortKey::Kind::Number;
        key.number = value.toDouble();
        break;
    default:
        key.kind = SortKey::Kind::Other;
        key.value = value;
        break;
    }
    return key;
}

int GridSortProxy::compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.kind == SortKey::Kind::Number && b.kind == SortKey::Kind::Number)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    if (a.kind == SortKey::Kind::Text && b.kind == SortKey::Kind::Text)
        return text::Turkish::compare(QStringView(a.text), QStringView(b.text));
    // Empty keys sort before every other kind and are equal to each other.
    if (a.kind == SortKey::Kind::Empty || b.kind == SortKey::Kind::Empty)
        return a.kind == b.kind ? 0 : (a.kind == SortKey::Kind::Empty ? -1 : 1);
    // Mixed kinds in one column: the general rule.
    auto back = [](const SortKey &k) {
        // Numbers and texts turn back into QVariants. compareValues then compares a text against
        // any other value as text, so the number 5 against the text "abc" compares "5" with "abc"
        // in Turkish order.
        return k.kind == SortKey::Kind::Number ? QVariant(k.number)
               : k.kind == SortKey::Kind::Text ? QVariant(k.text)
                                               : k.value;
    };
    const QVariant av = back(a);
    const QVariant bv = back(b);
    return compareValues(av, bv);
}

int GridSortProxy::compareValues(const QVariant &a, const QVariant &b)
{
    // Null values and empty strings count as empty and sort first.
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? -1 : 1);
    // If either side is a string, both sides are compared as strings.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return text::Turkish::compare(a.toString(), b.toString());
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

bool GridSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The indexes here are source indexes. The cache is rebuilt when the sort column changes or
    // the source row count no longer matches, which also covers the first sort after dropCache.
    if (left.column() != m_cacheColumn || m_cache.size() != size_t(sourceModel()->rowCount()))
        fillCache(left.column());
    return compareKeys(m_cache[size_t(left.row())], m_cache[size_t(right.row())]) < 0;
}

QVariant GridSortProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QModelIndex source = mapToSource(index);
    // In the icon column the icon is looked up by the cell's EditRole text, the display text is
    // suppressed and the cell is centred; other roles fall through.
    if (source.column() == m_iconColumn && m_iconColumn >= 0) {
        if (role == Qt::DecorationRole)
            return m_icons.value(sourceModel()->data(source, Qt::EditRole).toString());
        if (role == Qt::DisplayRole)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    if (role == Qt::DisplayRole) {
        const QVariant v = sourceModel()->data(source, Qt::DisplayRole);
        if (m_placeholders.contains(source.column()))
            return shownText(source.row(), source.column());
        // Only dates, date-times and booleans are reformatted; other values pass through so the
        // view formats them itself.
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::Bool:
            return displayOf(v);
        default:
            return v;
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant GridSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The vertical section is a proxy row: only the marked one shows a marker, the others show
        // empty text, and every other vertical role is null.
        if (role == Qt::DisplayRole)
            return section == m_markedRow ? QVariant(QStringLiteral("▸")) : QVariant(QString());
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // Column names are given by section, and sections beyond the list fall through to the base
    // class.
    if (role == Qt::UserRole && section >= 0 && section < m_names.size())
        return m_names.at(section);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridSortProxy::flags(const QModelIndex &index) const
{
    // Read-only: rows can be chosen, cells not edited.
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    // Only ItemIsEditable is cleared, so every other flag the source gives is kept.
    return f & ~Qt::ItemIsEditable;
}

} // namespace lorvan::ui
