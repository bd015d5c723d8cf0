/*
 * Moves cards between CardRecord lists and the KART table. An import takes two steps: plan checks
 * every record against the widths from columnWidths and the Windows-1254 character set and splits
 * the records into accepted and skipped, then insert writes the accepted cards and new group names
 * in one transaction and returns what it added, which undo takes to delete them again. read turns
 * the rows of a SELECT over KART back into records through the same column list insert uses.
 * insert and undo commit on success and roll back on an error.
 */
#include "headless/cardio/CardStore.h"

#include "core/Clock.h"
#include "core/text/Windows1254.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

namespace lorvan::cardio {

using db::Statement;

QString ImportPlan::summary() const
{
    QString text = QStringLiteral("%1 kart eklenecek, %2 kart atlanacak").arg(accepted.size()).arg(skipped.size());
    if (!skipped.isEmpty())
        text += QStringLiteral(": ") + skipped.join(QStringLiteral("; "));
    return text + QLatin1Char('.');
}

const QStringList &CardStore::importColumns()
{
    // Order matters: insert names columns and parameters in this order, and read maps result
    // columns to names by position in it.
    static const QStringList columns = {
        QStringLiteral("ADI"),           QStringLiteral("SOYADI"),        QStringLiteral("UNVANI"),
        QStringLiteral("KARIYER"),       QStringLiteral("MESLEGI"),       QStringLiteral("GRUP"),
        QStringLiteral("OZEL_KOD_1"),    QStringLiteral("OZEL_KOD_2"),    QStringLiteral("OZEL_KOD_3"),
        QStringLiteral("IS_ADRES_1"),    QStringLiteral("IS_ADRES_2"),    QStringLiteral("IS_IL"),
        QStringLiteral("IS_ILCE"),       QStringLiteral("IS_TEL_1"),      QStringLiteral("IS_TEL_2"),
        QStringLiteral("IS_DAHILI_1"),   QStringLiteral("IS_DAHILI_2"),   QStringLiteral("IS_POSTA_KODU"),
        QStringLiteral("FAKS"),          QStringLiteral("WEB"),           QStringLiteral("MAIL"),
        QStringLiteral("VERGI_DAIRESI"), QStringLiteral("VERGI_NO"),      QStringLiteral("BANKA_1"),
        QStringLiteral("BANKA_2"),       QStringLiteral("HESAP_NO_1"),    QStringLiteral("HESAP_NO_2"),
        QStringLiteral("EV_ADRES_1"),    QStringLiteral("EV_ADRES_2"),    QStringLiteral("EV_IL"),
        QStringLiteral("EV_ILCE"),       QStringLiteral("EV_TEL"),        QStringLiteral("CEP_TEL_1"),
        QStringLiteral("CEP_TEL_2"),     QStringLiteral("EV_POSTA_KODU"), QStringLiteral("SICIL_NO"),
        QStringLiteral("NICK_NAME"),     QStringLiteral("DOGUM_YERI"),    QStringLiteral("DOGUM_TARIHI"),
        QStringLiteral("BAGKUR"),        QStringLiteral("SSK"),           QStringLiteral("NOTLAR"),
        QStringLiteral("ISTIHBARAT"),    QStringLiteral("KART_RESMI"),    QStringLiteral("FIRMA_SAHIS"),
        QStringLiteral("TCKIMLIK")};
    return columns;
}

Result<QHash<QString, int>> CardStore::columnWidths(db::Transaction *transaction)
{
    // Names are trimmed in SQL and again in Qt so they match importColumns; only columns with a
    // character length appear, so a column missing from the hash gets no length check in plan.
    Statement q(transaction,
                QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "WHERE RF.RDB$RELATION_NAME = 'KART' AND F.RDB$CHARACTER_LENGTH IS NOT NULL"));
    if (auto opened = q.open(); !opened)
        return opened.error();
    QHash<QString, int> widths;
    while (q.next())
        widths.insert(q.value(0).toString().trimmed(), q.value(1).toInt());
    // A fetch failure also ends the loop; a non-empty fetch error makes the result an error
    // instead of a partial hash.
    if (!q.fetchError().message.isEmpty())
        return q.fetchError();
    return widths;
}

