/*
 * Reads an iCalendar file into IcsEvent values in two passes. A first scan of its own unfolds the
 * text into content lines and checks their structure and the values the agenda will store, so that
 * a refusal can name a line. Only then does libical parse the text; its VEVENT components are
 * converted and grouped by UID into a master with its changed or cancelled occurrences. Any
 * failure returns one Error and no events, and the libical tree is freed on every path once it has
 * been built.
 */
#include "core/agenda/IcsReader.h"

#include "core/agenda/Recurrence.h"
#include "core/text/Windows1254.h"

#include <libical/ical.h>

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace lorvan::agenda {

namespace {

// One content line after unfolding, with the number of its first line in the file.
struct ContentLine {
    // 1-based number of the logical line's first physical line, used in error texts.
    int number = 0;
    QString name;
    // The text between the name and the value's colon, including its leading ';'; empty when there
    // are no parameters.
    QString params;
    QString value;
};

Error lineError(int number, const QString &what)
{
    // The codes stay empty: these are the program's own errors, not database errors.
    return Error{QStringLiteral("Takvim dosyasının %1. satırı okunamadı: %2. Dosyadan hiçbir olay alınmadı.")
                     .arg(number)
                     .arg(what),
                 {}};
}

Error fileError(const QString &what)
{
    return Error{QStringLiteral("Takvim dosyası okunamadı: %1. Dosyadan hiçbir olay alınmadı.").arg(what), {}};
}

Result<QList<ContentLine>> contentLines(const QString &text)
{
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9-]+$"));
    QList<ContentLine> out;
    // Splitting on '\n' alone and then chopping a trailing '\r' accepts both CRLF and LF files.
    const QStringList physical = text.split(QLatin1Char('\n'));
    QString logical;
    int logicalNumber = 0;
    // finish turns the collected logical line into a ContentLine; blank or whitespace-only lines
    // produce nothing.
    auto finish = [&]() -> Result<void> {
        if (logical.trimmed().isEmpty())
            return success();
        qsizetype nameEnd = 0;
        // The name runs up to the first ';' or ':', so "DTSTART;TZID=X:..." yields "DTSTART".
        while (nameEnd < logical.size() && logical.at(nameEnd) != QLatin1Char(';')
               && logical.at(nameEnd) != QLatin1Char(':'))
            ++nameEnd;
        const QString name = logical.left(nameEnd);
        // A name with anything but ASCII letters, digits and '-' is refused, quoted by at most its
        // first 40 characters.
        if (!validName.match(name).hasMatch())
            return lineError(logicalNumber, QStringLiteral("\"%1\" bir özellik adı değil").arg(name.left(40)));
        // The value starts at the first colon outside a quoted parameter value.
        bool quoted = false;
        qsizetype colon = -1;
        // The quote toggle lets a colon inside a quoted parameter pass: for
        // ATTENDEE;CN="A:B":mailto:x the value is "mailto:x".
        for (qsizetype i = nameEnd; i < logical.size(); ++i) {
            const QChar c = logical.at(i);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(':') && !quoted) {
                colon = i;
                break;
            }
        }
        if (colon < 0)
            return lineError(logicalNumber, QStringLiteral("\"ad:değer\" biçiminde değil"));
        // Names are stored upper-cased so later comparisons ignore case; params and value keep
        // their original text.
        out.append({logicalNumber, name.toUpper(), logical.mid(nameEnd, colon - nameEnd), logical.mid(colon + 1)});
        return success();
    };
    for (int i = 0; i < physical.size(); ++i) {
        QString line = physical.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only one leading space or tab is dropped, so "DESCRIPTION:ab" followed by " cd" becomes
        // "DESCRIPTION:abcd". logicalNumber > 0 stops the file's first line from counting as a
        // continuation; such a line stays a line of its own and then fails the name check.
        if (!line.isEmpty() && (line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t'))
            && logicalNumber > 0) {
            logical += line.mid(1); // a folded line continues the one before
            continue;
        }
        // The previous logical line is finished only when a new one starts, because until then
        // more folded lines may still extend it.
        if (Result<void> r = finish(); !r)
            return r.error();
        logical = line;
        logicalNumber = i + 1;
    }
    // The last logical line has no following line to finish it, so it is finished here.
    if (Result<void> r = finish(); !r)
        return r.error();
    return out;
}

QString unescapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash takes the next character literally, except n or N, which become a line
        // break: "a\,b" gives "a,b"; a lone backslash at the very end is kept.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else {
            out += c;
        }
    }
    return out;
}

