/*
 * Holds the card selection's per-column filter texts and renders them as one CONTAINING condition.
 * set admits only the grid's filterable columns, updates a column's term in place and keeps terms
 * in the order first set. sqlCondition ANDs them in that order. Only names accepted by set are
 * stored, so every column name in the SQL is one of the listed ones.
 */
#include "headless/labels/CardFilter.h"

#include "db/Statement.h"

namespace lorvan::app {

QStringList CardFilter::gridColumns()
{
    // The list is built once, on the first call, and shared by every later call.
    static const QStringList columns = {
        QStringLiteral("SEC"),        QStringLiteral("ADI_SOYADI"),   QStringLiteral("UNVANI"),
        QStringLiteral("MESLEGI"),    QStringLiteral("GRUP"),         QStringLiteral("OZEL_KOD_1"),
        QStringLiteral("OZEL_KOD_2"), QStringLiteral("OZEL_KOD_3"),   QStringLiteral("IS_IL"),
        QStringLiteral("IS_ILCE"),    QStringLiteral("IS_TEL_1"),     QStringLiteral("IS_TEL_2"),
        QStringLiteral("FAKS"),       QStringLiteral("WEB"),          QStringLiteral("MAIL"),
        QStringLiteral("CEP_TEL_1"),  QStringLiteral("CEP_TEL_2"),    QStringLiteral("SICIL_NO"),
        QStringLiteral("DOGUM_YERI"), QStringLiteral("DOGUM_TARIHI"), QStringLiteral("BAGKUR"),
        QStringLiteral("SSK"),        QStringLiteral("TCKIMLIK")};
    return columns;
}

bool CardFilter::isFilterable(const QString &column)
{
    // Exact names only: the column goes into the SQL as it is written here.
    return column != QLatin1String("SEC") && gridColumns().contains(column, Qt::CaseSensitive);
}

bool CardFilter::set(const QString &column, const QString &text)
{
    if (!isFilterable(column))
        return false;
    for (qsizetype i = 0; i < m_terms.size(); ++i) {
        // A column already present keeps its place: its text is replaced, or its term is removed
        // when the text is empty.
        if (m_terms.at(i).first == column) {
            if (text.isEmpty())
                m_terms.removeAt(i);
            else
                m_terms[i].second = text;
            return true;
        }
    }
    // An empty text for a column with no term changes nothing, but still reports success.
    if (!text.isEmpty())
        m_terms.append({column, text});
    return true;
}

QString CardFilter::text(const QString &column) const
{
    // A column without a term gives an empty string, the same text that set uses to remove one.
    for (const auto &term : m_terms)
        if (term.first == column)
            return term.second;
    return {};
}

QString CardFilter::sqlCondition() const
{
    if (m_terms.isEmpty())
        return {};
    QStringList parts;
    for (const auto &term : m_terms)
        parts << term.first + QStringLiteral(" CONTAINING ") + db::Statement::quoted(term.second);
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

} // namespace lorvan::app
