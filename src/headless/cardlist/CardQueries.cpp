/*
 * Builds the complete SELECT statements the card list runs against KART, one per filter button
 * plus the search. Each method returns a whole statement, and any user text enters it only through
 * Statement::quoted. search gets its pattern from searchPattern, so an empty pattern there also
 * means an empty statement here.
 */
#include "headless/cardlist/CardQueries.h"

#include "core/text/Trim.h"
#include "core/text/Turkish.h"
#include "db/Statement.h"

#include <QStringList>

namespace lorvan::app {

using db::Statement;

QString CardQueries::all() { return QStringLiteral("SELECT * FROM KART ORDER BY ADI"); }

QString CardQueries::letter(const QString &letter)
{
    // The "%" is added before quoting, so the wildcard sits inside the literal. UPPER on both
    // sides makes a button "a" match "Ahmet".
    return QStringLiteral("SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE UPPER(%1)")
        .arg(Statement::quoted(letter + QLatin1Char('%')));
}

QString CardQueries::digits()
{
    QStringList lines;
    // This makes ten conditions, one for each digit. Digit 0 opens the SELECT and the others add
    // "OR", giving ten lines joined by newlines.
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
    // A text of only blanks ends up empty here, so no "%%" pattern is built that would match every
    // card.
    if (upper.isEmpty())
        return {};
    return QLatin1Char('%') + upper + QLatin1Char('%');
}

QString CardQueries::search(const QString &text)
{
    const QString pattern = searchPattern(text);
    if (pattern.isEmpty())
        return {};
    const QString quoted = Statement::quoted(pattern);
    // The pattern is already upper case, so only the columns are wrapped in UPPER. %1 appears
    // twice, so both columns use the same literal.
    return QStringLiteral("SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE %1 OR UPPER(UNVANI) LIKE %1").arg(quoted);
}

} // namespace lorvan::app