// A date or date-time; with periodAllowed (RDATE) also a period, which starts with its start.
bool isTime(const QString &value, bool periodAllowed = false)
{
    QString v = value.trimmed();
    // For an RDATE period written as "start/end", only the start is tested.
    if (periodAllowed && v.contains(QLatin1Char('/')))
        v = v.section(QLatin1Char('/'), 0, 0);
    const icaltimetype t = icaltime_from_string(v.toLatin1().constData());
    // The parse is followed by explicit range checks; a second of 60 is allowed for a leap second,
    // and the day is checked against that month's length in that year.
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t) && t.month >= 1 && t.month <= 12 && t.day >= 1
           && t.day <= icaltime_days_in_month(t.month, t.year) && t.hour < 24 && t.minute < 60 && t.second < 61;
}

// The checks of one property inside a VEVENT or VALARM; an empty text when it is fine.
QString checkProperty(const QString &component, const ContentLine &line, QHash<QString, int> &seen)
{
    const QString &name = line.name;
    // Inside VALARM only TRIGGER is checked, and properties of components other than VEVENT and
    // VALARM pass unchecked.
    if (component == QLatin1String("VALARM")) {
        if (name == QLatin1String("TRIGGER")) {
            // The libical error number is cleared first so that an error left over from an earlier
            // call is not taken as this trigger's failure.
            icalerror_clear_errno();
            const icaltriggertype t = icaltriggertype_from_string(line.value.trimmed().toLatin1().constData());
            if (icaltriggertype_is_bad_trigger(t) || icalerrno != ICAL_NO_ERROR)
                return QStringLiteral("hatırlatma zamanı (TRIGGER) okunamadı");
        }
        return {};
    }
    if (component != QLatin1String("VEVENT"))
        return {};
    // Counts are kept per open component, so a property inside a nested VALARM does not count for
    // its event; check() reads these counts to require DTSTART.
    seen[name] += 1;
    if (name == QLatin1String("DTSTART") || name == QLatin1String("DTEND") || name == QLatin1String("RECURRENCE-ID")) {
        if (!isTime(line.value))
            return QStringLiteral("%1 geçerli bir tarih değil").arg(name);
        // A second DTSTART, DTEND or RECURRENCE-ID is refused as repeated only when its value is
        // valid; an invalid one is refused for its value first.
        if (seen.value(name) > 1)
            return QStringLiteral("%1 birden çok kez verilmiş").arg(name);
    } else if (name == QLatin1String("EXDATE") || name == QLatin1String("RDATE")) {
        for (const QString &part : line.value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!isTime(part, name == QLatin1String("RDATE")))
                return QStringLiteral("%1 içinde geçerli olmayan tarih: %2").arg(name, part.trimmed().left(40));
    } else if (name == QLatin1String("DURATION")) {
        const icaldurationtype d = icaldurationtype_from_string(line.value.trimmed().toLatin1().constData());
        if (icaldurationtype_is_bad_duration(d))
            return QStringLiteral("süre (DURATION) okunamadı");
    } else if (name == QLatin1String("RRULE")) {
        if (seen.value(name) > 1)
            return QStringLiteral("bir olayda birden çok yineleme kuralı (RRULE) var");
        // The rule is tested the same way recurrenceOf() later reads it, as text with an "RRULE:"
        // prefix.
        if (Result<Recurrence> r = Recurrence::parse(QStringLiteral("RRULE:") + line.value.trimmed()); !r)
            return QStringLiteral("yineleme kuralı okunamadı");
    } else if (name == QLatin1String("SUMMARY") || name == QLatin1String("LOCATION")
               || name == QLatin1String("DESCRIPTION")) {
        const QString text = unescapeText(line.value);
        // The texts are tested after unescaping, against the Turkish code page; SUMMARY and
        // LOCATION are limited to 255 characters, and DESCRIPTION is not.
        if (!text::Windows1254::canEncode(text))
            return QStringLiteral("%1 Türkçe kod sayfasında olmayan karakter içeriyor").arg(name);
        if (name != QLatin1String("DESCRIPTION") && text.size() > 255)
            return QStringLiteral("%1 255 karakterden uzun").arg(name);
    }
    return {};
}

