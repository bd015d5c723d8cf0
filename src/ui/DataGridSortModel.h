#pragma once

#include "db/Dataset.h"

#include <QPointer>
#include <QSortFilterProxyModel>

namespace lorvan::ui {

// The order of a DataGrid: text by the system locale's rules, case-sensitively, and a row still
// being inserted first, right under the new-row line, until it is stored.
class DataGridSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DataGridSortModel(QObject *parent = nullptr);

    void setDataset(db::Dataset *dataset) { m_dataset = dataset; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool isPending(int sourceRow) const;

    QPointer<db::Dataset> m_dataset;
};

} // namespace lorvan::ui
