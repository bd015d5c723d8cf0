#pragma once

#include <QList>
#include <QString>

namespace lorvan::report {

// A text split into literal parts and the expressions written in square brackets. A "[" without a closing "]"
// is printed as written.
class TextTemplate {
public:
    struct Part {
        bool expression = false;
        QString text; // literal text, or the expression without its brackets, trimmed
    };

    static QList<Part> split(const QString &text);

    // Recognises Dataset."Field" (and Dataset.Field); returns false for anything else.
    static bool splitFieldReference(const QString &expression, QString *dataset, QString *field);
};

} // namespace lorvan::report
