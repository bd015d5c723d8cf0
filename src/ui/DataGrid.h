#pragma once

#include "db/Dataset.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QModelIndex;

namespace lorvan::db {
class DatasetTableModel;
}

namespace lorvan::ui {

class DataGridSortModel;
class DataGridView;

// An editable grid over a Dataset: a new-row line at the top showing a prompt (clicking it or
// typing into it starts a new row, whose first cell gets the editor), in-place editing of the
// cells, "<Bilgi bulunmadı>" over an empty grid, and optional sorting by one column with the
// system locale's rules. The current row follows the dataset both ways; leaving an edited row
// stores it (the dataset posts when its current row moves), and Enter in a cell moves to the next
// cell, storing the row after its last one.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataset(db::Dataset *dataset, const QStringList &fields = {});
    db::Dataset *dataset() const { return m_dataset; }
    db::DatasetTableModel *model() const { return m_model; }

    void setHeaderCaption(const QString &field, const QString &caption);
    // Case-sensitive, by the system locale; a column of -1 keeps the dataset's order.
    void sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);

    void setNewRowPrompt(const QString &prompt);
    QString newRowPrompt() const;
    void setNewRowLineVisible(bool visible);

    DataGridView *view() const { return m_view; }
    QLineEdit *newRowLine() const { return m_newRowLine; }

    // Starts a new row and opens the editor on its first cell, holding typed text if any.
    bool startNewRow(const QString &typed = {});
    // The view's index of the dataset's current row and a column.
    QModelIndex viewIndex(int datasetRow, int column) const;
    // Hands an edited cell to the row (moving to it first); a refusal is shown and the editor
    // opens again with the text. Used by the cell editor.
    bool handCell(const QModelIndex &viewIndex, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDataset();
    void viewRowChanged(const QModelIndex &current);
    void enterPressed(const QModelIndex &index);

    QPointer<db::Dataset> m_dataset;
    db::DatasetTableModel *m_model = nullptr;
    DataGridSortModel *m_proxy;
    QLineEdit *m_newRowLine;
    DataGridView *m_view;
    bool m_syncing = false;
};

} // namespace lorvan::ui
