#pragma once

#include "headless/cardio/CardRecord.h"
#include "headless/cardio/DuplicateFinder.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace lorvan::app {

class TDM;

// "Mükerrer Kartlar": the groups of cards that are probably the same (same mobile number, same
// mail, or the same name under Turkish case folding), and the merge of the chosen group: for each
// field whose values differ a drop-down of the values, the remark texts joined, the oldest card kept.
class TMukerrerForm : public QDialog {
    Q_OBJECT
public:
    explicit TMukerrerForm(TDM *dm, QWidget *parent = nullptr);

    // Searches again; false (and the error shown) when the search failed.
    bool search();
    QListWidget *groupList() const { return m_groups; }
    // The drop-down of a differing field of the chosen group, nullptr when the field does not differ.
    QComboBox *choice(const QString &column) const { return m_choices.value(column); }
    QLabel *cardsLabel() const { return m_cards; }
    QPushButton *mergeButton() const { return m_merge; }
    const QList<cardio::DuplicateFinder::Group> &groups() const { return m_found; }

    // Merges the chosen group after the question; true when it was merged.
    bool merge();

signals:
    void merged();

private:
    void showGroup(int row);

    TDM *m_dm;
    QList<cardio::DuplicateFinder::Group> m_found;
    QList<cardio::CardRecord> m_cardsOfGroup;
    QListWidget *m_groups;
    QLabel *m_cards;
    QWidget *m_choiceArea;
    QFormLayout *m_choiceLayout;
    QHash<QString, QComboBox *> m_choices;
    QPushButton *m_merge;
};

} // namespace lorvan::app
