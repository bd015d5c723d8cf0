#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lorvan::app {

// "Grup Listesi": prints the cards of one group, or of all groups, through the layout "GrupLis". While
// it is open GrupTB holds every group; the card query is left on all cards in name order after each print.
class TGrupLisForm : public QDialog {
    Q_OBJECT
public:
    explicit TGrupLisForm(QWidget *parent = nullptr);

    QComboBox *groupBox() const { return m_group; }
    QCheckBox *allGroupsBox() const { return m_allGroups; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

    void print();
    void editLayout();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillGroups();

    QComboBox *m_group;
    QCheckBox *m_allGroups;
    QPushButton *m_edit;
    QPushButton *m_cancel;
    QPushButton *m_ok;
    bool m_filled = false;
};

} // namespace lorvan::app
