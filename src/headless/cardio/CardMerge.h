#pragma once

#include "core/Result.h"
#include "headless/cardio/CardRecord.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

namespace lorvan::db {
class Transaction;
}

namespace lorvan::cardio {

// Merges a group of duplicate cards into the oldest one (the smallest KART_ID), in one
// transaction. For each column whose values differ the caller says which to keep; a column filled
// on one card only keeps that value; NOTLAR and ISTIHBARAT keep every card's text, joined in the
// cards' order.
class CardMerge {
public:
    static Result<QList<CardRecord>> load(db::Transaction *transaction, const QList<int> &ids);
    // Columns (of CardStore::importColumns) with two or more different non-empty values, the
    // joined texts aside.
    static QStringList conflicts(const QList<CardRecord> &cards);
    // The kept card's values: the choice for each conflict (a missing choice keeps the oldest
    // card's value), the one value where there is one, the joined texts.
    static CardRecord merged(const QList<CardRecord> &cards, const QMap<QString, QVariant> &choices);
    // Stores the merged values on the oldest card and deletes the others; commits.
    static Result<int> merge(db::Transaction *transaction, const QList<CardRecord> &cards,
                             const QMap<QString, QVariant> &choices);
    static bool isJoinedText(const QString &column);
};

} // namespace lorvan::cardio
