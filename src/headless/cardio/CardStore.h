#pragma once

#include "core/Result.h"
#include "headless/cardio/CardRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan::db {
class Transaction;
}

namespace lorvan::cardio {

// What an import will do, decided before anything is written: the cards that go in and the cards
// left out with the reason (a text Windows-1254 cannot hold, a text too long for its column),
// each named by its place in the file and its name.
struct ImportPlan {
    QList<CardRecord> accepted;
    QStringList skipped; // one reason per card left out
    QStringList warnings; // cards that go in, but not quite as written ("… notlara eklendi")

    // "142 kart eklenecek, 3 kart atlanacak: …"
    QString summary() const;
};

// Cards that an import added, so that the import can be taken back as a whole.
struct ImportedCards {
    QList<int> cardIds;
    QStringList addedGroups;
};

// KART rows in and out: the import plan and its one-transaction insert, undoing an import,
// and reading cards back for export.
class CardStore {
public:
    // The KART columns a file may fill, in the order the insert names them.
    static const QStringList &importColumns();
    // The longest text (in characters) of each text column of KART, read from the database.
    static Result<QHash<QString, int>> columnWidths(db::Transaction *transaction);
    // Checks every card; no card is changed to fit.
    static ImportPlan plan(const QList<CardRecord> &records, const QHash<QString, int> &widths);
    // Inserts the accepted cards (new KART_IDs from the generator, KAYIT_TARIHI today) and the
    // group names that GRUP does not hold yet, and commits; on an error nothing stays.
    static Result<ImportedCards> insert(db::Transaction *transaction, const ImportPlan &plan);
    // Removes what an import added (the cards and the groups it created) and commits.
    static Result<void> undo(db::Transaction *transaction, const ImportedCards &imported);
    // The cards of a query over KART (SELECT * FROM KART …) as records, in the query's order.
    static Result<QList<CardRecord>> read(db::Transaction *transaction, const QString &selectSql);
};

} // namespace lorvan::cardio
