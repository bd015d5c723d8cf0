/*
 * A row of radio buttons in a QButtonGroup whose ids are indexes into m_values: the clicked
 * button's id picks the value handed to the FieldLink, and the checked id picks what handAll
 * offers again. showValue checks the button whose value matches the row's value, or none.
 */
#include "ui/DataRadioGroup.h"

#include "ui/FieldLink.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace lorvan::ui {

DataRadioGroup::DataRadioGroup(QWidget *parent)
    : QWidget(parent), m_link(new FieldLink(this)), m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_link, &FieldLink::refreshNeeded, this, &DataRadioGroup::showValue);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // A refused or failed hand-over puts the buttons back to the row's value.
        if (!m_link->hand(m_values.value(id)))
            showValue();
    });
    // With no button checked the id is -1, for which value() returns an invalid QVariant.
    m_link->setDisplayed([this] { return m_values.value(m_group->checkedId()); });
}

QRadioButton *DataRadioGroup::addButton(const QString &caption, const QVariant &value, const QString &objectName)
{
    auto *button = new QRadioButton(caption, this);
    button->setObjectName(objectName);
    // The id is the count before appending, so ids run 0, 1, 2 in adding order and match the
    // indexes of m_values.
    m_group->addButton(button, int(m_values.size()));
    m_values.append(value);
    layout()->addWidget(button);
    // A value already in the row then selects a newly added button.
    showValue();
    return button;
}

void DataRadioGroup::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

QRadioButton *DataRadioGroup::checkedButton() const { return qobject_cast<QRadioButton *>(m_group->checkedButton()); }

void DataRadioGroup::showValue()
{
    const QVariant v = m_link->value();
    int found = -1;
    if (v.isValid() && !v.isNull()) {
        // Compared as text with the row's value trimmed, so a stored "E " selects the button whose
        // value is "E"; with duplicate values the last matching button is checked.
        for (int i = 0; i < m_values.size(); ++i)
            if (m_values.at(i).toString() == v.toString().trimmed())
                found = i;
    }
    // An exclusive group cannot show "none": drop exclusivity while clearing.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(m_group->id(b) == found);
    m_group->setExclusive(true);
}

} // namespace lorvan::ui
