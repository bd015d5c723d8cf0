#pragma once

#include "core/report/DataSource.h"

namespace lorvan::app {

// The cards with a number of empty rows in front: one per label position left free at the start of
// the first sheet. The label layout hides its text boxes on those rows, so the skipped positions
// are printed empty while every card keeps a row of its own.
class LeadingEmptyRows : public report::DataSource {
public:
    LeadingEmptyRows(report::DataSource *cards, qint64 emptyRows);

    QStringList fieldNames() const override { return m_cards->fieldNames(); }
    int rowCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(int field) const override;
    int fieldIndex(const QString &name) const override { return m_cards->fieldIndex(name); }

private:
    report::DataSource *m_cards;
    qint64 m_emptyRows;
    qint64 m_position = 0; // rows moved past from the first, empty ones included
};

} // namespace lorvan::app
