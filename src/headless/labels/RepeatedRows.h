#pragma once

#include "core/report/DataSource.h"

namespace lorvan::app {

// The cards with every row given a number of times in a row: several labels of each card, next to
// each other on the sheet.
class RepeatedRows : public report::DataSource {
public:
    RepeatedRows(report::DataSource *cards, int times);

    QStringList fieldNames() const override { return m_cards->fieldNames(); }
    int rowCount() const override;
    void first() override;
    void next() override;
    bool eof() const override { return m_cards->eof(); }
    QVariant value(int field) const override { return m_cards->value(field); }
    int fieldIndex(const QString &name) const override { return m_cards->fieldIndex(name); }

private:
    report::DataSource *m_cards;
    int m_times;
    int m_given = 0; // times the current row was given
};

} // namespace lorvan::app
