#pragma once

#include <QHash>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>

#include "core/text/ColumnFilter.h"

#include <vector>

namespace lorvan::ui {

// The model side of a read-only grid: sorts texts in Turkish alphabetical order (Ç after C, İ after I,
// Ş after S …), dates and numbers by value, empty cells first; centres the header captions; shows
// dates without a midnight time; can show an icon instead of a column's letter code; marks the
// current row in the vertical header; yes/no values read "Doğru"/"Yanlış" and picture and memo
// columns a placeholder. Each column can carry a filter (the grid's filter drop-downs); a row is
// shown when every column's filter accepts the cell's shown text.
//
// Sorting reads each value of the sort column once into a cache, so sorting 100,000 rows costs
// the comparisons and not 100,000 × log n decodings.
class GridSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridSortProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;

    // Names returned for Qt::UserRole in the horizontal header (what layouts find columns by).
    void setColumnNames(const QStringList &names);
    // Source column whose values are shown as these icons (the value's text is the key); a value
    // without an icon shows nothing.
    void setValueIcons(int sourceColumn, const QHash<QString, QIcon> &icons);
    // The row the vertical header marks.
    void setMarkedRow(int proxyRow);
    int markedRow() const { return m_markedRow; }

    // A column whose non-empty values show only this text ("(RESİM)", "(MEMO)").
    void setPlaceholder(int sourceColumn, const QString &text);

    // Filters by source column; an "all rows" filter removes the column's filter.
    void setColumnFilter(int sourceColumn, const text::ColumnFilter &filter);
    text::ColumnFilter columnFilter(int sourceColumn) const { return m_filters.value(sourceColumn); }
    QHash<int, text::ColumnFilter> columnFilters() const { return m_filters; }
    void clearColumnFilters();
    // The shown texts of a column over the rows that the other columns' filters let through,
    // without blanks, each once, in Turkish order: the choices of the column's filter drop-down.
    QStringList distinctValues(int sourceColumn) const;
    // The first `limit` of them in Turkish order, without sorting the rest; *more says whether
    // there are others.
    QStringList firstDistinctValues(int sourceColumn, int limit, bool *more) const;
    // The text a source cell shows (and is filtered by).
    QString shownText(int sourceRow, int sourceColumn) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Negative, zero or positive: empty before anything, texts in Turkish order, others by value.
    static int compareValues(const QVariant &a, const QVariant &b);

signals:
    void columnFiltersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // A value read once for sorting: dates and numbers as plain numbers (a local date-time compares
    // slowly, through the time zone), texts as they are.
    struct SortKey {
        enum class Kind : quint8 { Empty, Number, Text, Other };
        Kind kind = Kind::Empty;
        double number = 0;
        QString text;
        QVariant value;
    };
    static SortKey keyFor(const QVariant &value);
    static int compareKeys(const SortKey &a, const SortKey &b);

    void dropCache();
    void fillCache(int column) const;

    QList<QMetaObject::Connection> m_sourceConnections;
    QStringList m_names;
    int m_iconColumn = -1;
    QHash<QString, QIcon> m_icons;
    QHash<int, QString> m_placeholders;
    QHash<int, text::ColumnFilter> m_filters;
    int m_markedRow = -1;
    mutable int m_cacheColumn = -1;
    mutable std::vector<SortKey> m_cache;
};

} // namespace lorvan::ui
