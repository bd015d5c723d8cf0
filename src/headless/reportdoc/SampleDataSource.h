#pragma once

#include "core/report/DataSource.h"

namespace lorvan::report {

// One row that has every field it is asked for, holding the field's own name: lets a layout be previewed from
// the designer without the program's data, each expression showing where its value will print.
class SampleDataSource : public DataSource {
public:
    explicit SampleDataSource(int rows = 1) : m_rows(rows) { }

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return m_rows; }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_rows; }
    QVariant value(int field) const override;
    int fieldIndex(const QString &name) const override;

private:
    mutable QStringList m_fields;
    int m_rows;
    int m_row = 0;
};

} // namespace lorvan::report
