/*
 * Wraps a GridTableView over a GridSortProxy and adds a column chooser in the header corner, a
 * header context menu, per-column filter popups, a filter bar and a row-count footer aligned under
 * one column. The view works in proxy rows, while the public row API speaks source rows, so each
 * crossing goes through mapToSource or mapFromSource. Proxy resets, layout changes and row inserts
 * or removals funnel into afterRowsChanged; filter changes funnel into afterFiltersChanged, which
 * ends there too. The corner button and footer label are placed by hand after view geometry
 * updates, section resizes or moves and horizontal scrolling.
 */
#include "ui/ReadOnlyGrid.h"

#include "ui/CustomFilterDialog.h"
#include "ui/GridFilterPopup.h"
#include "ui/GridHeaderView.h"
#include "ui/GridSortProxy.h"
#include "ui/GridTableView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lorvan::ui {

// The column button is a child of the view, not of this widget, so its geometry is in the view's
// coordinates and can cover the corner above the row indicators.
ReadOnlyGrid::ReadOnlyGrid(QWidget *parent)
    : QWidget(parent),
      m_view(new GridTableView(this)),
      m_header(new GridHeaderView(m_view)),
      m_proxy(new GridSortProxy(this)),
      m_columnButton(new QToolButton(m_view)),
      m_columnMenu(new QMenu(this)),
      m_footer(new QWidget(this)),
      m_footerLabel(new QLabel(m_footer)),
      m_filterBar(new QWidget(this)),
      m_filterLabel(new QLabel(m_filterBar)),
      m_filterClear(new QToolButton(m_filterBar))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBar);

    m_view->setObjectName(QStringLiteral("GridView"));
    m_view->setModel(m_proxy);
    m_view->setHorizontalHeader(m_header);
    m_header->setSectionsClickable(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    // Header clicks sort through the proxy; the same path serves sortBy.
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setMinimumSectionSize(16); // an icon column is narrower than the style's minimum
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Needed for customContextMenuRequested, which opens the header menu connected below.
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The narrow indicator column: fixed row heights keep 100,000 rows cheap to lay out.
    QHeaderView *rows = m_view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font: a 16-pixel font gives 22-pixel rows.
    rows->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    rows->setFixedWidth(16);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setHighlightSections(false);

    m_columnButton->setObjectName(QStringLiteral("KolonSecBtn"));
    m_columnButton->setText(QStringLiteral("☰"));
    m_columnButton->setToolTip(QStringLiteral("Alan Seçicisi"));
    m_columnButton->setAutoRaise(true);
    m_columnButton->setPopupMode(QToolButton::InstantPopup);
    m_columnButton->setMenu(m_columnMenu);
    m_columnMenu->setObjectName(QStringLiteral("KolonMenu"));
    // The chooser is rebuilt just before each showing, so its check marks follow the columns
    // hidden since the last time.
    connect(m_columnMenu, &QMenu::aboutToShow, this, &ReadOnlyGrid::columnMenu);
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &pos) {
        // logicalIndexAt gives -1 past the last section; a right-click there opens the field
        // chooser instead of a column menu.
        const int column = m_header->logicalIndexAt(pos);
        QMenu *menu = column >= 0 ? headerMenu(column) : columnMenu();
        menu->popup(m_header->mapToGlobal(pos));
    });
    connect(m_header, &GridHeaderView::filterButtonClicked, this, &ReadOnlyGrid::openFilterPopup);

    m_filterBar->setObjectName(QStringLiteral("SuzmeCubugu"));
    auto *filterLayout = new QHBoxLayout(m_filterBar);
    filterLayout->setContentsMargins(2, 1, 2, 1);
    m_filterClear->setObjectName(QStringLiteral("SuzmeTemizle"));
    m_filterClear->setText(QStringLiteral("✗"));
    m_filterClear->setAutoRaise(true);
    m_filterLabel->setObjectName(QStringLiteral("SuzmeMetni"));
    filterLayout->addWidget(m_filterClear);
    filterLayout->addWidget(m_filterLabel, 1);
    connect(m_filterClear, &QToolButton::clicked, this, &ReadOnlyGrid::clearColumnFilters);
    connect(m_proxy, &GridSortProxy::columnFiltersChanged, this, &ReadOnlyGrid::afterFiltersChanged);
    // Run once here so the filter bar's text, clear button and visibility start in the no-filter
    // state.
    afterFiltersChanged();

    m_footer->setObjectName(QStringLiteral("GridFooter"));
    // Two pixels taller than a row, leaving one pixel above and below the label that placeFooter
    // sets.
    m_footer->setFixedHeight(m_view->fontMetrics().height() + 8);
    m_footerLabel->setObjectName(QStringLiteral("FooterLabel"));
    m_footerLabel->setAlignment(Qt::AlignCenter);
    m_footerLabel->setFrameShape(QFrame::Panel);
    m_footerLabel->setFrameShadow(QFrame::Sunken);
    // Stays hidden until setFooter names a column.
    m_footer->hide();

    // Fires after the view has laid out its headers, so the corner button can match the header's
    // current height.
    connect(m_view, &GridTableView::geometriesUpdated, this, [this] {
        placeColumnButton();
        placeFooter();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &ReadOnlyGrid::placeFooter);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this, &ReadOnlyGrid::placeFooter);
    // Scrolling shifts the footer column's viewport position, so the label is moved with it.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ReadOnlyGrid::placeFooter);

    // Any of these four can change the row count or order, so the footer count and current row are
    // refreshed.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &ReadOnlyGrid::afterRowsChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &ReadOnlyGrid::afterRowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &ReadOnlyGrid::afterRowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &ReadOnlyGrid::afterRowsChanged);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The proxy is told the proxy row, while listeners get the source row; both are -1
                // when there is no current index.
                m_proxy->setMarkedRow(current.isValid() ? current.row() : -1);
                emit currentSourceRowChanged(current.isValid() ? m_proxy->mapToSource(current).row() : -1);
            });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Invalid indexes, from a double-click outside the cells, emit nothing.
        if (index.isValid())
            emit rowDoubleClicked(m_proxy->mapToSource(index).row());
    });
}

