/*
 * Edits a column filter as up to two conditions joined by "Ve" or "Veya". setFilter() loads a
 * filter into the controls. filter() reads the controls back into a filter and drops conditions
 * that cannot be used. ask() shows the dialog modally or, when a responder is set, hands the
 * filled-in dialog to it instead of running exec(). The responder lives in one function-local
 * static that all instances share.
 */
#include "ui/CustomFilterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lorvan::ui {

using text::ColumnCondition;
using text::ColumnFilter;

namespace {
// One responder for all dialogs; while it is empty, ask() runs the dialog modally.
CustomFilterDialog::Responder &responder()
{
    static CustomFilterDialog::Responder r;
    return r;
}

// The order of the operator boxes' items; each item's data is the operator's int value, which
// selectOp() and filter() look up.
constexpr ColumnCondition::Op kOps[] = {ColumnCondition::Op::Equals, ColumnCondition::Op::Contains,
                                        ColumnCondition::Op::BeginsWith, ColumnCondition::Op::IsEmpty};

void fillOps(QComboBox *box, bool optional)
{
    // The optional box starts with a blank item whose data is -1, which means there is no second
    // condition.
    if (optional)
        box->addItem(QString(), -1);
    for (ColumnCondition::Op op : kOps)
        box->addItem(ColumnCondition::opCaption(op), static_cast<int>(op));
}

void selectOp(QComboBox *box, ColumnCondition::Op op) { box->setCurrentIndex(box->findData(static_cast<int>(op))); }
} // namespace

CustomFilterDialog::CustomFilterDialog(const QString &caption, QWidget *parent)
    : QDialog(parent),
      m_firstOp(new QComboBox(this)),
      m_firstValue(new QLineEdit(this)),
      m_and(new QRadioButton(QStringLiteral("Ve"), this)),
      m_or(new QRadioButton(QStringLiteral("Veya"), this)),
      m_secondOp(new QComboBox(this)),
      m_secondValue(new QLineEdit(this))
{
    setObjectName(QStringLiteral("OzelSuzmeForm"));
    setWindowTitle(QStringLiteral("Özel Süzme"));
    m_firstOp->setObjectName(QStringLiteral("Kosul1Islem"));
    m_firstValue->setObjectName(QStringLiteral("Kosul1Deger"));
    m_secondOp->setObjectName(QStringLiteral("Kosul2Islem"));
    m_secondValue->setObjectName(QStringLiteral("Kosul2Deger"));
    m_and->setObjectName(QStringLiteral("VeBtn"));
    m_or->setObjectName(QStringLiteral("VeyaBtn"));
    fillOps(m_firstOp, false);
    fillOps(m_secondOp, true);
    // "Ve" is the default join; both radio buttons share a parent, so checking one unchecks the
    // other.
    m_and->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Satırları göster: ") + caption, this);
    title->setObjectName(QStringLiteral("SutunAdi"));
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    grid->addWidget(m_firstOp, 0, 0);
    grid->addWidget(m_firstValue, 0, 1);
    auto *join = new QHBoxLayout;
    join->addWidget(m_and);
    join->addWidget(m_or);
    join->addStretch();
    grid->addLayout(join, 1, 0, 1, 2);
    grid->addWidget(m_secondOp, 2, 0);
    grid->addWidget(m_secondValue, 2, 1);
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("TamamBtn"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("IptalBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_firstOp, &QComboBox::currentIndexChanged, this, &CustomFilterDialog::updateEnabled);
    connect(m_secondOp, &QComboBox::currentIndexChanged, this, &CustomFilterDialog::updateEnabled);
    // Sets the value boxes' enabled state once for the initial operators, since no index change
    // has fired yet.
    updateEnabled();
}

void CustomFilterDialog::updateEnabled()
{
    const int isEmpty = static_cast<int>(ColumnCondition::Op::IsEmpty);
    m_firstValue->setEnabled(m_firstOp->currentData().toInt() != isEmpty);
    const int second = m_secondOp->currentData().toInt();
    // The second value is enabled only when a second operator is chosen (data of 0 or more) and
    // that operator is not IsEmpty, which needs no text.
    m_secondValue->setEnabled(second >= 0 && second != isEmpty);
}

void CustomFilterDialog::setFilter(const ColumnFilter &filter)
{
    m_firstValue->clear();
    m_secondValue->clear();
    // Index 0 of the second box is the blank item, so the dialog shows one condition unless the
    // filter brings a second.
    m_secondOp->setCurrentIndex(0);
    m_and->setChecked(true);
    if (filter.kind() == ColumnFilter::Kind::Value) {
        // A plain value filter is shown as Equals with its value text.
        selectOp(m_firstOp, ColumnCondition::Op::Equals);
        m_firstValue->setText(filter.valueText());
        return;
    }
    // A filter that is neither Value nor Custom leaves the value boxes cleared and "Ve" checked.
    if (filter.kind() != ColumnFilter::Kind::Custom)
        return;
    selectOp(m_firstOp, filter.first().op);
    m_firstValue->setText(filter.first().value);
    if (filter.hasSecond()) {
        selectOp(m_secondOp, filter.second().op);
        m_secondValue->setText(filter.second().value);
        (filter.orJoined() ? m_or : m_and)->setChecked(true);
    }
}

ColumnFilter CustomFilterDialog::filter() const
{
    auto condition = [](const QComboBox *op, const QLineEdit *value) {
        return ColumnCondition{static_cast<ColumnCondition::Op>(op->currentData().toInt()), value->text()};
    };
    // A condition counts only if it has a value or is IsEmpty, which needs none; for example,
    // Contains with empty text is dropped.
    auto usable = [](const ColumnCondition &c) { return c.op == ColumnCondition::Op::IsEmpty || !c.value.isEmpty(); };
    const ColumnCondition first = condition(m_firstOp, m_firstValue);
    const bool hasSecond = m_secondOp->currentData().toInt() >= 0;
    const ColumnCondition second = hasSecond ? condition(m_secondOp, m_secondValue) : ColumnCondition{};
    if (!usable(first))
        return hasSecond && usable(second) ? ColumnFilter::custom(second) : ColumnFilter::all();
    if (hasSecond && usable(second))
        return ColumnFilter::custom(first, m_or->isChecked(), second);
    return ColumnFilter::custom(first);
}

void CustomFilterDialog::setResponder(Responder r) { responder() = std::move(r); }

void CustomFilterDialog::clearResponder() { responder() = nullptr; }

bool CustomFilterDialog::ask()
{
    // A set responder answers instead of the user, with the dialog already filled in; its true
    // result counts as Tamam.
    if (responder())
        return responder()(*this);
    return exec() == QDialog::Accepted;
}

} // namespace lorvan::ui
