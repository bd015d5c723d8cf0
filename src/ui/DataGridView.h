#pragma once

#include <QTableView>

namespace lorvan::ui {

// The table part of a DataGrid: paints "<Bilgi bulunmadı>" over an empty grid and turns Enter in
// a cell editor into "next cell" (the grid decides what that means).
class DataGridView : public QTableView {
    Q_OBJECT
public:
    explicit DataGridView(QWidget *parent = nullptr);
    using QTableView::edit;

    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);
    bool showsEmptyText() const;
    // Ends the editing of the current cell, handing its text to the row first when commit.
    void endCellEditing(bool commit);
    // The cell editor saw Enter: its closing is a move to the next cell, not a row change.
    void noteEnterInEditor() { m_enterPressed = true; }

signals:
    // Enter in a cell editor, after its value was handed over.
    void enterInEditor(const QModelIndex &index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QString m_emptyText = QStringLiteral("<Bilgi bulunmadı>");
    QPersistentModelIndex m_editing;
    bool m_enterPressed = false;
};

} // namespace lorvan::ui
