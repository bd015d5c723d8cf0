/*
 * Reads parsed vCard properties and escapes or unescapes vCard text. params may repeat a name, so
 * param collects every value and hasType compares TYPE values case-insensitively. components and
 * list split the still-escaped value at unescaped separators before unescaping each part, so an
 * escaped "\;" stays inside its part.
 */
#include "headless/cardio/VCard.h"

namespace lorvan::cardio {

QStringList VCardProperty::param(const QString &wanted) const
{
    QStringList out;
    // Parameter names are compared exactly, letter case included.
    for (const auto &[key, text] : params)
        if (key == wanted)
            out << text;
    return out;
}

bool VCardProperty::hasType(const QString &type) const
{
    for (const QString &t : param(QStringLiteral("TYPE")))
        if (t.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {
QStringList splitEscaped(QStringView value, QChar separator)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\')) {
            // The character after a backslash is skipped, so it can never split; a trailing
            // backslash just ends the loop.
            ++i;
            continue;
        }
        if (value.at(i) == separator) {
            parts << unescapeVCardText(value.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last part is always added: "" gives one empty part, and "a;" gives "a" and "".
    parts << unescapeVCardText(value.mid(start));
    return parts;
}
} // namespace

QStringList VCardProperty::components() const { return splitEscaped(value, QLatin1Char(';')); }

QStringList VCardProperty::list() const { return splitEscaped(value, QLatin1Char(',')); }

QString VCardProperty::text() const { return unescapeVCardText(value); }

const VCardProperty *VCard::first(const QString &name) const
{
    // The returned pointer points into properties and lasts only while that list is unchanged.
    for (const VCardProperty &p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

QList<const VCardProperty *> VCard::all(const QString &name) const
{
    QList<const VCardProperty *> out;
    for (const VCardProperty &p : properties)
        if (p.name == name)
            out << &p;
    return out;
}

QString unescapeVCardText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else
            out += next; // "\\", "\,", "\;", "\:" and anything else stand for themselves
    }
    return out;
}

QString escapeVCardText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only backslash, comma and semicolon are escaped; a colon is written as it is.
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CR LF and a lone CR each become one "\n".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace lorvan::cardio
