#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace lorvan::db {

class Dataset;

// A table model over a Dataset for grids: one column per field (or per chosen field), rows are the
// dataset's rows. It follows the dataset's signals and reads cells on demand; nothing is copied.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }

    // Shows only these fields, in this order (empty: every field of the dataset).
    void setFields(const QStringList &fields);
    QStringList fields() const { return m_fields; }
    // Header captions per field name; a field without one shows its name.
    void setHeaderCaption(const QString &field, const QString &caption);

    // Dataset column of a model column, -1 if the field is missing.
    int datasetColumn(int modelColumn) const;
    int modelColumn(const QString &field) const;
    // The dataset's current row as a model row.
    int currentRow() const;
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves to the row, starts editing and sets the field; posting stays with the caller.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    void rebuildColumns();

    QPointer<Dataset> m_dataset;
    QStringList m_fields;
    QHash<QString, QString> m_captions;
    QList<int> m_columns; // model column -> dataset column
};

} // namespace lorvan::db
