/*
 * Presents a Dataset to Qt views as a flat table, with m_columns mapping each model column to a
 * dataset column, either every field in order or the chosen fields. The dataset's row signals
 * become model inserts, removals, data changes and resets, and a reset also rebuilds the column
 * map. Cells are read from the dataset on each request, and edits go through setField on the
 * dataset's current row, so that row and its editing state are shared with everything else that
 * moves the dataset.
 */
#include "db/DatasetTableModel.h"

#include "db/Dataset.h"

namespace lorvan::db {

DatasetTableModel::DatasetTableModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    // The map is filled before any view asks for columnCount.
    rebuildColumns();
    // The map is rebuilt between the begin and end of the reset so that views never see the old
    // column count with the new rows.
    connect(dataset, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    // The dataset has already changed when it signals; the model passes the change on in one step.
    connect(dataset, &Dataset::rowInserted, this, [this](int row) {
        // Nothing goes between begin and end because the row already exists in the dataset.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // With no columns, index(row, -1) would be invalid, so nothing is emitted.
        if (row >= 0 && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(dataset, &Dataset::fieldChanged, this, [this](const QString &field) {
        // A field this model does not show gives -1 and no signal.
        const int column = modelColumn(field);
        const int row = m_dataset->currentRow();
        if (column >= 0 && row >= 0)
            emit dataChanged(index(row, column), index(row, column));
    });
    connect(dataset, &Dataset::currentRowChanged, this, &DatasetTableModel::currentRowChanged);
}

void DatasetTableModel::setFields(const QStringList &fields)
{
    beginResetModel();
    m_fields = fields;
    rebuildColumns();
    endResetModel();
}

void DatasetTableModel::setHeaderCaption(const QString &field, const QString &caption)
{
    // Keys are upper-cased so a caption matches whatever case the field name is written in.
    m_captions.insert(field.toUpper(), caption);
    const int column = modelColumn(field);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void DatasetTableModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataset)
        return;
    if (m_fields.isEmpty()) {
        // With no chosen fields, a dataset of 3 fields maps model columns 0, 1, 2 to dataset
        // columns 0, 1, 2.
        for (int c = 0; c < m_dataset->fieldCount(); ++c)
            m_columns.append(c);
    } else {
        // A chosen field the dataset lacks still gets a column, mapped to -1, so it shows no cells
        // and cannot be edited.
        for (const QString &f : std::as_const(m_fields))
            m_columns.append(m_dataset->fieldIndex(f));
    }
}

int DatasetTableModel::datasetColumn(int modelColumn) const
{
    return modelColumn >= 0 && modelColumn < m_columns.size() ? m_columns.at(modelColumn) : -1;
}

int DatasetTableModel::modelColumn(const QString &field) const
{
    if (!m_dataset)
        return -1;
    const int col = m_dataset->fieldIndex(field);
    // A field listed twice is found at its first model column only.
    return col < 0 ? -1 : int(m_columns.indexOf(col));
}

int DatasetTableModel::currentRow() const { return m_dataset ? m_dataset->currentRow() : -1; }

void DatasetTableModel::setCurrentRow(int row)
{
    if (m_dataset)
        m_dataset->setCurrentRow(row);
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->rowCount();
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int col = datasetColumn(index.column());
    if (col < 0)
        return {};
    const Dataset::State state = m_dataset->state();
    // The row being edited shows what the user typed, not what is stored.
    if (index.row() == m_dataset->currentRow() && (state == Dataset::State::Edit || state == Dataset::State::Insert))
        return m_dataset->field(col);
    return m_dataset->value(index.row(), col);
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1, so model row 0 shows as 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const int col = datasetColumn(section);
    // A chosen field takes its header from the list, so it is captioned even when the dataset
    // lacks it.
    if (section < m_fields.size()) {
        const QString name = m_fields.at(section);
        return m_captions.value(name.toUpper(), name);
    }
    if (col < 0 || !m_dataset)
        return {};
    const QString name = m_dataset->fieldName(col);
    return m_captions.value(name.toUpper(), name);
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_dataset && !m_dataset->isReadOnly() && datasetColumn(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_dataset || !index.isValid() || role != Qt::EditRole)
        return false;
    const int col = datasetColumn(index.column());
    if (col < 0)
        return false;
    // If the dataset does not end up on the row, the value is refused rather than written into
    // another row.
    if (index.row() != m_dataset->currentRow()) {
        m_dataset->setCurrentRow(index.row());
        if (m_dataset->currentRow() != index.row())
            return false;
    }
    // Only success is passed on; the error text is dropped, and on failure the row stays in
    // editing with its other typed values.
    return m_dataset->setField(m_dataset->fieldName(col), value).ok();
}

} // namespace lorvan::db
