/*
 * Builds iCalendar text from agenda rows with libical. write first groups the exception rows under
 * their series' key, then emits one VEVENT for each other row. For a series with a readable
 * recurrence it adds RRULE, EXDATE and RDATE, plus an EXDATE for each occurrence deleted on its
 * own. It then adds one VEVENT with RECURRENCE-ID for each changed occurrence, under the series'
 * UID. ownUid and idInOwnUid must keep the same format so that UIDs survive a round trip.
 */
#include "core/agenda/IcsWriter.h"

#include "core/Clock.h"
#include "core/agenda/OccurrenceExpander.h"
#include "core/agenda/Recurrence.h"

#include <libical/ical.h>

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace lorvan::agenda {

namespace {

// Copies the clock reading field by field and sets no zone, so libical writes a floating time;
// milliseconds are dropped.
icaltimetype localTime(const QDateTime &dt)
{
    icaltimetype t = icaltime_null_time();
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    t.hour = dt.time().hour();
    t.minute = dt.time().minute();
    t.second = dt.time().second();
    return t;
}

// A date value: a start at 14:30 keeps only its day, and the time fields are zeroed.
icaltimetype dayOf(const QDateTime &dt)
{
    icaltimetype t = localTime(dt);
    t.is_date = 1;
    t.hour = t.minute = t.second = 0;
    return t;
}

// An empty text adds no property at all, so the file carries no empty SUMMARY or LOCATION.
void addText(icalcomponent *c, icalproperty *(*make)(const char *), const QString &value)
{
    if (!value.isEmpty())
        icalcomponent_add_property(c, make(value.toUtf8().constData()));
}

// The value is written as a decimal number, and the X- name is set after the property is made.
void addX(icalcomponent *c, const char *name, int value)
{
    icalproperty *p = icalproperty_new_x(QByteArray::number(value).constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// The properties an event and a changed occurrence share.
void addEventProperties(icalcomponent *ev, const AgendaEvent &e, const QString &uid)
{
    icalcomponent_add_property(ev, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                       Clock::now().toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone())));
    if (e.isAllDay()) {
        icalcomponent_add_property(ev, icalproperty_new_dtstart(dayOf(e.start)));
        // A finish that is missing, or not after the start, counts as one day after the start.
        const QDateTime end = e.finish.isValid() && e.finish > e.start ? e.finish : e.start.addDays(1);
        // The end of an all-day event is the day after its last day.
        const QDateTime endDay = end.time() == QTime(0, 0) ? end : end.addDays(1);
        icalcomponent_add_property(ev, icalproperty_new_dtend(dayOf(endDay)));
    } else {
        icalcomponent_add_property(ev, icalproperty_new_dtstart(localTime(e.start)));
        // A timed event with no finish, or with a finish before its start, gets no DTEND.
        if (e.finish.isValid() && e.finish >= e.start)
            icalcomponent_add_property(ev, icalproperty_new_dtend(localTime(e.finish)));
    }
    addText(ev, icalproperty_new_summary, e.caption);
    addText(ev, icalproperty_new_location, e.location);
    addText(ev, icalproperty_new_description, e.message);
    icalcomponent_add_property(
        ev, icalproperty_new_transp(e.state == int(EventState::Free) ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE));
    addX(ev, "X-LORVAN-STATE", e.state);
    if (e.labelColor != 0)
        addX(ev, "X-LORVAN-LABELCOLOR", e.labelColor);
    if (e.hasReminder()) {
        icalcomponent *alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        // A negative duration means before the start: 15 minutes gives -900 seconds. Negative
        // minutes are clamped to 0.
        trigger.duration = icaldurationtype_from_int(-60 * std::max(0, e.reminderMinutes));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(
            alarm, icalproperty_new_description(
                       (e.caption.isEmpty() ? QStringLiteral("Hatırlatma") : e.caption).toUtf8().constData()));
        icalcomponent_add_component(ev, alarm);
    }
}

// EXDATE, RDATE and RECURRENCE-ID take the same value type as the series' DTSTART, either a date
// or a floating time.
icaltimetype occurrenceTime(const AgendaEvent &pattern, const QDateTime &start)
{
    return pattern.isAllDay() ? dayOf(start) : localTime(start);
}

} // namespace

QString IcsWriter::ownUid(int id, const QDateTime &start)
{
    // For example, key 42 starting at 09:05:00 gives "42-<yyyyMMdd>T090500@lorvan-ajanda".
    return QStringLiteral("%1-%2@lorvan-ajanda").arg(id).arg(start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
}

int IcsWriter::idInOwnUid(const QString &uid, QDateTime *start)
{
    // Anchored at both ends and tied to the format in ownUid, so the two must change together.
    static const QRegularExpression own(QStringLiteral("^(\\d+)-(\\d{8}T\\d{6})@lorvan-ajanda$"));
    const QRegularExpressionMatch m = own.match(uid);
    if (!m.hasMatch())
        return 0;
    if (start)
        *start = QDateTime::fromString(m.captured(2), QStringLiteral("yyyyMMdd'T'HHmmss"));
    // A key too long for int makes toInt give 0, which reads as "not an own UID".
    return m.captured(1).toInt();
}

QString IcsWriter::uidOf(const AgendaEvent &row)
{
    const QString sync = row.syncId.toString();
    return sync.isEmpty() ? ownUid(row.id, row.start) : sync;
}

QByteArray IcsWriter::write(const QList<AgendaEvent> &rows)
{
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Lorvan//Ajanda 2.0//TR"));

    // Holds pointers into rows, which stay valid because rows is not changed during write.
    QHash<int, QList<const AgendaEvent *>> exceptions;
    for (const AgendaEvent &e : rows)
        if (e.isException())
            exceptions[e.parentId].append(&e);

    for (const AgendaEvent &e : rows) {
        // Exception rows never become VEVENTs of their own; they are only written under their
        // series.
        if (e.isException())
            continue;
        icalcomponent *ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        const QString uid = uidOf(e);
        addEventProperties(ev, e, uid);
        // Null for a non-pattern row or an unreadable rule, and such a row is written as a single
        // event.
        const std::shared_ptr<const Recurrence> recurrence = OccurrenceExpander::sharedRecurrenceOf(e);
        if (recurrence) {
            icalrecurrencetype rule = icalrecurrencetype_from_string(recurrence->rule().toLatin1().constData());
            icalcomponent_add_property(ev, icalproperty_new_rrule(rule));
            for (const QDateTime &t : recurrence->excludedDates())
                icalcomponent_add_property(ev, icalproperty_new_exdate(occurrenceTime(e, t)));
            for (const QDateTime &t : recurrence->extraDates()) {
                icaldatetimeperiodtype rdate{};
                rdate.time = occurrenceTime(e, t);
                rdate.period = icalperiodtype_null_period();
                icalcomponent_add_property(ev, icalproperty_new_rdate(rdate));
            }
            // The original start is worked out from the series' start and the occurrence's number.
            // An occurrence whose start cannot be found is skipped.
            for (const AgendaEvent *x : exceptions.value(e.id)) {
                const QDateTime original = recurrence->startOf(e.start, x->recurrenceIndex);
                if (!original.isValid())
                    continue;
                if (x->type == EventType::Deleted)
                    icalcomponent_add_property(ev, icalproperty_new_exdate(occurrenceTime(e, original)));
            }
        }
        icalcomponent_add_component(calendar, ev);

        // Changed occurrences are written only when their series has a readable recurrence.
        if (!recurrence)
            continue;
        for (const AgendaEvent *x : exceptions.value(e.id)) {
            if (x->type != EventType::Changed)
                continue;
            const QDateTime original = recurrence->startOf(e.start, x->recurrenceIndex);
            if (!original.isValid())
                continue;
            icalcomponent *changed = icalcomponent_new(ICAL_VEVENT_COMPONENT);
            // The UID is shared with the series, while the times and texts are the changed row's
            // own.
            addEventProperties(changed, *x, uid);
            icalcomponent_add_property(changed, icalproperty_new_recurrenceid(occurrenceTime(e, original)));
            icalcomponent_add_component(calendar, changed);
        }
    }

    // The caller owns the buffer, so it is freed after the copy. Freeing the calendar also frees
    // the components added to it.
    char *text = icalcomponent_as_ical_string_r(calendar);
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return out;
}

} // namespace lorvan::agenda
