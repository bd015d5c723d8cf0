#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace lorvan::app {

// The card selection's filter: per column, a text the column must contain (letter case not
// counting, as the database's CONTAINING compares). The list is filtered by the database itself
// with this condition, so the cards shown, the cards ticked by "Hepsini Seç" and the cards printed
// are the same rows. Only the grid's own KART columns reach the SQL, and every value as a literal.
class CardFilter {
public:
    // The KART columns the card selection lists, in its order; "SEC" is the first and not filterable.
    static QStringList gridColumns();
    static bool isFilterable(const QString &column);

    // An empty text removes the column's term; a column that is not filterable is refused.
    bool set(const QString &column, const QString &text);
    void clear() { m_terms.clear(); }
    bool isEmpty() const { return m_terms.isEmpty(); }
    QString text(const QString &column) const;
    const QList<QPair<QString, QString>> &terms() const { return m_terms; }

    // "(IS_IL CONTAINING 'İzmir' AND GRUP CONTAINING 'Müşteri')", or empty without a term.
    QString sqlCondition() const;

private:
    QList<QPair<QString, QString>> m_terms; // column, text; in the order they were set
};

} // namespace lorvan::app
