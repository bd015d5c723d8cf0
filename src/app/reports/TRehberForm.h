#pragma once

#include "headless/cardreports/CardReports.h"
#include "ui/report/PreviewWindow.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace lorvan::app {

// "Rehber Düzeni": prints the directory through the layout "Rehber", in name or title order. The order
// is set on the card query when the layout asks for "TIP", and stays on it afterwards.
class TRehberForm : public QDialog {
    Q_OBJECT
public:
    explicit TRehberForm(QWidget *parent = nullptr);

    QRadioButton *nameOrderButton() const { return m_byName; }
    QRadioButton *titleOrderButton() const { return m_byTitle; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

    // The radio group's value: 0 name order, 1 title order.
    int orderIndex() const;

    void print();
    void editLayout();

private:
    ui::PreviewWindow::Preparer preparer();

    QRadioButton *m_byName;
    QRadioButton *m_byTitle;
    QPushButton *m_edit;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};

} // namespace lorvan::app
