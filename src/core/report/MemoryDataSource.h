/*
 * Serves a fixed set of rows through the DataSource cursor interface. first() and next() move the
 * row index, value() reads from the current row, and fieldIndex() finds columns by name regardless
 * of case. With no rows, eof() is true from the start.
 */
#pragma once

#include "core/report/DataSource.h"

#include <QHash>
#include <QList>

namespace lorvan::report {

// Rows held in memory: for callers that already have their values, and for tests.
class MemoryDataSource : public DataSource {
public:
    MemoryDataSource() = default;
    // Stores the rows, then goes through setFields so the name index is built too.
    MemoryDataSource(const QStringList &fields, const QList<QVariantList> &rows);

    void setFields(const QStringList &fields);
    void appendRow(const QVariantList &row);
    // Leaves the cursor where it was; call first() to restart from the top.
    void setRows(const QList<QVariantList> &rows) { m_rows = rows; }
    // No bounds check here; value() returns an invalid QVariant for any row outside the list.
    void setCurrentRow(int row) { m_row = row; }
    int currentRow() const { return m_row; }

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= m_rows.size(); }
    QVariant value(int field) const override;
    int fieldIndex(const QString &name) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index; // upper-cased name -> column
    QList<QVariantList> m_rows;
    int m_row = 0;
};

} // namespace lorvan::report