QTableView *ReadOnlyGrid::view() const { return m_view; }

void ReadOnlyGrid::setSourceModel(QAbstractItemModel *model)
{
    m_proxy->setSourceModel(model);
    afterRowsChanged();
}

void ReadOnlyGrid::setEmptyText(const QString &text) { m_view->setEmptyText(text); }

bool ReadOnlyGrid::showsEmptyText() const { return m_view->showsEmptyText(); }

void ReadOnlyGrid::setColumnShown(int column, bool shown)
{
    // Hiding a fixed column is ignored; showing any column is always allowed.
    if (!shown && !isColumnHideable(column))
        return;
    m_view->horizontalHeader()->setSectionHidden(column, !shown);
    // Hiding or showing a section shifts those after it, so the footer label is moved.
    placeFooter();
}

void ReadOnlyGrid::showFixedColumns()
{
    for (int column : std::as_const(m_fixed))
        setColumnShown(column, true);
}

bool ReadOnlyGrid::isColumnShown(int column) const { return !m_view->horizontalHeader()->isSectionHidden(column); }

QMenu *ReadOnlyGrid::columnMenu()
{
    // clear deletes the actions the menu owns, and their connections with them, so no toggle from
    // an earlier build stays wired.
    m_columnMenu->clear();
    const QHeaderView *header = m_view->horizontalHeader();
    // Walks visual positions so the menu order matches the on-screen order after columns are
    // moved; hidden columns are listed too, unchecked.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const QString caption = m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString name = m_proxy->headerData(column, Qt::Horizontal, Qt::UserRole).toString();
        QAction *action = m_columnMenu->addAction(caption);
        // Named from the header's UserRole data, or from the caption when that is empty.
        action->setObjectName(QStringLiteral("Kolon_") + (name.isEmpty() ? caption : name));
        action->setCheckable(true);
        action->setChecked(isColumnShown(column));
        // Fixed columns appear checked but cannot be unticked.
        action->setEnabled(isColumnHideable(column));
        // Connected after setChecked, so setting the initial state does not call setColumnShown.
        connect(action, &QAction::toggled, this, [this, column](bool on) { setColumnShown(column, on); });
    }
    return m_columnMenu;
}