namespace {
QString cardName(const CardRecord &r, int index)
{
    // Cards are numbered from 1 by position in the list given, with the file line when known: 3.
    // kart (satır 5) "Ali Veli".
    QString where = QStringLiteral("%1. kart").arg(index + 1);
    if (r.sourceLine > 0)
        where += QStringLiteral(" (satır %1)").arg(r.sourceLine);
    return where + QStringLiteral(" \"") + r.label() + QLatin1Char('"');
}
} // namespace

ImportPlan CardStore::plan(const QList<CardRecord> &records, const QHash<QString, int> &widths)
{
    ImportPlan plan;
    for (int i = 0; i < records.size(); ++i) {
        const CardRecord &r = records.at(i);
        // The record's own faults come first; the checks below add to them.
        QStringList faults = r.faults;
        for (auto it = r.fields.cbegin(); it != r.fields.cend(); ++it) {
            // Only texts are checked; dates and picture bytes pass as they are.
            if (it.value().typeId() != QMetaType::QString)
                continue;
            const QString value = it.value().toString();
            if (!text::Windows1254::canEncode(value)) {
                // Only the first character Windows-1254 cannot hold is named, and the width check
                // is skipped for that field.
                QString bad;
                for (const QChar c : value)
                    if (!text::Windows1254::canEncode(QString(c))) {
                        bad = c;
                        break;
                    }
                faults << QStringLiteral("%1 alanındaki \"%2\" harfi Windows-1254 ile yazılamaz").arg(it.key(), bad);
                continue;
            }
            // A 10-character column holding "Ankara Merkez" (13 characters) adds a fault; width 0
            // means no check.
            const int width = widths.value(it.key(), 0);
            if (width > 0 && value.size() > width)
                faults << QStringLiteral("%1 alanı en çok %2 karakter alır, %3 karakter var")
                              .arg(it.key())
                              .arg(width)
                              .arg(value.size());
        }
        // A card with any fault is skipped whole, with all its reasons; warnings are passed on
        // only for cards that go in.
        if (!faults.isEmpty()) {
            plan.skipped << cardName(r, i) + QStringLiteral(": ") + faults.join(QStringLiteral(", "));
            continue;
        }
        for (const QString &w : r.warnings)
            plan.warnings << cardName(r, i) + QStringLiteral(": ") + w;
        plan.accepted << r;
    }
    return plan;
}

