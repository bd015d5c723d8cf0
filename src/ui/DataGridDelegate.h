#pragma once

#include <QStyledItemDelegate>

namespace lorvan::ui {

class DataGrid;

// Cell editing of a DataGrid: a line editor whose value goes to the row through the grid; a
// refused value is shown with its message and the editor opens again with the typed text.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataGridDelegate(DataGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    DataGrid *m_grid;
};

} // namespace lorvan::ui
