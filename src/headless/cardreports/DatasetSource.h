#pragma once

#include "core/report/DataSource.h"

namespace lorvan::db {
class Dataset;
}

namespace lorvan::app {

// A database dataset as the report engine reads it. Reads go to the dataset itself, row by row, so a
// dataset that is re-opened while the report runs (the directory's order answer) is read as it stands then.
// The report moves the dataset's cursor; a report without a data band reads the row the user chose.
class DatasetSource : public report::DataSource {
public:
    explicit DatasetSource(db::Dataset *dataset) : m_dataset(dataset) { }

    QStringList fieldNames() const override;
    int rowCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(int field) const override;
    int fieldIndex(const QString &name) const override;

private:
    db::Dataset *m_dataset;
};

} // namespace lorvan::app
