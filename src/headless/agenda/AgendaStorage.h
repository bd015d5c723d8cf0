#pragma once

#include "core/Result.h"
#include "core/agenda/AgendaEvent.h"
#include "core/agenda/Occurrence.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

namespace lorvan::agenda {

// The agenda's events in table AJANDA, for both programs.
//
// How the agenda's values sit in the columns (both programs read and write them alike):
// - TYPE: 0 a plain event; 1 the pattern of a series; 3 an occurrence of a series changed on its
//   own; 4 an occurrence of a series deleted on its own. An occurrence that was not changed has no
//   row: it is worked out from the pattern.
// - PARENTID and RECURRENCEINDEX: for TYPE 3 and 4, the pattern's AJANDA_ID and the occurrence's
//   number in the series (from 0, in time order); NULL otherwise.
// - RECURRENCEINFO (pattern only): iCalendar content lines, "RRULE:" with the rule as RFC 5545
//   writes it, and where needed "EXDATE:" and "RDATE:" with comma-separated local times
//   (yyyyMMddTHHmmss). libical reads and expands it. A text libical cannot read leaves the row a
//   plain event at its own START1 and FINIS (reported once in the log).
// - START1, FINIS: local times. A pattern holds its first occurrence's time; an all-day event runs
//   from 00:00 of its first day to 00:00 after its last.
// - OPTIONS: bit 0x01 all-day event, bit 0x02 reminder on; the other bits are kept as they are.
// - STATE: 0 free, 1 tentative, 2 busy, 3 out of office. LABELCOLOR: the label's colour, 0 none.
// - REMINDERMINUTES: the reminder's lead before the start. REMINDERDATE: when the reminder is next
//   due (NULL: nothing to remind). REMINDERRESOURCES (series only): the number of the occurrence the
//   reminder is for, as ASCII digits. See ReminderSchedule.
// - ACTUALSTART, ACTUALFINISH: the whole span: the event's own time, or from the series' first start
//   to its last finish, 31.12.9999 23:59:59 for a series without end. A period reads only the rows
//   whose span meets it.
// - RESOURCEID stays NULL (no resources). SYNCID: the UID of an event taken from an iCalendar file,
//   NULL otherwise (a UID the column cannot hold is kept as "sha1:" and its hash). SPORTID: unused,
//   carried unchanged.
//
// Every change is committed at once through the transaction the caller gives (commit retaining),
// so that the database posts "AJANDA" to the other programs. A refused change leaves the database
// as it was and comes back as an error with the database's text.
class AgendaStorage : public QObject {
    Q_OBJECT
public:
    explicit AgendaStorage(db::Transaction *transaction, QObject *parent = nullptr);

    db::Transaction *transaction() const { return m_transaction; }

    // Reading.
    // The rows whose span meets [from, to), with the changed and deleted occurrences of the series
    // among them.
    Result<QList<AgendaEvent>> rowsMeeting(const QDateTime &from, const QDateTime &to) const;
    // What the period shows: plain events, occurrences of series, changed occurrences, by start.
    Result<QList<Occurrence>> occurrences(const QDateTime &from, const QDateTime &to) const;
    // Every row ("SELECT * FROM AJANDA").
    Result<QList<AgendaEvent>> allRows() const;
    // One row again, after a change (error when it is gone).
    Result<AgendaEvent> row(int id) const;
    // The plain events and patterns that came with this UID.
    Result<QList<AgendaEvent>> rowsWithSyncId(const QString &uid) const;

    // Changes; each is committed at once.
    // Stores a new event: the key from GEN_AJANDA_ID, its span, and its reminder from now. Returns
    // the key.
    Result<int> insert(const AgendaEvent &event);
    // Stores a changed event. Its span is worked out again, and its reminder too when its time, its
    // reminder or its recurrence changed.
    Result<void> update(const AgendaEvent &event);
    // Deletes an event; a pattern takes its changed and deleted occurrences with it.
    Result<void> remove(int id);
    // One occurrence of a series changed on its own: stored as a row of TYPE 3 (a changed
    // occurrence that has its row already is updated). Returns the row's key.
    Result<int> changeOccurrence(const Occurrence &occurrence, const AgendaEvent &changed);
    // One occurrence of a series deleted on its own (TYPE 4); a changed occurrence becomes deleted.
    Result<void> deleteOccurrence(const Occurrence &occurrence);
    // Only the reminder's columns (the reminder engine's dismiss and snooze).
    Result<void> storeReminder(const AgendaEvent &event);

    // Several inserts as one change (the iCalendar import): nothing is committed until
    // commitBatch(), and rollbackBatch() drops them all.
    void beginBatch();
    Result<void> commitBatch();
    void rollbackBatch();

    // The numbers of a pattern's occurrences that have rows of their own.
    Result<QSet<int>> replacedOccurrences(int patternId) const;

signals:
    // After a committed change, so that a view reads only that row again.
    void rowStored(int id);
    void rowRemoved(int id);

private:
    Result<QList<AgendaEvent>> select(const QString &sql, const QDateTime &from = {}, const QDateTime &to = {}) const;
    Result<int> nextKey();
    Result<void> write(const QString &sql, const AgendaEvent &event, int oldId);
    Result<void> commit();
    void prepare(AgendaEvent &event) const;

    QPointer<db::Transaction> m_transaction;
    bool m_batch = false;
    // The period's two queries, prepared once (see select()).
    mutable std::map<QString, std::unique_ptr<db::Statement>> m_periodStatements;
};

} // namespace lorvan::agenda