// The whole file's structure and the values the agenda takes, before libical builds anything.
Result<void> check(const QList<ContentLine> &lines)
{
    if (lines.isEmpty())
        return fileError(QStringLiteral("dosya boş"));
    struct Open {
        QString name;
        int line;
        QHash<QString, int> seen;
    };
    // Stack of open components, innermost last; each entry keeps its BEGIN line for error texts
    // and its own property counts.
    QList<Open> stack;
    bool sawCalendar = false;
    for (const ContentLine &line : lines) {
        if (line.name == QLatin1String("BEGIN")) {
            const QString what = line.value.trimmed().toUpper();
            // Only the first top-level BEGIN must be VCALENDAR; an empty top-level BEGIN is
            // reported this way rather than as a missing name, and later calendars may follow once
            // the first is closed.
            if (stack.isEmpty() && what != QLatin1String("VCALENDAR"))
                return lineError(line.number, QStringLiteral("takvim \"BEGIN:VCALENDAR\" ile başlamıyor"));
            if (what.isEmpty())
                return lineError(line.number, QStringLiteral("BEGIN satırında bileşen adı yok"));
            // sawCalendar only changes which message a line outside any component gets.
            sawCalendar = true;
            stack.append({what, line.number, {}});
            continue;
        }
        if (line.name == QLatin1String("END")) {
            const QString what = line.value.trimmed().toUpper();
            // END must close the innermost open component: "END:VEVENT" while a VALARM is still
            // open is refused.
            if (stack.isEmpty() || stack.last().name != what)
                return lineError(line.number, stack.isEmpty()
                                                  ? QStringLiteral("açılmamış bileşen kapatılıyor")
                                                  : QStringLiteral("\"%1\" beklenirken \"END:%2\" geldi")
                                                        .arg(QStringLiteral("END:") + stack.last().name, what));
            const Open closing = stack.takeLast();
            // A missing DTSTART is reported at the event's BEGIN line, since no line holds it.
            if (closing.name == QLatin1String("VEVENT") && !closing.seen.contains(QStringLiteral("DTSTART")))
                return lineError(closing.line, QStringLiteral("olayın başlangıcı (DTSTART) yok"));
            continue;
        }
        if (stack.isEmpty())
            return lineError(line.number, sawCalendar ? QStringLiteral("takvimin dışında kalan satır")
                                                      : QStringLiteral("takvim \"BEGIN:VCALENDAR\" ile başlamıyor"));
        const QString problem = checkProperty(stack.last().name, line, stack.last().seen);
        if (!problem.isEmpty())
            return lineError(line.number, problem);
    }
    // A component left open at the end of the file is named by its BEGIN line.
    if (!stack.isEmpty())
        return lineError(stack.last().line, QStringLiteral("\"%1\" bileşeni kapatılmamış").arg(stack.last().name));
    return success();
}

