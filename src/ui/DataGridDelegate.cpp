/*
 * Gives every cell of a DataGrid a frameless QLineEdit and sends its text to DataGrid::handCell
 * instead of writing into the model. Return and Enter are noted on the grid's view before the base
 * filter handles them. DataGridView relies on this note to tell that Enter ended the edit.
 */
#include "ui/DataGridDelegate.h"

#include "ui/DataGrid.h"
#include "ui/DataGridView.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace lorvan::ui {

DataGridDelegate::DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) { }

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Text in every column, whatever the cell held so far (a new row holds nothing).
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setFrame(false);
    return editor;
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A modified editor keeps its text. This is what preserves typed text passed in by startNewRow
    // and by handCell's reopening.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && !line->isModified())
        line->setText(index.data(Qt::EditRole).toString());
}

bool DataGridDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The note is made before the base filter commits and closes the editor.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_grid->view()->noteEnterInEditor();
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    // The model argument is not used; the grid decides how and whether the text is stored.
    m_grid->handCell(index, line->text());
}

} // namespace lorvan::ui
