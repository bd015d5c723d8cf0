#pragma once

#include "db/DatasetTableModel.h"

namespace lorvan::app {

// The card selection's rows: "SEC" as a check box ("E" ticked; "H" and empty unticked), every other
// column read-only text. A click stores the flag at once (the row is posted, and the data module
// commits it), so that a label run started anywhere right after the tick sees that card.
class SelectionFlagModel : public db::DatasetTableModel {
    Q_OBJECT
public:
    explicit SelectionFlagModel(db::Dataset *dataset, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The database refused a tick; the box shows the stored flag again.
    void storeFailed(const QString &message);

private:
    bool isFlag(const QModelIndex &index) const;
};

} // namespace lorvan::app
