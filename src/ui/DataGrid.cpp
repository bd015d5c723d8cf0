/*
 * Joins a DatasetTableModel, a DataGridSortModel proxy and a DataGridView into one widget over a
 * Dataset. followDataset moves the view's current index to the dataset's current row while
 * m_syncing is set. viewRowChanged moves the dataset the other way and ignores changes made during
 * that sync. Edited cell text comes back from the delegate into handCell, which sets the field
 * and, after a refusal, reopens the editor with the text. A read-only line above the view turns
 * clicks and printable keys into startNewRow.
 */
#include "ui/DataGrid.h"

#include "db/Dataset.h"
#include "db/DatasetTableModel.h"
#include "ui/DataGridDelegate.h"
#include "ui/DataGridSortModel.h"
#include "ui/DataGridView.h"
#include "ui/MessageBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace lorvan::ui {

using db::Dataset;

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent),
      m_proxy(new DataGridSortModel(this)),
      m_newRowLine(new QLineEdit(this)),
      m_view(new DataGridView(this))
{
    m_newRowLine->setObjectName(QStringLiteral("newRowLine"));
    m_newRowLine->setReadOnly(true); // it only shows the prompt; what is typed goes to the new row
    m_newRowLine->installEventFilter(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_view->setItemDelegate(new DataGridDelegate(this));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell open its editor straight away.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Rows are the font's height plus 8 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    m_view->setModel(m_proxy);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_newRowLine);
    layout->addWidget(m_view, 1);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { viewRowChanged(current); });
    connect(m_view, &DataGridView::enterInEditor, this, &DataGrid::enterPressed);
}

void DataGrid::setDataset(Dataset *dataset, const QStringList &fields)
{
    // Connections from the earlier dataset are dropped so it no longer moves this grid.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    delete m_model;
    m_dataset = dataset;
    m_model = new db::DatasetTableModel(dataset, this);
    m_model->setFields(fields);
    // The proxy needs the dataset to tell which row is being inserted.
    m_proxy->setDataset(dataset);
    m_proxy->setSourceModel(m_model);
    connect(dataset, &Dataset::currentRowChanged, this, &DataGrid::followDataset);
    connect(dataset, &Dataset::rowsReset, this, &DataGrid::followDataset);
    connect(dataset, &Dataset::errorOccurred, this, [this](const Error &error) {
        if (isVisible())
            MessageBox::showError(error, this);
        // Deferred to the event loop, so the grid is resynced with whatever row the dataset kept
        // after the error.
        QTimer::singleShot(0, this, &DataGrid::followDataset);
    });
    followDataset();
}

void DataGrid::setHeaderCaption(const QString &field, const QString &caption)
{
    if (m_model)
        m_model->setHeaderCaption(field, caption);
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order) { m_proxy->sort(column, order); }

void DataGrid::setNewRowPrompt(const QString &prompt) { m_newRowLine->setPlaceholderText(prompt); }

QString DataGrid::newRowPrompt() const { return m_newRowLine->placeholderText(); }

void DataGrid::setNewRowLineVisible(bool visible) { m_newRowLine->setVisible(visible); }

QModelIndex DataGrid::viewIndex(int datasetRow, int column) const
{
    // Rows outside the model give an invalid index. A negative column is clamped to 0: with no
    // current cell, the column of -1 becomes column 0.
    if (!m_model || datasetRow < 0 || datasetRow >= m_model->rowCount())
        return {};
    return m_proxy->mapFromSource(m_model->index(datasetRow, std::max(column, 0)));
}

void DataGrid::followDataset()
{
    if (!m_dataset)
        return;
    m_syncing = true;
    // The view's current column is kept, so only the row moves.
    const QModelIndex at = viewIndex(m_dataset->currentRow(), m_view->currentIndex().column());
    if (at != m_view->currentIndex()) {
        if (at.isValid())
            m_view->setCurrentIndex(at);
        else
            m_view->selectionModel()->clearCurrentIndex();
    }
    m_syncing = false;
}