QDateTime toLocal(const icaltimetype &t)
{
    // A null time maps to an invalid QDateTime, which callers treat as absent.
    if (icaltime_is_null_time(t))
        return {};
    // A date-only value becomes midnight of that day.
    if (t.is_date)
        return QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0));
    // UTC and zoned times go through seconds since the epoch and come back as local time; a
    // floating time is kept as the wall-clock time written.
    if (icaltime_is_utc(t) || t.zone) {
        const time_t utc = icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
        return QDateTime::fromSecsSinceEpoch(qint64(utc), Qt::UTC).toLocalTime();
    }
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

QDateTime timeOf(icalcomponent *c, icalproperty_kind kind, bool *isDate = nullptr)
{
    icalproperty *p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return {};
    // The component is passed so that libical can resolve the property's time zone in the context
    // of the component.
    const icaltimetype t = icalproperty_get_datetime_with_component(p, c);
    if (isDate)
        *isDate = t.is_date;
    return toLocal(t);
}

QString textOf(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

AgendaEvent eventOf(icalcomponent *c)
{
    AgendaEvent e;
    bool allDay = false;
    // Only the DTSTART value decides all-day: a date-only start sets the AllDay bit.
    e.start = timeOf(c, ICAL_DTSTART_PROPERTY, &allDay);
    e.setAllDay(allDay);
    e.finish = timeOf(c, ICAL_DTEND_PROPERTY);
    if (!e.finish.isValid()) {
        if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            const int secs = icaldurationtype_as_int(icalproperty_get_duration(p));
            // Whole-day durations on an all-day event are added as days so the end stays at
            // midnight: P2D is 172800 s, a multiple of 86400, giving start plus 2 days.
            e.finish = allDay && secs % 86400 == 0 ? e.start.addDays(secs / 86400) : e.start.addSecs(secs);
        } else {
            // Without DTEND or DURATION, an all-day event lasts one day and a timed one has zero
            // length.
            e.finish = allDay ? e.start.addDays(1) : e.start;
        }
    }
    // An end before the start is pulled up to the start, giving zero length.
    if (e.finish < e.start)
        e.finish = e.start;
    e.caption = textOf(icalcomponent_get_summary(c));
    e.location = textOf(icalcomponent_get_location(c));
    e.message = textOf(icalcomponent_get_description(c));

    bool stateGiven = false;
    // Names are compared upper-cased, and a value that is not an integer skips the property; the
    // state is clamped to 0..3, so 7 becomes out of office.
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const QByteArray name = QByteArray(icalproperty_get_x_name(p)).toUpper();
        bool ok = false;
        const int value = textOf(icalproperty_get_x(p)).trimmed().toInt(&ok);
        if (!ok)
            continue;
        if (name == "X-LORVAN-STATE") {
            e.state = std::clamp(value, 0, 3);
            stateGiven = true;
        } else if (name == "X-LORVAN-LABELCOLOR") {
            e.labelColor = value;
        }
    }
    if (!stateGiven) {
        icalproperty *transp = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY);
        // Without a readable X-LORVAN-STATE, TRANSP:TRANSPARENT means Free, and anything else,
        // including no TRANSP at all, means Busy.
        e.state = transp && icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENT ? int(EventState::Free)
                                                                                       : int(EventState::Busy);
    }

    // Only the first VALARM and its first TRIGGER are read; the reminder is switched on whenever
    // that trigger exists, even when the minutes stay 0.
    if (icalcomponent *alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT)) {
        if (icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
            const icaltriggertype t = icalproperty_get_trigger(p);
            int minutes = 0;
            if (!icaltime_is_null_time(t.time)) {
                const QDateTime at = toLocal(t.time);
                // An absolute trigger counts whole minutes before the start; one at or after the
                // start gives 0.
                minutes = at.isValid() && at < e.start ? int(at.secsTo(e.start) / 60) : 0;
            } else {
                const int secs = icaldurationtype_as_int(t.duration);
                // A relative trigger before the start is negative: -PT15M is -900 s, giving 15
                // minutes; a positive one gives 0.
                minutes = secs < 0 ? -secs / 60 : 0;
            }
            e.setReminder(true);
            e.reminderMinutes = minutes;
        }
    }
    return e;
}

