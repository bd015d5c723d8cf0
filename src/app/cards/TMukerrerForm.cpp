/*
 * Finds and merges cards that look alike. search() runs the duplicate finder in a transaction,
 * then fills m_found and the group list so that each list row matches the entry at the same index
 * of m_found. Choosing a row calls showGroup(), which loads that group's cards into m_cardsOfGroup
 * and builds one drop-down for each differing column into m_choices. merge() reads those
 * drop-downs and hands the choices to CardMerge, then searches again.
 */
#include "app/cards/TMukerrerForm.h"

#include "app/data/TDM.h"
#include "db/Transaction.h"
#include "headless/cardio/CardMerge.h"
#include "headless/cardio/CsvMapping.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorvan::app {

namespace {
// Gives the text a drop-down shows for a value: dates as dd.MM.yyyy, byte arrays as a picture
// marker with their size (a 2048-byte value shows "(RESİM) 2048 bayt"), anything else through
// toString.
QString shown(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(RESİM) %1 bayt").arg(v.toByteArray().size());
    return v.toString();
}
} // namespace

TMukerrerForm::TMukerrerForm(TDM *dm, QWidget *parent)
    : QDialog(parent),
      m_dm(dm),
      m_groups(new QListWidget(this)),
      m_cards(new QLabel(this)),
      m_choiceArea(new QWidget(this)),
      m_choiceLayout(new QFormLayout(m_choiceArea)),
      m_merge(new QPushButton(QStringLiteral("Birleştir"), this))
{
    setObjectName(QStringLiteral("MukerrerForm"));
    setWindowTitle(QStringLiteral("Mükerrer Kartlar"));
    resize(720, 460);
    m_groups->setObjectName(QStringLiteral("GrupListesi"));
    m_cards->setObjectName(QStringLiteral("KartlarEtiketi"));
    m_cards->setWordWrap(true);
    m_merge->setObjectName(QStringLiteral("BirlestirBtn"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("KapatBtn"));

    auto *right = new QVBoxLayout;
    right->addWidget(m_cards);
    right->addWidget(m_choiceArea, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_merge);
    buttons->addWidget(close);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_groups, 1);
    layout->addLayout(right, 2);

    connect(m_groups, &QListWidget::currentRowChanged, this, &TMukerrerForm::showGroup);
    connect(m_merge, &QPushButton::clicked, this, &TMukerrerForm::merge);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    m_merge->setEnabled(false);
}

bool TMukerrerForm::search()
{
    db::Transaction transaction(&m_dm->VMDB);
    Result<QList<cardio::DuplicateFinder::Group>> found = cardio::DuplicateFinder::find(&transaction);
    (void)transaction.commit();
    // Both are emptied before the result is checked, so a failed search leaves no groups whose
    // rows no longer match m_found.
    m_groups->clear();
    m_found.clear();
    if (!found) {
        ui::MessageBox::showError(found.error(), this);
        showGroup(-1);
        return false;
    }
    m_found = found.value();
    for (const cardio::DuplicateFinder::Group &g : std::as_const(m_found))
        m_groups->addItem(QStringLiteral("%1 kart — %2").arg(g.ids.size()).arg(g.reasons.join(QStringLiteral(", "))));
    // Selecting row 0 raises currentRowChanged, and that signal makes showGroup load the first
    // group.
    if (m_found.isEmpty())
        showGroup(-1);
    else
        m_groups->setCurrentRow(0);
    return true;
}

void TMukerrerForm::showGroup(int row)
{
    // removeRow deletes the row's caption and drop-down, so m_choices must be cleared with them or
    // it would keep pointers to deleted boxes.
    while (m_choiceLayout->rowCount() > 0)
        m_choiceLayout->removeRow(0);
    m_choices.clear();
    m_cardsOfGroup.clear();
    m_merge->setEnabled(false);
    // Row -1 comes from an empty or failed search. The "no duplicates" text appears only when
    // m_found is empty.
    if (row < 0 || row >= m_found.size()) {
        m_cards->setText(m_found.isEmpty() ? QStringLiteral("Mükerrer kart bulunmadı.") : QString());
        return;
    }
    db::Transaction transaction(&m_dm->VMDB);
    Result<QList<cardio::CardRecord>> cards = cardio::CardMerge::load(&transaction, m_found.at(row).ids);
    (void)transaction.commit();
    if (!cards) {
        ui::MessageBox::showError(cards.error(), this);
        return;
    }
    m_cardsOfGroup = cards.value();
    QStringList names;
    for (const cardio::CardRecord &c : std::as_const(m_cardsOfGroup))
        names << QStringLiteral("%1 (%2)").arg(c.text(QStringLiteral("ADI_SOYADI"))).arg(c.id);
    m_cards->setText(QStringLiteral("Kartlar: ") + names.join(QStringLiteral(", "))
                     + QStringLiteral("\nEn eski kart kalır; notlar ve istihbarat birleştirilir."));
    // Each drop-down lists each distinct value once, in card order, and skips cards that lack the
    // column. For values "A", "B", "A" it offers "A" then "B", and the first item is preselected.
    // The item data keeps the raw value, not the shown text.
    for (const QString &column : cardio::CardMerge::conflicts(m_cardsOfGroup)) {
        auto *box = new QComboBox(m_choiceArea);
        box->setObjectName(QStringLiteral("Secim_") + column);
        QList<QVariant> seen;
        for (const cardio::CardRecord &c : std::as_const(m_cardsOfGroup)) {
            const QVariant v = c.fields.value(column);
            if (!c.has(column) || seen.contains(v))
                continue;
            seen << v;
            box->addItem(shown(v), v);
        }
        m_choiceLayout->addRow(cardio::CsvMapping::caption(column), box);
        m_choices.insert(column, box);
    }
    // Merge stays off unless at least two cards were loaded.
    m_merge->setEnabled(m_cardsOfGroup.size() > 1);
}

bool TMukerrerForm::merge()
{
    // The guard covers direct calls when no group is shown.
    if (m_cardsOfGroup.size() < 2)
        return false;
    if (!ui::MessageBox::question(QStringLiteral("%1 kart tek kartta birleştirilsin mi?").arg(m_cardsOfGroup.size()),
                                  this))
        return false;
    // Each column maps to its drop-down's raw current value. Columns with no drop-down are not put
    // in the map.
    QMap<QString, QVariant> choices;
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        choices.insert(it.key(), it.value()->currentData());
    db::Transaction transaction(&m_dm->VMDB);
    Result<int> kept = cardio::CardMerge::merge(&transaction, m_cardsOfGroup, choices);
    if (!kept) {
        ui::MessageBox::showError(kept.error(), this);
        return false;
    }
    // The signal goes out first so listeners can refresh. search() then rebuilds the groups from
    // the database after the merge.
    emit merged();
    search();
    return true;
}

} // namespace lorvan::app