void DataGrid::viewRowChanged(const QModelIndex &current)
{
    if (m_syncing || !m_dataset || !current.isValid())
        return;
    const int row = m_proxy->mapToSource(current).row();
    if (row == m_dataset->currentRow())
        return;
    // The dataset stores the row being left; if it refuses, the grid goes back to that row.
    m_dataset->setCurrentRow(row);
    // The dataset refused the move, so the view is put back once its own change of current index
    // has finished.
    if (m_dataset->currentRow() != row)
        QTimer::singleShot(0, this, &DataGrid::followDataset);
}

bool DataGrid::startNewRow(const QString &typed)
{
    if (!m_dataset || !m_dataset->isOpen())
        return false;
    // A refused append is shown and nothing else changes.
    if (Result<void> started = m_dataset->append(); !started) {
        MessageBox::showError(started.error(), this);
        return false;
    }
    // followDataset runs first so the view's current index is already on the new row before the
    // editor opens.
    followDataset();
    const QModelIndex first = viewIndex(m_dataset->currentRow(), 0);
    m_view->setFocus();
    m_view->setCurrentIndex(first);
    m_view->edit(first);
    // The editor is marked modified so the delegate's setEditorData, which skips modified editors,
    // does not overwrite the typed text.
    if (auto *editor = qobject_cast<QLineEdit *>(m_view->indexWidget(first)); editor && !typed.isEmpty()) {
        editor->setText(typed);
        editor->setModified(true);
    }
    return true;
}

bool DataGrid::handCell(const QModelIndex &index, const QString &text)
{
    if (!m_dataset || !index.isValid())
        return false;
    const QModelIndex source = m_proxy->mapToSource(index);
    const int column = m_model->datasetColumn(source.column());
    if (column < 0)
        return false;
    // The row is made current first. If the dataset will not move to it, the text is not handed.
    if (source.row() != m_dataset->currentRow()) {
        m_dataset->setCurrentRow(source.row());
        if (m_dataset->currentRow() != source.row())
            return false;
    }
    const QVariant current = m_dataset->field(column);
    // For example, a cell holding "12" with "12" typed returns true without setField. A null field
    // reads as "", so an empty editor on a null cell also counts as unchanged.
    if (current.toString() == text)
        return true; // nothing changed: do not start editing for a look into the cell
    Result<void> handed =
        m_dataset->setField(m_dataset->fieldName(column), text.isEmpty() ? QVariant() : QVariant(text));
    if (handed)
        return true;
    // A window going away takes its editor with it: no box for text nobody can correct any more.
    if (!window()->isVisible())
        return false;
    MessageBox::showError(handed.error(), this);
    // The typed text is not lost: the editor opens again with it.
    const QPersistentModelIndex again(index);
    // Deferred so the editor reopens only after the current one has closed.
    QTimer::singleShot(0, this, [this, again, text] {
        if (!again.isValid())
            return;
        m_view->setCurrentIndex(again);
        m_view->edit(again);
        if (auto *editor = qobject_cast<QLineEdit *>(m_view->indexWidget(again))) {
            editor->setText(text);
            editor->setModified(true);
        }
    });
    return false;
}

void DataGrid::enterPressed(const QModelIndex &index)
{
    if (!index.isValid() || !m_dataset)
        return;
    // Before the last column, Enter moves to the next cell of the same view row and opens its
    // editor.
    if (index.column() + 1 < m_proxy->columnCount()) {
        const QModelIndex next = index.sibling(index.row(), index.column() + 1);
        m_view->setCurrentIndex(next);
        m_view->edit(next);
        return;
    }
    const Dataset::State s = m_dataset->state();
    // After the last column, the row is stored only when it is being edited or inserted.
    if (s == Dataset::State::Edit || s == Dataset::State::Insert) {
        if (Result<void> posted = m_dataset->post(); !posted)
            MessageBox::showError(posted.error(), this);
    }
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_newRowLine) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The click is consumed so the read-only line never takes focus for it.
            startNewRow();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Only keys with printable text start a row; Tab, arrows and other keys with empty or
            // non-printing text pass through.
            if (!text.isEmpty() && text.at(0).isPrint()) {
                startNewRow(text);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lorvan::ui
