/*
 * Merges duplicate KART rows: load reads the chosen cards by id, conflicts lists the columns where
 * they disagree so a caller can pick a value, merged builds the surviving card from those picks,
 * and merge writes it over the card with the smallest id and deletes the rest. merged sorts by id
 * itself, so the survivor does not depend on the list's order. merge commits on success and rolls
 * back on any database failure.
 */
#include "headless/cardio/CardMerge.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/cardio/CardStore.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace lorvan::cardio {

bool CardMerge::isJoinedText(const QString &column)
{
    // The two free-text columns: merged concatenates them instead of choosing one value, so
    // conflicts never reports them.
    return column == QLatin1String("NOTLAR") || column == QLatin1String("ISTIHBARAT");
}

Result<QList<CardRecord>> CardMerge::load(db::Transaction *transaction, const QList<int> &ids)
{
    QStringList list;
    for (int id : ids)
        list << QString::number(id);
    // No ids gives an empty list without a query; the IN list is built only from integers.
    if (list.isEmpty())
        return QList<CardRecord>();
    return CardStore::read(transaction, QStringLiteral("SELECT * FROM KART WHERE KART_ID IN (%1) ORDER BY KART_ID")
                                            .arg(list.join(QStringLiteral(", "))));
}

QStringList CardMerge::conflicts(const QList<CardRecord> &cards)
{
    QStringList out;
    for (const QString &column : CardStore::importColumns()) {
        if (isJoinedText(column))
            continue;
        // Distinct filled values in card order, compared as QVariants without trimming: ADI "Ali",
        // "Ali", "Veli" gives two, so ADI conflicts; a card without ADI adds nothing.
        QList<QVariant> seen;
        for (const CardRecord &c : cards)
            if (c.has(column) && !seen.contains(c.fields.value(column)))
                seen << c.fields.value(column);
        if (seen.size() > 1)
            out << column;
    }
    return out;
}

CardRecord CardMerge::merged(const QList<CardRecord> &cardsIn, const QMap<QString, QVariant> &choices)
{
    QList<CardRecord> cards = cardsIn;
    // Sorting a copy by id puts the oldest card first, so it is kept and its values win where no
    // choice is given.
    std::sort(cards.begin(), cards.end(), [](const CardRecord &a, const CardRecord &b) { return a.id < b.id; });
    CardRecord out;
    if (cards.isEmpty())
        return out;
    out.id = cards.first().id;
    for (const QString &column : CardStore::importColumns()) {
        if (isJoinedText(column)) {
            // Each card's trimmed text once, oldest first, one per line; if every text is empty,
            // set() leaves the column out.
            QStringList texts;
            for (const CardRecord &c : cards) {
                const QString t = c.text(column).trimmed();
                if (!t.isEmpty() && !texts.contains(t))
                    texts << t;
            }
            out.set(column, texts.join(QLatin1Char('\n')));
            continue;
        }
        // A choice applies to any column, conflicting or not; a null or empty-string choice
        // removes the column.
        if (choices.contains(column)) {
            out.set(column, choices.value(column));
            continue;
        }
        for (const CardRecord &c : cards)
            if (c.has(column)) {
                out.set(column, c.fields.value(column));
                break;
            }
    }
    return out;
}

Result<int> CardMerge::merge(db::Transaction *transaction, const QList<CardRecord> &cards,
                             const QMap<QString, QVariant> &choices)
{
    if (cards.size() < 2)
        return Error{QStringLiteral("Birleştirmek için en az iki kart gerekir."), {}};
    const CardRecord keep = merged(cards, choices);
    QStringList sets;
    // Every import column is written, so a column the merged card lacks is bound as an empty
    // QVariant rather than left as it was.
    for (const QString &column : CardStore::importColumns())
        sets << column + QStringLiteral(" = :") + column;
    db::Statement update(
        transaction,
        QStringLiteral("UPDATE KART SET %1 WHERE KART_ID = :KART_ID").arg(sets.join(QStringLiteral(", "))));
    for (const QString &column : CardStore::importColumns()) {
        QVariant v = keep.fields.value(column);
        if (v.typeId() == QMetaType::QDate)
            v = QDateTime(v.toDate(), QTime(0, 0));
        update.setParam(column, v);
    }
    update.setParam(QStringLiteral("KART_ID"), keep.id);
    auto fail = [transaction](const Error &e) -> Result<int> {
        (void)transaction->rollback();
        return e;
    };
    Result<int> updated = update.execute();
    if (!updated)
        return fail(updated.error());
    // Exactly one row must change; otherwise the merge is rolled back before anything is deleted.
    if (updated.value() != 1)
        return fail(Error{QStringLiteral("Kart %1 bulunamadı; birleştirme yapılmadı.").arg(keep.id), {}});
    db::Statement remove(transaction, QStringLiteral("DELETE FROM KART WHERE KART_ID = :ID"));
    for (const CardRecord &c : cards) {
        if (c.id == keep.id)
            continue;
        remove.setParam(QStringLiteral("ID"), c.id);
        if (auto removed = remove.execute(); !removed)
            return fail(removed.error());
    }
    if (auto committed = transaction->commit(); !committed)
        return fail(committed.error());
    return keep.id;
}

} // namespace lorvan::cardio
