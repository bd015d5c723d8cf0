/*
 * Reads and writes agenda rows of the AJANDA table through db::Statement on one shared
 * db::Transaction, turning each row into an AgendaEvent with AjandaColumns. Period queries fetch
 * the rows whose span meets a range and also the changed or deleted occurrence rows of the
 * matching series, and OccurrenceExpander turns them into occurrences. Inserts and updates
 * recompute the stored span and, where needed, the reminder, then commit retaining at once; a
 * failed commit is rolled back retaining so it never rides along with a later one. Between
 * beginBatch() and commitBatch() or rollbackBatch() the per-write commits are skipped and one
 * commit or rollback covers them all.
 */
#include "headless/agenda/AgendaStorage.h"

#include "core/Clock.h"
#include "core/agenda/OccurrenceExpander.h"
#include "core/agenda/ReminderSchedule.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/agenda/AjandaColumns.h"

#include <QHash>
#include <QSet>

namespace lorvan::agenda {

namespace {

// A span that is not stored (a row written by hand) is worked out; the query lets such rows through.
const QString kSpanCondition = QStringLiteral("((ACTUALSTART < :TO AND ACTUALFINISH >= :FROM) OR ACTUALSTART IS NULL "
                                              "OR ACTUALFINISH IS NULL)");

// Shared head of every row query here, so each one reads the same column list.
QString selectFrom()
{
    return QStringLiteral("SELECT ") + AjandaColumns::selectList() + QStringLiteral(" FROM AJANDA");
}

Error noTransaction() { return Error{QStringLiteral("Ajanda için veritabanı bağlantısı yok."), {}}; }

// True when the start, reminder minutes, recurrence rule or type differs, or when a reminder is
// switched on; switching it off alone does not count.
bool timingChanged(const AgendaEvent &before, const AgendaEvent &after)
{
    return before.start != after.start || before.reminderMinutes != after.reminderMinutes
           || before.recurrenceInfo != after.recurrenceInfo || before.type != after.type
           || (!before.hasReminder() && after.hasReminder());
}

} // namespace

AgendaStorage::AgendaStorage(db::Transaction *transaction, QObject *parent)
    : QObject(parent), m_transaction(transaction)
{ }

Result<QList<AgendaEvent>> AgendaStorage::select(const QString &sql, const QDateTime &from, const QDateTime &to) const
{
    if (!m_transaction)
        return noTransaction();
    // The queries of a period are the same text every time: they are prepared once and kept.
    const bool kept = sql.contains(QLatin1String(":FROM"));
    std::unique_ptr<db::Statement> own;
    db::Statement *running = nullptr;
    if (kept) {
        // The statement is kept in m_periodStatements under its SQL text, so a later call with the
        // same text reuses it and only binds FROM and TO again; every other query gets a statement
        // that is freed on return.
        std::unique_ptr<db::Statement> &slot = m_periodStatements[sql];
        if (!slot)
            slot = std::make_unique<db::Statement>(m_transaction, sql);
        running = slot.get();
    } else {
        own = std::make_unique<db::Statement>(m_transaction, sql);
        running = own.get();
    }
    db::Statement &statement = *running;
    // Parameters are set only when the text names them, so the same function serves queries
    // without a period.
    if (statement.hasParam(QStringLiteral("FROM")))
        statement.setParam(QStringLiteral("FROM"), from);
    if (statement.hasParam(QStringLiteral("TO")))
        statement.setParam(QStringLiteral("TO"), to);
    if (Result<void> opened = statement.open(); !opened)
        return opened.error();
    QList<AgendaEvent> rows;
    QList<int> positions;
    while (statement.next())
        rows.append(AjandaColumns::read(statement, positions));
    // Copied before close(), so the error checked is the one next() stopped on; an empty message
    // means the rows ended normally.
    const Error fetchError = statement.fetchError();
    statement.close();
    if (!fetchError.message.isEmpty())
        return fetchError;
    return rows;
}

Result<QList<AgendaEvent>> AgendaStorage::rowsMeeting(const QDateTime &from, const QDateTime &to) const
{
    Result<QList<AgendaEvent>> spanning = select(selectFrom() + QStringLiteral(" WHERE ") + kSpanCondition, from, to);
    if (!spanning)
        return spanning;
    // The changed and deleted occurrences of those series, wherever they were moved to. The range
    // from the least INTEGER holds every PARENTID that is not NULL and, unlike IS NOT NULL, lets the
    // engine walk the index of PARENTID rather than the whole table.
    Result<QList<AgendaEvent>> replacing =
        select(selectFrom()
                   + QStringLiteral(" WHERE PARENTID >= -2147483648 AND PARENTID IN "
                                    "(SELECT AJANDA_ID FROM AJANDA WHERE TYPE = 1 AND ")
                   + kSpanCondition + QLatin1Char(')'),
               from, to);
    if (!replacing)
        return replacing;

    // Merges both lists, keeping the first row of each id, so a row returned by both queries
    // appears once.
    QList<AgendaEvent> out;
    QSet<int> seen;
    for (const QList<AgendaEvent> *list : {&spanning.value(), &replacing.value()}) {
        for (const AgendaEvent &e : *list) {
            if (seen.contains(e.id))
                continue;
            // Rows without a stored span pass the SQL condition regardless, so their span is
            // worked out here and kept only if it meets the range: for a range from 10:00 to 12:00
            // a span from 11:00 to 13:00 is kept (11:00 < 12:00 and 13:00 >= 10:00), while one
            // starting at 12:00 is dropped. Rows from the second query are kept as they are.
            if ((!e.actualStart.isValid() || !e.actualFinish.isValid()) && list == &spanning.value()) {
                const auto [first, last] = OccurrenceExpander::actualSpan(e);
                if (!(first < to && last >= from))
                    continue;
            }
            seen.insert(e.id);
            out.append(e);
        }
    }
    return out;
}

Result<QList<Occurrence>> AgendaStorage::occurrences(const QDateTime &from, const QDateTime &to) const
{
    Result<QList<AgendaEvent>> rows = rowsMeeting(from, to);
    if (!rows)
        return rows.error();
    return OccurrenceExpander::expand(rows.value(), from, to);
}

// The text has no :FROM, so it runs on a statement of its own each time.
Result<QList<AgendaEvent>> AgendaStorage::allRows() const { return select(selectFrom()); }

Result<AgendaEvent> AgendaStorage::row(int id) const
{
    // The id is written into the text, so this query is not kept; an empty result is reported as
    // the row having vanished.
    Result<QList<AgendaEvent>> rows = select(selectFrom() + QStringLiteral(" WHERE AJANDA_ID = %1").arg(id));
    if (!rows)
        return rows.error();
    if (rows->isEmpty())
        return Error{QStringLiteral("Ajandada %1 numaralı olay bulunamadı; başka bir program silmiş olabilir.").arg(id),
                     {}};
    return rows->first();
}

Result<QList<AgendaEvent>> AgendaStorage::rowsWithSyncId(const QString &uid) const
{
    if (!m_transaction)
        return noTransaction();
    // Only rows of TYPE 0 or 1 are matched; the same UID on rows of other types is ignored.
    db::Statement statement(m_transaction, selectFrom() + QStringLiteral(" WHERE SYNCID = :SYNCID AND TYPE IN (0, 1)"));
    statement.setParam(QStringLiteral("SYNCID"), uid);
    if (Result<void> opened = statement.open(); !opened)
        return opened.error();
    QList<AgendaEvent> rows;
    QList<int> positions;
    while (statement.next())
        rows.append(AjandaColumns::read(statement, positions));
    return rows;
}

Result<QSet<int>> AgendaStorage::replacedOccurrences(int patternId) const
{
    if (!m_transaction)
        return noTransaction();
    db::Statement statement(
        m_transaction, QStringLiteral("SELECT RECURRENCEINDEX FROM AJANDA WHERE PARENTID = :ID AND TYPE IN (3, 4)"));
    statement.setParam(QStringLiteral("ID"), qint32(patternId));
    if (Result<void> opened = statement.open(); !opened)
        return opened.error();
    QSet<int> out;
    while (statement.next())
        if (!statement.value(0).isNull())
            out.insert(statement.value(0).toInt());
    return out;
}

Result<int> AgendaStorage::nextKey()
{
    if (!m_transaction)
        return noTransaction();
    db::Statement statement(
        m_transaction,
        QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(QStringLiteral("GEN_AJANDA_ID")).arg(1));
    Result<QVariant> key = statement.scalar();
    if (!key)
        return key.error();
    return key->toInt();
}

void AgendaStorage::prepare(AgendaEvent &event) const
{
    // Stores the span worked out from the event, so later period queries can match the row by its
    // columns.
    const auto [first, last] = OccurrenceExpander::actualSpan(event);
    event.actualStart = first;
    event.actualFinish = last;
}

Result<void> AgendaStorage::commit()
{
    // Inside a batch the change stays uncommitted until commitBatch().
    if (m_batch)
        return success();
    // A failed commit is rolled back retaining so the change is not committed along with a later
    // one.
    if (Result<void> done = m_transaction->commitRetaining(); !done) {
        (void)m_transaction->rollbackRetaining();
        return done;
    }
    return success();
}

Result<void> AgendaStorage::write(const QString &sql, const AgendaEvent &event, int oldId)
{
    if (!m_transaction)
        return noTransaction();
    db::Statement statement(m_transaction, sql);
    AjandaColumns::bind(statement, event);
    // Set only when the text names it; oldId also goes into the not-found message.
    if (statement.hasParam(QStringLiteral("OLD_AJANDA_ID")))
        statement.setParam(QStringLiteral("OLD_AJANDA_ID"), qint32(oldId));
    Result<int> done = statement.execute();
    if (!done)
        return done.error();
    // Zero affected rows is reported as the row being gone.
    if (done.value() == 0)
        return Error{
            QStringLiteral("Ajandada %1 numaralı olay bulunamadı; başka bir program silmiş olabilir.").arg(oldId), {}};
    return success();
}

Result<int> AgendaStorage::insert(const AgendaEvent &event)
{
    AgendaEvent e = event;
    // An id of zero asks the generator for a new key; any other id is written as given.
    if (e.id == 0) {
        Result<int> key = nextKey();
        if (!key)
            return key.error();
        e.id = key.value();
    }
    prepare(e);
    // A deletion marker carries no reminder; every other row gets its reminder set afresh from the
    // current time.
    if (e.type == EventType::Deleted) {
        e.setReminder(false);
        e.reminderDate = QDateTime();
    } else {
        ReminderSchedule::reset(e, Clock::now());
    }
    if (Result<void> written = write(AjandaColumns::insertSql(), e, e.id); !written) {
        // In a batch the rollback is left to rollbackBatch(), which drops all of the batch's
        // writes together.
        if (!m_batch)
            (void)m_transaction->rollbackRetaining();
        return written.error();
    }
    if (Result<void> committed = commit(); !committed)
        return committed.error();
    // No signal is emitted inside a batch.
    if (!m_batch)
        emit rowStored(e.id);
    return e.id;
}

Result<void> AgendaStorage::update(const AgendaEvent &event)
{
    // Reading the stored row first both checks that it still exists and supplies the old values to
    // compare.
    Result<AgendaEvent> before = row(event.id);
    if (!before)
        return before.error();
    AgendaEvent e = event;
    prepare(e);
    const bool ruleChanged = before->isPattern() && (!e.isPattern() || before->recurrenceInfo != e.recurrenceInfo);
    if (timingChanged(before.value(), e)) {
        QSet<int> replaced;
        // When the rule changed, replaced stays empty: the rows it would list are deleted below.
        if (e.isPattern() && !ruleChanged) {
            Result<QSet<int>> r = replacedOccurrences(e.id);
            if (!r)
                return r.error();
            replaced = r.value();
        }
        ReminderSchedule::reset(e, Clock::now(), replaced);
    }
    if (Result<void> written = write(AjandaColumns::updateSql(), e, event.id); !written) {
        (void)m_transaction->rollbackRetaining();
        return written;
    }
    if (ruleChanged) {
        // The numbers of the occurrences belong to the old rule: their own rows go with it.
        db::Statement drop(m_transaction, QStringLiteral("DELETE FROM AJANDA WHERE PARENTID = :ID AND TYPE IN (3, 4)"));
        drop.setParam(QStringLiteral("ID"), qint32(e.id));
        if (Result<int> dropped = drop.execute(); !dropped) {
            (void)m_transaction->rollbackRetaining();
            return dropped.error();
        }
    }
    // The update and the deletion of the occurrence rows share one commit, and a failed commit
    // rolls both back.
    if (Result<void> committed = commit(); !committed)
        return committed;
    emit rowStored(e.id);
    return success();
}

Result<void> AgendaStorage::remove(int id)
{
    if (!m_transaction)
        return noTransaction();
    db::Statement statement(m_transaction,
                            QStringLiteral("DELETE FROM AJANDA WHERE AJANDA_ID = :ID OR PARENTID = :ID"));
    statement.setParam(QStringLiteral("ID"), qint32(id));
    if (Result<int> done = statement.execute(); !done)
        return done.error();
    if (Result<void> committed = commit(); !committed)
        return committed;
    emit rowRemoved(id);
    return success();
}

Result<int> AgendaStorage::changeOccurrence(const Occurrence &occurrence, const AgendaEvent &changed)
{
    // A row outside a series is changed in place and keeps its id.
    if (!occurrence.isOfSeries()) {
        if (Result<void> done = update(changed); !done)
            return done.error();
        return changed.id;
    }
    AgendaEvent e = changed;
    // The occurrence becomes a row of its own, tied to its series by PARENTID and RECURRENCEINDEX,
    // with no rule and no reminder resources of its own.
    e.type = EventType::Changed;
    e.parentId = occurrence.patternId;
    e.recurrenceIndex = occurrence.index;
    e.recurrenceInfo.clear();
    e.reminderResources.clear();
    // An occurrence already stored as a row is updated under that row's id.
    if (!occurrence.isGenerated()) {
        e.id = occurrence.row().id;
        if (Result<void> done = update(e); !done)
            return done.error();
        return e.id;
    }
    // A generated occurrence has no row yet: id 0 makes insert() take a new key.
    e.id = 0;
    e.reminderDate = QDateTime(); // its own reminder, from its own start
    return insert(e);
}

Result<void> AgendaStorage::deleteOccurrence(const Occurrence &occurrence)
{
    if (!occurrence.isOfSeries())
        return remove(occurrence.row().id);
    // A series occurrence is deleted by storing a Deleted marker row for its index rather than
    // touching the series row.
    AgendaEvent e = occurrence.event();
    e.type = EventType::Deleted;
    e.parentId = occurrence.patternId;
    e.recurrenceIndex = occurrence.index;
    e.recurrenceInfo.clear();
    e.reminderResources.clear();
    e.setReminder(false);
    e.reminderDate = QDateTime();
    // An existing row for this occurrence becomes the marker; otherwise a new marker row is
    // inserted.
    if (!occurrence.isGenerated())
        return update(e);
    e.id = 0;
    if (Result<int> done = insert(e); !done)
        return done.error();
    return success();
}

Result<void> AgendaStorage::storeReminder(const AgendaEvent &event)
{
    if (!m_transaction)
        return noTransaction();
    // Writes only the reminder columns, so the start, span and rule stay as stored and nothing is
    // recomputed.
    db::Statement statement(m_transaction,
                            QStringLiteral("UPDATE AJANDA SET OPTIONS = :OPTIONS, REMINDERDATE = :REMINDERDATE, "
                                           "REMINDERRESOURCES = :REMINDERRESOURCES WHERE AJANDA_ID = :ID"));
    statement.setParam(QStringLiteral("OPTIONS"), qint32(event.options));
    // An invalid date and an empty resource text are stored as NULL.
    statement.setParam(QStringLiteral("REMINDERDATE"),
                       event.reminderDate.isValid() ? QVariant(event.reminderDate) : QVariant());
    statement.setParam(QStringLiteral("REMINDERRESOURCES"),
                       event.reminderResources.isEmpty() ? QVariant() : QVariant(event.reminderResources));
    statement.setParam(QStringLiteral("ID"), qint32(event.id));
    Result<int> done = statement.execute();
    if (!done)
        return done.error();
    // Zero affected rows means the event was deleted elsewhere after it was read.
    if (done.value() == 0)
        return Error{
            QStringLiteral("Ajandada %1 numaralı olay bulunamadı; başka bir program silmiş olabilir.").arg(event.id),
            {}};
    if (Result<void> committed = commit(); !committed)
        return committed;
    emit rowStored(event.id);
    return success();
}

// While set, commit() does nothing, and insert() neither rolls back on failure nor emits
// rowStored.
void AgendaStorage::beginBatch() { m_batch = true; }

Result<void> AgendaStorage::commitBatch()
{
    // The flag is cleared first so that commit() really commits everything written since
    // beginBatch().
    m_batch = false;
    return commit();
}

void AgendaStorage::rollbackBatch()
{
    m_batch = false;
    // Drops each uncommitted write since the last commit, which in a batch is the whole batch.
    if (m_transaction)
        (void)m_transaction->rollbackRetaining();
}

} // namespace lorvan::agenda
