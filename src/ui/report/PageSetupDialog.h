#pragma once

#include "core/report/ReportPage.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace lorvan::ui {

// "Sayfa Düzeni": paper, orientation and margins of a layout's pages, in millimetres.
class PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    struct Values {
        double paperWidth = 210; // as designed, portrait
        double paperHeight = 297;
        report::ReportPage::Orientation orientation = report::ReportPage::Orientation::Portrait;
        QMarginsF margins{10, 10, 10, 10};

        static Values of(const report::ReportPage &page);
        void applyTo(report::ReportPage &page) const;
        friend bool operator==(const Values &, const Values &) = default;
    };
    // Tests answer the dialog through this: given the current values, the chosen ones or nothing (cancelled).
    using Responder = std::function<std::optional<Values>(const Values &current)>;

    explicit PageSetupDialog(const Values &values, QWidget *parent = nullptr);
    Values values() const;
    // Refuses margins that leave no room to print on, with a message.
    void accept() override;

    // Shows the dialog (or asks the responder); nothing when the user cancelled.
    static std::optional<Values> ask(const Values &current, QWidget *parent);
    static void setResponder(Responder responder);
    static void clearResponder();

private:
    void paperChosen(int index);
    void sizeEdited();

    QComboBox *m_paper;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_bottom;
};

} // namespace lorvan::ui
