/*
 * Reads and writes decimal numbers for a line edit. parse accepts a comma or a point as the
 * decimal sign by reading through the C locale. format writes the shortest exact form in the
 * user's locale.
 */
#include "app/labels/DecimalEdit.h"

#include <QLocale>

#include <cmath>

namespace lorvan::app {

DecimalEdit::DecimalEdit(QWidget *parent) : QLineEdit(parent) { }

void DecimalEdit::setNumber(double value)
{
    setText(format(value));
    // Long unrounded values show their whole part, not their last decimals.
    setCursorPosition(0);
}

std::optional<double> DecimalEdit::parse(const QString &text)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    // Example: "3,5" and "3.5" both parse as 3.5.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString DecimalEdit::format(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace lorvan::app
