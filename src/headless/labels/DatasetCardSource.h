#pragma once

#include "core/report/DataSource.h"

namespace lorvan::db {
class Dataset;
}

namespace lorvan::app {

// The rows of an open dataset as the report engine reads them. Keeps a cursor of its own, so that
// running a report does not scroll the dataset (and whatever grid shows it) row by row.
class DatasetCardSource : public report::DataSource {
public:
    explicit DatasetCardSource(const db::Dataset *dataset);

    QStringList fieldNames() const override;
    int rowCount() const override;
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= rowCount(); }
    QVariant value(int field) const override;
    int fieldIndex(const QString &name) const override;

private:
    const db::Dataset *m_dataset;
    int m_row = 0;
};

} // namespace lorvan::app