QMenu *ReadOnlyGrid::headerMenu(int column)
{
    // Created once on first use and reused; each call clears it and refills it for the given
    // column.
    if (!m_headerMenu) {
        m_headerMenu = new QMenu(this);
        m_headerMenu->setObjectName(QStringLiteral("BaslikMenu"));
    }
    m_headerMenu->clear();
    auto add = [this](const QString &text, const QString &name, auto handler) {
        QAction *action = m_headerMenu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(QStringLiteral("Artan Sıralama"), QStringLiteral("ArtanSiralama"),
        [this, column] { sortBy(column, Qt::AscendingOrder); });
    add(QStringLiteral("Azalan Sıralama"), QStringLiteral("AzalanSiralama"),
        [this, column] { sortBy(column, Qt::DescendingOrder); });
    m_headerMenu->addSeparator();
    add(QStringLiteral("Bu sütunu kaldır"), QStringLiteral("SutunuKaldir"), [this, column] {
        setColumnShown(column, false);
    })->setEnabled(isColumnHideable(column));
    add(QStringLiteral("Alan Seçicisi"), QStringLiteral("AlanSecicisi"),
        [this] { columnMenu()->popup(m_columnButton->mapToGlobal(QPoint(0, m_columnButton->height()))); });
    m_headerMenu->addSeparator();
    add(QStringLiteral("En Uygun"), QStringLiteral("EnUygun"), [this, column] { bestFit(column); });
    return m_headerMenu;
}

void ReadOnlyGrid::bestFit(int column)
{
    m_view->resizeColumnToContents(column);
    placeFooter();
}

void ReadOnlyGrid::setColumnFilter(int column, const text::ColumnFilter &filter)
{
    m_proxy->setColumnFilter(column, filter);
}

text::ColumnFilter ReadOnlyGrid::columnFilter(int column) const { return m_proxy->columnFilter(column); }

void ReadOnlyGrid::clearColumnFilters() { m_proxy->clearColumnFilters(); }

QString ReadOnlyGrid::filterText() const
{
    QStringList parts;
    // Left to right as the columns are shown, so that the text reads like the grid.
    const QHash<int, text::ColumnFilter> filters = m_proxy->columnFilters();
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        const auto it = filters.constFind(column);
        if (it == filters.cend())
            continue;
        const QString caption = m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        parts << it->describe(caption);
    }
    // Two filters read as "<first> ve <second>", in the order their columns appear on screen.
    return parts.isEmpty() ? QStringLiteral("<Süzme Yok>") : parts.join(QStringLiteral(" ve "));
}

void ReadOnlyGrid::setFilterBarAlwaysShown(bool shown)
{
    m_filterBarAlwaysShown = shown;
    // Re-runs the refresh so the bar's visibility takes the new setting at once.
    afterFiltersChanged();
}

void ReadOnlyGrid::afterFiltersChanged()
{
    const QHash<int, text::ColumnFilter> filters = m_proxy->columnFilters();
    QSet<int> filtered;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it)
        filtered.insert(it.key());
    m_header->setFilteredSections(filtered);
    m_filterLabel->setText(filterText());
    m_filterClear->setEnabled(!filtered.isEmpty());
    // Visible when forced by setFilterBarAlwaysShown or while any filter is in force.
    m_filterBar->setVisible(m_filterBarAlwaysShown || !filtered.isEmpty());
    // A filter change can change the row count, so the footer and current row are refreshed.
    afterRowsChanged();
}

GridFilterPopup *ReadOnlyGrid::openFilterPopup(int column)
{
    bool more = false;
    // At most MaxValues distinct values are fetched; more is set when the column holds further
    // values.
    const QStringList values = m_proxy->firstDistinctValues(column, GridFilterPopup::MaxValues, &more);
    auto *popup = new GridFilterPopup(values, more, this);
    connect(popup, &GridFilterPopup::chosen, this,
            [this, column](GridFilterPopup::Choice choice, const QString &value) {
                filterChosen(column, static_cast<int>(choice), value);
            });
    const QRect button = m_header->filterButtonRect(column);
    // With a filter button, the popup's left edge is 200 pixels left of the button's right edge
    // (button right at 450 gives 250); without one it starts at the section's left edge.
    const int x = button.isEmpty() ? m_header->sectionViewportPosition(column) : button.right() - 200;
    // Width is at least 200 and grows to the section's width for wider sections.
    popup->resize(std::max(200, m_header->sectionSize(column)), popup->sizeHint().height());
    // Clamped at 0 so the popup never starts left of the header.
    popup->move(m_header->mapToGlobal(QPoint(std::max(0, x), m_header->height())));
    popup->show();
    return popup;
}

void ReadOnlyGrid::filterChosen(int column, int choice, const QString &value)
{
    using Choice = GridFilterPopup::Choice;
    switch (static_cast<Choice>(choice)) {
    case Choice::All:
        setColumnFilter(column, text::ColumnFilter::all());
        break;
    case Choice::Blanks:
        setColumnFilter(column, text::ColumnFilter::blanks());
        break;
    case Choice::NonBlanks:
        setColumnFilter(column, text::ColumnFilter::nonBlanks());
        break;
    case Choice::Value:
        setColumnFilter(column, text::ColumnFilter::value(value));
        break;
    case Choice::Custom:
    // Both open the custom dialog seeded with the column's current filter; when ask returns false
    // the filter is left unchanged.
    case Choice::More: {
        CustomFilterDialog dialog(m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), this);
        dialog.setFilter(columnFilter(column));
        if (dialog.ask())
            setColumnFilter(column, dialog.filter());
        break;
    }
    }
}

