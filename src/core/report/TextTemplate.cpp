/*
 * Splits a text box's text into literal runs and bracketed expressions, and recognises the
 * Dataset.Field form among those expressions. split scans the text once, tracking quotes and
 * nested brackets to find each matching close. splitFieldReference checks the characters of a
 * single expression.
 */
#include "core/report/TextTemplate.h"

namespace lorvan::report {

QList<TextTemplate::Part> TextTemplate::split(const QString &text)
{
    QList<Part> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('[')) {
            // A script expression may hold brackets and quoted "]" of its own.
            qsizetype j = i + 1;
            // Null outside a quote; otherwise the quote character that opened it, so only that
            // same character closes it and brackets inside quotes are not counted.
            QChar quote;
            // Counts brackets opened inside the expression; only a "]" at depth 0 closes it.
            // Example: [a[0]] closes at its last character.
            int depth = 0;
            for (; j < text.size(); ++j) {
                const QChar d = text.at(j);
                if (!quote.isNull()) {
                    if (d == quote)
                        quote = QChar();
                } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                    quote = d;
                } else if (d == QLatin1Char('[')) {
                    ++depth;
                } else if (d == QLatin1Char(']')) {
                    if (depth == 0)
                        break;
                    --depth;
                }
            }
            // If j reached the end, there was no closing bracket. The "[" then falls through as a
            // literal, and the scan goes on from the next character.
            if (j < text.size()) {
                if (!literal.isEmpty())
                    parts.append({false, literal});
                literal.clear();
                parts.append({true, text.mid(i + 1, j - i - 1).trimmed()});
                i = j + 1;
                continue;
            }
        }
        literal.append(c);
        ++i;
    }
    if (!literal.isEmpty())
        parts.append({false, literal});
    return parts;
}

bool TextTemplate::splitFieldReference(const QString &expression, QString *dataset, QString *field)
{
    const qsizetype dot = expression.indexOf(QLatin1Char('.'));
    // No dot, or a dot at the start, is not a field reference. Example: Kartlar."GRUP" gives
    // dataset Kartlar and field GRUP.
    if (dot <= 0)
        return false;
    const QString left = expression.left(dot).trimmed();
    QString right = expression.mid(dot + 1).trimmed();
    for (const QChar c : left) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    if (right.size() >= 2 && right.startsWith(QLatin1Char('"')) && right.endsWith(QLatin1Char('"')))
        right = right.mid(1, right.size() - 2);
    if (right.isEmpty())
        return false;
    for (const QChar c : right) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char(' '))
            return false;
    }
    *dataset = left;
    *field = right;
    return true;
}

} // namespace lorvan::report