// The recurrence of a master component as RECURRENCEINFO; empty for a plain event.
QString recurrenceOf(icalcomponent *c)
{
    icalproperty *rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!rrule)
        return {};
    icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    // libical's rule is written back to text and parsed by Recurrence; the _r buffer belongs to
    // the caller and is freed right after it is copied.
    char *text = icalrecurrencetype_as_string_r(&rule);
    Result<Recurrence> parsed = Recurrence::parse(QStringLiteral("RRULE:") + QString::fromLatin1(text));
    icalmemory_free_buffer(text);
    // A rule that Recurrence cannot read leaves the event plain rather than failing the import.
    if (!parsed)
        return {};
    QList<QDateTime> excluded;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
        excluded << toLocal(icalproperty_get_datetime_with_component(p, c));
    QList<QDateTime> extra;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
        icaltimetype withZone = t;
        // An RDATE without its own zone or UTC mark is read again through the component; if that
        // gives a null time, the raw value is kept.
        if (!t.zone && !icaltime_is_utc(t))
            withZone = icalproperty_get_datetime_with_component(p, c);
        extra << toLocal(icaltime_is_null_time(withZone) ? t : withZone);
    }
    Recurrence recurrence = std::move(parsed).value();
    recurrence.setExcludedDates(excluded);
    recurrence.setExtraDates(extra);
    return recurrence.toInfo();
}

