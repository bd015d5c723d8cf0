/*
 * A table view that paints a placeholder text over its viewport when there is no model or no rows,
 * remembers the cell an editor was opened on, and reports the closing of that editor after Enter
 * through enterInEditor instead of letting the view move on. The grid calls noteEnterInEditor
 * before the editor closes, and closeEditor reads and clears that note, so the note must come
 * first.
 */
#include "ui/DataGridView.h"

#include <QPainter>

namespace lorvan::ui {

DataGridView::DataGridView(QWidget *parent) : QTableView(parent) { }

void DataGridView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    // The placeholder is painted on the viewport, so the viewport, not the widget, must repaint.
    viewport()->update();
}

// Having no model counts as empty too.
bool DataGridView::showsEmptyText() const { return !model() || model()->rowCount() == 0; }

void DataGridView::endCellEditing(bool commit)
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    if (commit)
        commitData(editor);
    // The qualified call skips this class's closeEditor, so no Enter handling applies here.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGridView::paintEvent(QPaintEvent *event)
{
    // Drawn after the base paint so the text lies over the empty grid, 8 pixels below its top.
    QTableView::paintEvent(event);
    if (!showsEmptyText())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

bool DataGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool started = QTableView::edit(index, trigger, event);
    // The index is kept only when an editor really left the view in editing state, so closeEditor
    // can name the cell.
    if (started && state() == QAbstractItemView::EditingState)
        m_editing = index;
    return started;
}

void DataGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A persistent index becomes invalid if its row is removed meanwhile, and then no signal is
    // sent.
    const QPersistentModelIndex at = m_editing;
    // Enter in a line editor arrives as SubmitModelCache (as does a move to another row, which
    // needs nothing more); after Enter the grid moves on by its own rule.
    const bool enter = m_enterPressed;
    // Cleared on every close, so a note not followed by SubmitModelCache cannot act on a later
    // closing.
    m_enterPressed = false;
    if (hint == QAbstractItemDelegate::SubmitModelCache && enter) {
        // NoHint keeps the base view from moving the current cell; the grid moves it on the signal
        // instead.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (at.isValid())
            emit enterInEditor(at);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

} // namespace lorvan::ui
