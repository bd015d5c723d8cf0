#include "headless/cardlist/CardQueries.h"

#include "core/text/Trim.h"
#include "core/text/Turkish.h"
#include "db/Statement.h"

#include <QStringList>

namespace lorvan::app {

using db::Statement;

QString CardQueries::all() { return QStringLiteral("SELECT * FROM KART ORDER BY ADI"); }

namespace {

// " ESCAPE '\'" when the user's text held a wildcard or the escape character, else nothing: the
// everyday queries keep their plain form.
QString escapeClause(bool needed)
{
    return needed ? QStringLiteral(" ESCAPE ") + Statement::quoted(CardQueries::escapeChar()) : QString();
}

} // namespace

bool CardQueries::needsEscape(const QString &text)
{
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) || text.contains(escapeChar());
}

QString CardQueries::escapedForLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == escapeChar())
            out += escapeChar();
        out += c;
    }
    return out;
}

QString CardQueries::letter(const QString &letter)
{
    // The tool takes the letter from its command line: any text, matched as it is.
    return QStringLiteral("SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE UPPER(%1)%2")
        .arg(Statement::quoted(escapedForLike(letter) + QLatin1Char('%')), escapeClause(needsEscape(letter)));
}

QString CardQueries::digits()
{
    QStringList lines;
    for (int d = 0; d <= 9; ++d) {
        const QString quoted = Statement::quoted(QString::number(d) + QLatin1Char('%'));
        lines << (d == 0 ? QStringLiteral("SELECT * FROM KART WHERE ADI_SOYADI LIKE ")
                         : QStringLiteral("OR ADI_SOYADI LIKE "))
                     + quoted;
    }
    return lines.join(QLatin1Char('\n'));
}

QString CardQueries::searchPattern(const QString &text)
{
    const QString upper = text::Trim::blanksAndControls(text::Turkish::buyukYap(text));
    if (upper.isEmpty())
        return {};
    return QLatin1Char('%') + escapedForLike(upper) + QLatin1Char('%');
}

QString CardQueries::search(const QString &text)
{
    const QString pattern = searchPattern(text);
    if (pattern.isEmpty())
        return {};
    const QString quoted = Statement::quoted(pattern);
    const QString escape = escapeClause(needsEscape(text::Trim::blanksAndControls(text)));
    return QStringLiteral("SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE %1%2 OR UPPER(UNVANI) LIKE %1%2")
        .arg(quoted, escape);
}

} // namespace lorvan::app
