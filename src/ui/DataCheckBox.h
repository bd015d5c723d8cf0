#pragma once

#include <QCheckBox>
#include <QVariant>

namespace lorvan::db {
class Dataset;
}

namespace lorvan::ui {

class FieldLink;

// A check box bound to a column: ticked when the value equals the checked value, cleared for any
// other value (none included). A click hands the checked or unchecked value to the row at once.
class DataCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DataCheckBox(const QString &text, QWidget *parent = nullptr);

    void bind(db::Dataset *dataset, const QString &field);
    void setValues(const QVariant &checkedValue, const QVariant &uncheckedValue);
    FieldLink *link() const { return m_link; }

private:
    void showValue();

    FieldLink *m_link;
    QVariant m_checked{true};
    QVariant m_unchecked{false};
};

} // namespace lorvan::ui
