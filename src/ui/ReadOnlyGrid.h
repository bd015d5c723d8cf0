#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "core/text/ColumnFilter.h"

class QAbstractItemModel;
class QLabel;
class QMenu;
class QTableView;
class QToolButton;

namespace lorvan::ui {

class GridFilterPopup;
class GridHeaderView;
class GridSortProxy;
class GridTableView;

// A read-only data grid: whole rows are chosen, nothing is edited; headers sort on click (texts in
// Turkish order); a button in the header's corner (and the header's context menu) lists the columns
// with a check box each (the field chooser); a footer can count the rows under one column; an empty
// grid says so. The header's context menu sorts, removes a column, opens the field chooser and fits
// a column to its contents; each header has a filter drop-down whose choice filters the rows, and
// the filter bar under the grid names the filter in force ("<Süzme Yok>" when there is none).
// Rows and columns in the API are those of the source model.
class ReadOnlyGrid : public QWidget {
    Q_OBJECT
public:
    explicit ReadOnlyGrid(QWidget *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    QTableView *view() const;
    GridSortProxy *proxy() const { return m_proxy; }

    void setEmptyText(const QString &text);
    bool showsEmptyText() const;

    // Columns the user may not hide.
    void setFixedColumns(const QSet<int> &columns) { m_fixed = columns; }
    bool isColumnHideable(int column) const { return !m_fixed.contains(column); }
    // Shows or hides a column; a fixed column stays shown.
    void setColumnShown(int column, bool shown);
    bool isColumnShown(int column) const;
    // Shows the fixed columns again (after a restored layout that had them hidden).
    void showFixedColumns();
    // The column chooser as it is now (one checkable action per column, named "Kolon_<name>").
    QMenu *columnMenu();
    QToolButton *columnButton() const { return m_columnButton; }

    // The footer under a column: prefix and the row count with Turkish thousands separators.
    void setFooter(int column, const QString &prefix);
    // A note after the count (e.g. that the rows are not current); empty for none.
    void setFooterNote(const QString &note);
    QString footerText() const;
    QLabel *footerLabel() const { return m_footerLabel; }

    void sortBy(int column, Qt::SortOrder order);

    // The header's context menu for a column: "Artan Sıralama", "Azalan Sıralama", "Bu sütunu
    // kaldır", "Alan Seçicisi", "En Uygun".
    QMenu *headerMenu(int column);
    // Fits a column's width to its caption and the texts it shows.
    void bestFit(int column);

    // The column filters (by source column). Setting one filters the rows at once.
    void setColumnFilter(int column, const text::ColumnFilter &filter);
    text::ColumnFilter columnFilter(int column) const;
    void clearColumnFilters();
    // The filter bar's text: the filters in force joined by "ve", or "<Süzme Yok>".
    QString filterText() const;
    // The filter bar shows even without a filter (else only while one is in force).
    void setFilterBarAlwaysShown(bool shown);
    QWidget *filterBar() const { return m_filterBar; }
    // Opens a column's filter drop-down under its header (what the header's filter button does).
    GridFilterPopup *openFilterPopup(int column);
    GridHeaderView *header() const { return m_header; }

    // Current row as a source row (-1 when there is none); setting it scrolls it into view.
    int currentSourceRow() const;
    void setCurrentSourceRow(int sourceRow);
    // Every source row in the order the grid shows them.
    QList<int> sourceRowsInOrder() const;
    // The shown columns, left to right as the user sees them.
    QList<int> shownColumnsInOrder() const;

signals:
    void currentSourceRowChanged(int sourceRow);
    void rowDoubleClicked(int sourceRow);

private:
    void afterRowsChanged();
    void updateFooterText();
    void placeFooter();
    void placeColumnButton();
    void filterChosen(int column, int choice, const QString &value);
    void afterFiltersChanged();

    GridTableView *m_view;
    GridHeaderView *m_header;
    GridSortProxy *m_proxy;
    QToolButton *m_columnButton;
    QMenu *m_columnMenu;
    QWidget *m_footer;
    QLabel *m_footerLabel;
    QMenu *m_headerMenu = nullptr;
    QWidget *m_filterBar;
    QLabel *m_filterLabel;
    QToolButton *m_filterClear;
    bool m_filterBarAlwaysShown = false;
    QSet<int> m_fixed;
    int m_footerColumn = -1;
    QString m_footerPrefix;
    QString m_footerNote;
};

} // namespace lorvan::ui
