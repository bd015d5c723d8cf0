#pragma once

#include "core/text/ColumnFilter.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lorvan::ui {

// "(Özel...)" of a column's filter drop-down: one or two conditions on the column (equals,
// contains, begins with, is empty) joined by "Ve" or "Veya". The second condition is optional.
class CustomFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomFilterDialog(const QString &caption, QWidget *parent = nullptr);

    void setFilter(const text::ColumnFilter &filter);
    // The filter as the dialog now holds it; a first condition that needs a value and has none
    // gives "all rows".
    text::ColumnFilter filter() const;

    QComboBox *firstOp() const { return m_firstOp; }
    QLineEdit *firstValue() const { return m_firstValue; }
    QComboBox *secondOp() const { return m_secondOp; }
    QLineEdit *secondValue() const { return m_secondValue; }
    QRadioButton *andButton() const { return m_and; }
    QRadioButton *orButton() const { return m_or; }

    // Seam for tests: while set, asking fills this dialog through the responder instead of showing
    // it; the responder returns whether the dialog was accepted.
    using Responder = std::function<bool(CustomFilterDialog &)>;
    static void setResponder(Responder responder);
    static void clearResponder();
    // Shows the dialog (or asks the responder); true when accepted.
    bool ask();

private:
    void updateEnabled();

    QComboBox *m_firstOp;
    QLineEdit *m_firstValue;
    QRadioButton *m_and;
    QRadioButton *m_or;
    QComboBox *m_secondOp;
    QLineEdit *m_secondValue;
};

} // namespace lorvan::ui
