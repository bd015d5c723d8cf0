#include "ui/GridSortProxy.h"

#include "core/text/Turkish.h"

#include <QDateTime>

namespace lorvan::ui {

GridSortProxy::GridSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);
}

void GridSortProxy::setSourceModel(QAbstractItemModel *model)
{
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
    if (proxyRow == m_markedRow)
        return;
    const int old = m_markedRow;
    m_markedRow = proxyRow;
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (proxyRow >= 0 && proxyRow < rowCount())
        emit headerDataChanged(Qt::Vertical, proxyRow, proxyRow);
}

void GridSortProxy::dropCache()
{
    m_cacheColumn = -1;
    m_cache.clear();
    m_cache.shrink_to_fit();
}

void GridSortProxy::fillCache(int column) const
{
    const QAbstractItemModel *model = sourceModel();
    const int rows = model ? model->rowCount() : 0;
    m_cache.assign(size_t(rows), QVariant());
    for (int r = 0; r < rows; ++r)
        m_cache[size_t(r)] = model->data(model->index(r, column), sortRole());
    m_cacheColumn = column;
}

int GridSortProxy::compareValues(const QVariant &a, const QVariant &b)
{
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? -1 : 1);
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
    if (left.column() != m_cacheColumn || m_cache.size() != size_t(sourceModel()->rowCount()))
        fillCache(left.column());
    return compareValues(m_cache[size_t(left.row())], m_cache[size_t(right.row())]) < 0;
}

QVariant GridSortProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QModelIndex source = mapToSource(index);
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
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                             : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return v;
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant GridSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == m_markedRow ? QVariant(QStringLiteral("▸")) : QVariant(QString());
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::UserRole && section >= 0 && section < m_names.size())
        return m_names.at(section);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridSortProxy::flags(const QModelIndex &index) const
{
    // Read-only: rows can be chosen, cells not edited.
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    return f & ~Qt::ItemIsEditable;
}

} // namespace lorvan::ui
