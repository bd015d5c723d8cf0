/*
 * Exports stored rows to an iCalendar file, and imports a file's events without adding again what
 * an earlier import or this agenda's export already holds. The import parses the whole file first,
 * then inserts inside one storage batch. A series' master is inserted first, and its changed or
 * deleted occurrences are tied to it by occurrence number. Instances that match no occurrence
 * become plain events. A repeat is recognised by the SYNCID derived from the UID, or by a UID this
 * agenda's export wrote. Any failure rolls the batch back, so nothing is added.
 */
#include "headless/agenda/IcsTransfer.h"

#include "core/agenda/IcsReader.h"
#include "core/agenda/IcsWriter.h"
#include "core/agenda/OccurrenceExpander.h"
#include "core/agenda/Recurrence.h"
#include "core/text/Windows1254.h"
#include "headless/agenda/AgendaStorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lorvan::agenda {

namespace {

constexpr int kSyncIdLength = 100;

// Already in the agenda: a row with its UID, or the row this agenda's own export named.
Result<bool> alreadyStored(AgendaStorage &storage, const QString &syncId, const QString &uid)
{
    // A row with this SYNCID means the event was imported before. Otherwise the UID may be one the
    // export built from a row's key and start; that row counts only while it exists, has no SYNCID
    // and still starts at that time.
    Result<QList<AgendaEvent>> same = storage.rowsWithSyncId(syncId);
    if (!same)
        return same.error();
    if (!same->isEmpty())
        return true;
    QDateTime start;
    const int id = IcsWriter::idInOwnUid(uid, &start);
    if (id == 0)
        return false;
    Result<AgendaEvent> own = storage.row(id);
    // A failed row read, as when the row is gone, counts as "not stored" and does not stop the
    // import.
    return own.ok() && own->syncId.toString().isEmpty() && own->start == start;
}

Result<void> importOne(AgendaStorage &storage, const IcsEvent &ics, IcsTransfer::ImportCount &count)
{
    const QString syncId = IcsTransfer::syncIdFor(ics.uid);
    // Occurrences that do not fit the series (or came without it) are kept as plain events.
    auto addPlain = [&](const IcsEvent::Instance &instance) -> Result<void> {
        // A deleted occurrence that has no series to attach to is dropped and not counted.
        if (instance.event.type == EventType::Deleted)
            return success();
        // Each loose instance gets its own SYNCID: the UID, a slash and its recurrence id in ISO
        // form. Instances sharing a UID stay apart, and each one is recognised on a later import.
        const QString key =
            IcsTransfer::syncIdFor(ics.uid + QLatin1Char('/') + instance.recurrenceId.toString(Qt::ISODate));
        Result<bool> stored = alreadyStored(storage, key, QString());
        if (!stored)
            return stored.error();
        if (stored.value()) {
            ++count.skipped;
            return success();
        }
        AgendaEvent e = instance.event;
        e.type = EventType::Plain;
        e.syncId = key;
        if (Result<int> id = storage.insert(e); !id)
            return id.error();
        ++count.added;
        return success();
    };

    if (!ics.hasMaster) {
        for (const IcsEvent::Instance &instance : ics.instances)
            if (Result<void> r = addPlain(instance); !r)
                return r;
        return success();
    }

    Result<bool> stored = alreadyStored(storage, syncId, ics.uid);
    if (!stored)
        return stored.error();
    if (stored.value()) {
        ++count.skipped;
        return success();
    }
    AgendaEvent master = ics.event;
    master.syncId = syncId;
    Result<int> masterId = storage.insert(master);
    if (!masterId)
        return masterId.error();
    ++count.added;

    const Result<Recurrence> recurrence =
        master.isPattern() ? Recurrence::parse(master.recurrenceInfo) : Result<Recurrence>(Error{});
    for (const IcsEvent::Instance &instance : ics.instances) {
        const int index = recurrence ? recurrence->indexOf(master.start, instance.recurrenceId) : -1;
        if (index < 0) {
            if (Result<void> r = addPlain(instance); !r)
                return r;
            continue;
        }
        AgendaEvent e = instance.event;
        e.parentId = masterId.value();
        e.recurrenceIndex = index;
        e.syncId = syncId;
        // A deleted occurrence is stored at its own slot: it starts at the recurrence id and ends
        // at the finish finishFor() works out from the master.
        if (e.type == EventType::Deleted) {
            e.start = instance.recurrenceId;
            e.finish = OccurrenceExpander::finishFor(master, instance.recurrenceId);
        }
        // Occurrence rows are not counted; added counts the whole series once.
        if (Result<int> id = storage.insert(e); !id)
            return id.error();
    }
    return success();
}

} // namespace

QString IcsTransfer::syncIdFor(const QString &uid)
{
    // Example: a 150-character UID, or one holding a character Windows-1254 lacks, becomes "sha1:"
    // followed by the 40 hex digits of its UTF-8 hash, 45 characters in all.
    if (uid.size() <= kSyncIdLength && text::Windows1254::canEncode(uid))
        return uid;
    return QStringLiteral("sha1:")
           + QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex());
}

Result<int> IcsTransfer::exportFile(AgendaStorage &storage, const QString &path, const QDateTime &from,
                                    const QDateTime &to)
{
    Result<QList<AgendaEvent>> rows =
        from.isValid() && to.isValid() ? storage.rowsMeeting(from, to) : storage.allRows();
    if (!rows)
        return rows.error();
    const QByteArray text = IcsWriter::write(rows.value());

    // QSaveFile replaces path only on a successful commit(), so a failed write leaves the existing
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), file.errorString()), {}};
    if (file.write(text) != text.size() || !file.commit())
        return Error{QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), file.errorString()), {}};
    int events = 0;
    // Changed and deleted occurrences are written inside their series and are not counted.
    for (const AgendaEvent &e : rows.value())
        if (!e.isException())
            ++events;
    return events;
}

Result<IcsTransfer::ImportCount> IcsTransfer::importFile(AgendaStorage &storage, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.isFile())
        return Error{QStringLiteral("%1 bulunamadı.").arg(shown), {}};
    if (info.size() > IcsReader::MaxFileSize)
        return Error{QStringLiteral("%1 okunamadı: dosya çok büyük (en çok %2 MB).")
                         .arg(shown)
                         .arg(IcsReader::MaxFileSize / (1024 * 1024)),
                     {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1 okunamadı: %2").arg(shown, file.errorString()), {}};
    Result<QList<IcsEvent>> events = IcsReader::read(file.readAll());
    if (!events)
        return Error{shown + QStringLiteral(": ") + events.error().message, {}};

    ImportCount count;
    // Every insert waits for commitBatch(). A failure at any event, or at the commit itself, rolls
    // everything back, which is what the "nothing added" message reports.
    storage.beginBatch();
    for (const IcsEvent &ics : events.value()) {
        if (Result<void> r = importOne(storage, ics, count); !r) {
            storage.rollbackBatch();
            return Error{QStringLiteral("%1 alınamadı, hiçbir olay eklenmedi: %2").arg(shown, r.error().message), {}};
        }
    }
    if (Result<void> committed = storage.commitBatch(); !committed) {
        storage.rollbackBatch();
        return committed.error();
    }
    return count;
}

} // namespace lorvan::agenda
