/*
 * Keeps a check box in step with one column through a FieldLink. The link's refresh signal redraws
 * the tick from the stored value, and a user click hands the checked or unchecked value back to
 * the link. When the link does not take that value, the box redraws from the stored value, so the
 * tick goes back to matching the row.
 */
#include "ui/DataCheckBox.h"

#include "ui/FieldLink.h"

namespace lorvan::ui {

namespace {
// An invalid or null stored value is never a match. A string wanted value compares as text.
// Otherwise, when both sides convert to integers, the numbers decide: stored int 1 against wanted
// true gives 1 == 1, a match. Anything else falls back to QVariant equality.
bool sameValue(const QVariant &stored, const QVariant &wanted)
{
    if (!stored.isValid() || stored.isNull())
        return false;
    if (wanted.typeId() == QMetaType::QString)
        return stored.toString() == wanted.toString();
    bool a = false;
    bool b = false;
    const qlonglong x = stored.toLongLong(&a);
    const qlonglong y = wanted.toLongLong(&b);
    return a && b ? x == y : stored == wanted;
}
} // namespace

DataCheckBox::DataCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshNeeded, this, &DataCheckBox::showValue);
    // clicked comes from the user only (mouse or space), not from showing a value.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        // A failed hand leaves the tick as the user set it, so showValue puts it back to what the
        // row holds.
        if (!m_link->hand(checked ? m_checked : m_unchecked))
            showValue();
    });
    // The displayed value is the value the current tick stands for, not a plain bool.
    m_link->setDisplayed([this] { return isChecked() ? m_checked : m_unchecked; });
}

void DataCheckBox::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DataCheckBox::setValues(const QVariant &checkedValue, const QVariant &uncheckedValue)
{
    m_checked = checkedValue;
    m_unchecked = uncheckedValue;
    // Redrawn at once, because the same stored value may now mean the other tick state.
    showValue();
}

void DataCheckBox::showValue() { setChecked(sameValue(m_link->value(), m_checked)); }

} // namespace lorvan::ui
