#pragma once

#include <QLineEdit>

#include <optional>

namespace lorvan::app {

// A text field for a decimal number without lower or upper limit. Both the comma of Turkish
// numbers and a point are taken as the decimal sign, since users type either; group separators
// are not, so "1.234,5" is not silently read as something else.
class DecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DecimalEdit(QWidget *parent = nullptr);

    // The typed number; empty when the text is empty or not a finite number.
    std::optional<double> number() const { return parse(text()); }
    // Shows the value unrounded, in the shortest form that reads back to the same number.
    void setNumber(double value);

    static std::optional<double> parse(const QString &text);
    static QString format(double value);
};

} // namespace lorvan::app