Result<ImportedCards> CardStore::insert(db::Transaction *transaction, const ImportPlan &plan)
{
    ImportedCards done;
    auto fail = [transaction](const Error &e) -> Result<ImportedCards> {
        (void)transaction->rollback();
        return e;
    };
    const int count = static_cast<int>(plan.accepted.size());
    // Nothing to insert: the transaction is neither committed nor rolled back.
    if (count == 0)
        return done;
    // One generator step reserves every key at once.
    Statement gen(transaction, QStringLiteral("SELECT GEN_ID(GEN_KART_ID, %1) FROM RDB$DATABASE").arg(count));
    Result<QVariant> last = gen.scalar();
    if (!last)
        return fail(last.error());
    // GEN_ID adds count to the generator and returns the new value: at 100 with three cards it
    // returns 103, and the cards get 101, 102 and 103.
    const int firstId = last.value().toInt() - count + 1;

    QStringList names = importColumns();
    QStringList params;
    for (const QString &c : names)
        params << QLatin1Char(':') + c;
    Statement insert(transaction,
                     QStringLiteral("INSERT INTO KART (KART_ID, KAYIT_TARIHI, %1) VALUES (:KART_ID, :KAYIT, %2)")
                         .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    const QDateTime today(Clock::today(), QTime(0, 0));
    QSet<QString> groups;
    for (int i = 0; i < count; ++i) {
        const CardRecord &r = plan.accepted.at(i);
        insert.setParam(QStringLiteral("KART_ID"), firstId + i);
        insert.setParam(QStringLiteral("KAYIT"), today);
        for (const QString &c : names) {
            // A column the record lacks is bound as an empty QVariant; a QDate is bound as
            // midnight of that day, which read() cuts back to the date.
            QVariant v = r.fields.value(c);
            if (v.typeId() == QMetaType::QDate)
                v = QDateTime(v.toDate(), QTime(0, 0));
            insert.setParam(c, v);
        }
        if (auto ran = insert.execute(); !ran)
            return fail(Error{cardName(r, i) + QStringLiteral(": ") + ran.error().message, ran.error().codes});
        done.cardIds << firstId + i;
        if (r.has(QStringLiteral("GRUP")))
            groups.insert(r.text(QStringLiteral("GRUP")).trimmed());
    }
    // Group names the cards carry and GRUP lacks, so that the editor's list offers them.
    QStringList sorted(groups.cbegin(), groups.cend());
    // Sorted so new groups are inserted, and numbered by the generator, in name order whatever the
    // cards' order.
    std::sort(sorted.begin(), sorted.end());
    for (const QString &g : std::as_const(sorted)) {
        Statement exists(transaction, QStringLiteral("SELECT COUNT(*) FROM GRUP WHERE GRUP_ADI = :G"));
        exists.setParam(QStringLiteral("G"), g);
        Result<QVariant> n = exists.scalar();
        if (!n)
            return fail(n.error());
        // A group already in GRUP is neither added nor listed in addedGroups, so undo leaves it.
        if (n.value().toInt() > 0)
            continue;
        Statement add(transaction, QStringLiteral("INSERT INTO GRUP (GRUP_ID, GRUP_ADI) "
                                                  "VALUES (GEN_ID(GEN_GRUP_ID, 1), :G)"));
        add.setParam(QStringLiteral("G"), g);
        if (auto ran = add.execute(); !ran)
            return fail(ran.error());
        done.addedGroups << g;
    }
    if (auto committed = transaction->commit(); !committed)
        return fail(committed.error());
    return done;
}

Result<void> CardStore::undo(db::Transaction *transaction, const ImportedCards &imported)
{
    // The first failed deletion rolls back every deletion already made.
    Statement del(transaction, QStringLiteral("DELETE FROM KART WHERE KART_ID = :ID"));
    for (int id : imported.cardIds) {
        del.setParam(QStringLiteral("ID"), id);
        if (auto ran = del.execute(); !ran) {
            (void)transaction->rollback();
            return ran.error();
        }
    }
    Statement delGroup(transaction, QStringLiteral("DELETE FROM GRUP WHERE GRUP_ADI = :G"));
    for (const QString &g : imported.addedGroups) {
        delGroup.setParam(QStringLiteral("G"), g);
        if (auto ran = delGroup.execute(); !ran) {
            (void)transaction->rollback();
            return ran.error();
        }
    }
    if (auto committed = transaction->commit(); !committed) {
        (void)transaction->rollback();
        return committed.error();
    }
    return success();
}

Result<QList<CardRecord>> CardStore::read(db::Transaction *transaction, const QString &selectSql)
{
    Statement q(transaction, selectSql);
    if (auto opened = q.open(); !opened)
        return opened.error();
    QList<int> indexes;
    for (const QString &c : importColumns())
        indexes << q.columnIndex(c);
    // KART_ID and ADI_SOYADI are looked up apart from importColumns; a query without them leaves
    // id 0 and no name.
    const int idColumn = q.columnIndex(QStringLiteral("KART_ID"));
    const int nameColumn = q.columnIndex(QStringLiteral("ADI_SOYADI"));
    QList<CardRecord> records;
    while (q.next()) {
        CardRecord r;
        if (idColumn >= 0)
            r.id = q.value(idColumn).toInt();
        // Made by the database from the names; read for lists, never written.
        if (nameColumn >= 0)
            r.set(QStringLiteral("ADI_SOYADI"), q.value(nameColumn));
        for (int i = 0; i < indexes.size(); ++i) {
            // A column the query did not select is skipped, so a narrower SELECT gives records
            // with fewer fields.
            if (indexes.at(i) < 0)
                continue;
            QVariant v = q.value(indexes.at(i));
            // Timestamps are cut to the day, the form CardRecord keeps; set() drops nulls and
            // empty strings, so has() is false for them.
            if (v.typeId() == QMetaType::QDateTime)
                v = v.toDateTime().date();
            r.set(importColumns().at(i), v);
        }
        records << r;
    }
    if (!q.fetchError().message.isEmpty())
        return q.fetchError();
    return records;
}

} // namespace lorvan::cardio
