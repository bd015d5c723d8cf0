#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace lorvan::db {
class Dataset;
}

namespace lorvan::ui {

class FieldLink;

// Radio buttons in one row bound to a column, each storing its own value; a value that none of
// them stores shows no button selected.
class DataRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit DataRadioGroup(QWidget *parent = nullptr);

    QRadioButton *addButton(const QString &caption, const QVariant &value, const QString &objectName);
    void bind(db::Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }
    QRadioButton *checkedButton() const;

private:
    void showValue();

    FieldLink *m_link;
    QButtonGroup *m_group;
    QList<QVariant> m_values;
};

} // namespace lorvan::ui
