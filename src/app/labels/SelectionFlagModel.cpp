/*
 * Shows the SEC column of a dataset table as a check box and writes each tick straight back
 * through the dataset. data and flags treat only the SEC column specially; every other column
 * comes from the base model with editing removed. setData writes "E" or "H" and posts the row. If
 * the post fails, it cancels the edit, repaints the cell and emits storeFailed with the database's
 * message.
 */
#include "app/labels/SelectionFlagModel.h"

#include "db/Dataset.h"

namespace lorvan::app {

namespace {
const QString kFlag = QStringLiteral("SEC");
}

SelectionFlagModel::SelectionFlagModel(db::Dataset *dataset, QObject *parent) : db::DatasetTableModel(dataset, parent)
{ }

bool SelectionFlagModel::isFlag(const QModelIndex &index) const
{
    // The column is looked up by field name on each call, so the check box follows SEC wherever
    // the model's field list places it.
    return index.isValid() && index.column() == modelColumn(kFlag);
}

QVariant SelectionFlagModel::data(const QModelIndex &index, int role) const
{
    if (!isFlag(index))
        return db::DatasetTableModel::data(index, role);
    // The flag is read as display text from the base model, then answered per role.
    const QString flag = db::DatasetTableModel::data(index, Qt::DisplayRole).toString();
    // Only "E" ticks. "H", an empty cell or any other text shows unticked.
    if (role == Qt::CheckStateRole)
        return flag == QLatin1String("E") ? Qt::Checked : Qt::Unchecked;
    // Sorting and filtering see the flag; the cell shows only the box.
    if (role == Qt::EditRole)
        return flag;
    return {};
}

Qt::ItemFlags SelectionFlagModel::flags(const QModelIndex &index) const
{
    // Editing is removed from every cell, so the flag changes only through the check box, never
    // through an editor.
    Qt::ItemFlags f = db::DatasetTableModel::flags(index) & ~Qt::ItemIsEditable;
    if (isFlag(index))
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return f;
}

bool SelectionFlagModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only a check-state change on the SEC cell is stored; anything else is refused.
    if (!isFlag(index) || role != Qt::CheckStateRole)
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    // A tick is written as "E" and anything else as "H".
    if (!db::DatasetTableModel::setData(index, ticked ? QStringLiteral("E") : QStringLiteral("H"), Qt::EditRole))
        return false;
    // The row is posted at once, so the database holds the flag before the next click. A failed
    // post is cancelled so the dataset drops the unstored value; dataChanged then makes the view
    // read the stored flag again.
    if (auto posted = dataset()->post(); !posted) {
        dataset()->cancel();
        emit dataChanged(index, index, {Qt::CheckStateRole, Qt::DisplayRole});
        emit storeFailed(posted.error().message);
        return false;
    }
    emit dataChanged(index, index, {Qt::CheckStateRole, Qt::DisplayRole});
    return true;
}

} // namespace lorvan::app
