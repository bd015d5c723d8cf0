#pragma once

#include "db/DatasetTableModel.h"

namespace lorvan::app {

// The card selection's rows: "SEC" as a check box ("E" ticked; "H" and empty unticked), every other
// column read-only text. A click writes the flag into the row at once; the dataset stores the row
// when its current row moves or when the selection window posts it.
class SelectionFlagModel : public db::DatasetTableModel {
    Q_OBJECT
public:
    explicit SelectionFlagModel(db::Dataset *dataset, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    bool isFlag(const QModelIndex &index) const;
};

} // namespace lorvan::app