void ReadOnlyGrid::setFooter(int column, const QString &prefix)
{
    m_footerColumn = column;
    m_footerPrefix = prefix;
    // A negative column hides the footer; updateFooterText and placeFooter then do nothing.
    m_footer->setVisible(column >= 0);
    afterRowsChanged();
}

void ReadOnlyGrid::setFooterNote(const QString &note)
{
    m_footerNote = note;
    updateFooterText();
    placeFooter();
}

void ReadOnlyGrid::updateFooterText()
{
    if (m_footerColumn < 0)
        return;
    // Counts proxy rows, so filtered-out rows are not included; Turkish grouping turns 12345 into
    // "12.345".
    const QString count = QLocale(QLocale::Turkish, QLocale::Turkey).toString(m_proxy->rowCount());
    m_footerLabel->setText(m_footerPrefix + count + m_footerNote);
}

QString ReadOnlyGrid::footerText() const { return m_footerLabel->text(); }

void ReadOnlyGrid::sortBy(int column, Qt::SortOrder order) { m_view->sortByColumn(column, order); }

int ReadOnlyGrid::currentSourceRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

void ReadOnlyGrid::setCurrentSourceRow(int sourceRow)
{
    const QAbstractItemModel *source = m_proxy->sourceModel();
    // No model, or a row out of range, is ignored, leaving the current row unchanged.
    if (!source || sourceRow < 0 || sourceRow >= source->rowCount())
        return;
    const QModelIndex index = m_proxy->mapFromSource(source->index(sourceRow, 0));
    // Invalid when the source row is filtered out of the proxy; nothing is selected then.
    if (!index.isValid())
        return;
    // Picks the leftmost column on screen; logicalIndex gives -1 with no columns, clamped to 0.
    const int column = std::max(0, m_view->horizontalHeader()->logicalIndex(0));
    m_view->setCurrentIndex(m_proxy->index(index.row(), column));
    m_view->scrollTo(m_view->currentIndex());
}

QList<int> ReadOnlyGrid::sourceRowsInOrder() const
{
    QList<int> rows;
    const int n = m_proxy->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows.append(m_proxy->mapToSource(m_proxy->index(r, 0)).row());
    return rows;
}

QList<int> ReadOnlyGrid::shownColumnsInOrder() const
{
    QList<int> columns;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

void ReadOnlyGrid::afterRowsChanged()
{
    const int rows = m_proxy->rowCount();
    updateFooterText();
    // A new list starts on its first row as the grid shows it.
    if (rows > 0 && !m_view->currentIndex().isValid()) {
        const int column = std::max(0, m_view->horizontalHeader()->logicalIndex(0));
        m_view->setCurrentIndex(m_proxy->index(0, column));
    } else if (rows == 0) {
        // With no rows, the mark is cleared and listeners are told there is no current row.
        m_proxy->setMarkedRow(-1);
        emit currentSourceRowChanged(-1);
    }
    // Repaints so the empty-text overlay appears or disappears with the row count.
    m_view->viewport()->update();
    placeFooter();
}

void ReadOnlyGrid::placeFooter()
{
    if (m_footerColumn < 0)
        return;
    const QHeaderView *header = m_view->horizontalHeader();
    // Only the label hides when its column is hidden; the footer strip keeps its height.
    if (header->isSectionHidden(m_footerColumn)) {
        m_footerLabel->hide();
        return;
    }
    // The footer lies under the whole view, so the frame and row header widths are added: frame 1,
    // row header 16 and section at 120 give 137.
    const int x =
        m_view->frameWidth() + m_view->verticalHeader()->width() + header->sectionViewportPosition(m_footerColumn);
    m_footerLabel->setGeometry(x, 1, header->sectionSize(m_footerColumn), m_footer->height() - 2);
    m_footerLabel->show();
}

void ReadOnlyGrid::placeColumnButton()
{
    const int f = m_view->frameWidth();
    // Covers exactly the corner: as wide as the row header and as tall as the column header, inset
    // by the frame.
    m_columnButton->setGeometry(f, f, m_view->verticalHeader()->width(), m_view->horizontalHeader()->height());
    // Raised so it stays above the headers, which are also children of the view.
    m_columnButton->raise();
}

} // namespace lorvan::ui