QString uidOf(icalcomponent *c)
{
    const QString uid = textOf(icalcomponent_get_uid(c)).trimmed();
    if (!uid.isEmpty())
        return uid;
    // Without a UID the component's own text names it, so that the same file adds nothing twice.
    char *text = icalcomponent_as_ical_string_r(c);
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return QStringLiteral("sha1:")
           + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Descent goes only through VCALENDAR and XROOT components, so subcomponents of a VEVENT and
// events inside other components are never collected.
void collectEvents(icalcomponent *c, QList<icalcomponent *> &events)
{
    if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) {
        events << c;
        return;
    }
    for (icalcomponent *sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        if (icalcomponent_isa(sub) == ICAL_VEVENT_COMPONENT || icalcomponent_isa(sub) == ICAL_VCALENDAR_COMPONENT
            || icalcomponent_isa(sub) == ICAL_XROOT_COMPONENT)
            collectEvents(sub, events);
}

// The first lines of the VEVENT components that collectEvents() finds, in the same order: those
// inside calendars only.
QList<int> eventLines(const QList<ContentLine> &lines)
{
    QList<int> out;
    QStringList stack;
    for (const ContentLine &line : lines) {
        const QString what = line.value.trimmed().toUpper();
        if (line.name == QLatin1String("BEGIN")) {
            // The stack must be non-empty and hold only VCALENDAR entries, so a VEVENT at top
            // level or inside another VEVENT is not counted, just as collectEvents() never reaches
            // it.
            if (what == QLatin1String("VEVENT") && !stack.isEmpty()
                && std::all_of(stack.cbegin(), stack.cend(),
                               [](const QString &open) { return open == QLatin1String("VCALENDAR"); }))
                out << line.number;
            stack << what;
        } else if (line.name == QLatin1String("END") && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
    return out;
}

} // namespace

Result<QList<IcsEvent>> IcsReader::read(const QByteArray &data)
{
    // The size is refused before any decoding; the message shows the limit in whole megabytes.
    if (data.size() > MaxFileSize)
        return fileError(QStringLiteral("dosya çok büyük (en çok %1 MB)").arg(MaxFileSize / (1024 * 1024)));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (utf8.hasError()) {
        // Name the first line that is not UTF-8.
        const QList<QByteArray> physical = data.split('\n');
        // Each physical line gets a fresh decoder so the error is pinned to the first line that
        // fails on its own; if none does, the whole file is named.
        for (int i = 0; i < physical.size(); ++i) {
            QStringDecoder probe(QStringDecoder::Utf8);
            const QString decoded = probe.decode(physical.at(i)); // decoding happens on conversion
            if (probe.hasError())
                return lineError(i + 1, QStringLiteral("metin UTF-8 değil"));
        }
        return fileError(QStringLiteral("metin UTF-8 değil"));
    }
    Result<QList<ContentLine>> lines = contentLines(text);
    if (!lines)
        return lines.error();
    if (Result<void> ok = check(lines.value()); !ok)
        return ok.error();

    // libical is told not to treat its errors as fatal before it parses anything.
    icalerror_set_errors_are_fatal(0);
    // The text is handed over re-encoded as UTF-8, which the decoding above has shown it to be.
    icalcomponent *root = icalparser_parse_string(text.toUtf8().constData());
    if (!root)
        return fileError(QStringLiteral("takvim bileşeni bulunamadı"));
    QList<icalcomponent *> components;
    collectEvents(root, components);
    // What libical could not make sense of is left out of its components; an event that lost its
    // start that way is refused like one that never had it.
    const QList<int> firstLines = eventLines(lines.value());
    // Components and first lines are matched by index; a line is named only when both lists have
    // the same length, and otherwise the file is named.
    for (qsizetype i = 0; i < components.size(); ++i) {
        icalcomponent *c = components.at(i);
        const bool startRead = timeOf(c, ICAL_DTSTART_PROPERTY).isValid();
        const bool recurrenceIdRead = !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)
                                      || timeOf(c, ICAL_RECURRENCEID_PROPERTY).isValid();
        if (startRead && recurrenceIdRead)
            continue;
        // The tree is freed before the early return, as nothing taken from it is kept.
        icalcomponent_free(root);
        const QString what = startRead ? QStringLiteral("RECURRENCE-ID okunamadı")
                                       : QStringLiteral("olayın başlangıcı (DTSTART) okunamadı");
        return components.size() == firstLines.size() ? lineError(firstLines.at(i), what) : fileError(what);
    }

    QList<IcsEvent> out;
    // Maps each UID to its entry's index in out, so entries keep the order in which their UIDs
    // first appear.
    QHash<QString, qsizetype> byUid;
    for (icalcomponent *c : components) {
        const QString uid = uidOf(c);
        qsizetype at = byUid.value(uid, -1);
        if (at < 0) {
            at = out.size();
            byUid.insert(uid, at);
            IcsEvent fresh;
            fresh.uid = uid;
            // An entry starts without a master and gets one only when a component without
            // RECURRENCE-ID arrives, so a file holding only changed occurrences leaves hasMaster
            // false.
            fresh.hasMaster = false;
            out.append(fresh);
        }
        // The reference is taken after any append, so it stays valid for the rest of this
        // iteration.
        IcsEvent &target = out[at];
        AgendaEvent event = eventOf(c);
        // Each event, master or occurrence, carries the UID as its SYNCID.
        event.syncId = uid;
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            IcsEvent::Instance instance;
            instance.recurrenceId = timeOf(c, ICAL_RECURRENCEID_PROPERTY);
            // STATUS:CANCELLED marks the occurrence Deleted; any other status, or none, marks it
            // Changed.
            if (icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED)
                event.type = EventType::Deleted;
            else
                event.type = EventType::Changed;
            instance.event = event;
            target.instances.append(instance);
            continue;
        }
        if (target.hasMaster)
            continue; // the same event twice in one file counts once
        // A master with a readable RRULE becomes a Pattern; without one it stays Plain.
        const QString recurrence = recurrenceOf(c);
        if (!recurrence.isEmpty()) {
            event.type = EventType::Pattern;
            event.recurrenceInfo = recurrence;
        }
        target.event = event;
        target.hasMaster = true;
    }
    // Every value taken from the tree has been copied into Qt types by now, so the tree can be
    // freed.
    icalcomponent_free(root);
    return out;
}

} // namespace lorvan::agenda
