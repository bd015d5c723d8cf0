// Recurrence of series: what our expansion gives for a rule is what libical gives for the same rule
// text, numbered occurrences, excluded and extra dates, changed and deleted occurrences, spans, and
// an unreadable rule shown as a plain event.

#include "core/agenda/OccurrenceExpander.h"
#include "core/agenda/Recurrence.h"

#include <libical/ical.h>

#include <QTest>

using namespace lorvan;
using namespace lorvan::agenda;

namespace {

// kYearStart and kYearEnd bound the test year as a half-open range: the start is included and the
// end excluded.
const QDateTime kYearStart(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kYearEnd(QDate(2027, 1, 1), QTime(0, 0));

// libical on its own: the starts of the rule within 2026.
QList<QDateTime> bareLibical(const QString &rule, const QDateTime &dtstart)
{
    // The rule is given to libical without the "RRULE:" prefix.
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.toLatin1().constData());
    // The start is formatted without a zone suffix, so libical treats it as floating local time
    // and returns wall-clock fields that map straight onto QDate and QTime.
    icaltimetype start = icaltime_from_string(dtstart.toString(u"yyyyMMdd'T'HHmmss"_qs).toLatin1().constData());
    icalrecur_iterator *it = icalrecur_iterator_new(r, start);
    QList<QDateTime> out;
    // icalrecur_iterator_next returns a null time once the rule is used up, for example after
    // COUNT or UNTIL; that ends the loop.
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const QDateTime at(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
        // Starts arrive in ascending order, so the first one at or past the year's end stops the
        // walk.
        if (at >= kYearEnd)
            break;
        // Starts before the year are skipped, but the walk goes on through them.
        if (at >= kYearStart)
            out << at;
    }
    // The iterator is allocated by icalrecur_iterator_new and freed here on the single exit path.
    icalrecur_iterator_free(it);
    return out;
}

// Builds a series row of type Pattern. finish = start + 60 × minutes, so the default length is one
// hour. The info is stored as given, with or without the "RRULE:" prefix.
AgendaEvent pattern(int id, const QString &info, const QDateTime &start, int minutes = 60)
{
    AgendaEvent e;
    e.id = id;
    e.type = EventType::Pattern;
    e.start = start;
    e.finish = start.addSecs(60 * minutes);
    e.recurrenceInfo = info;
    e.caption = u"Seri %1"_qs.arg(id);
    return e;
}

// Keeps only the start of each occurrence, in the order the expander returned them.
QList<QDateTime> starts(const QList<Occurrence> &list)
{
    QList<QDateTime> out;
    for (const Occurrence &o : list)
        out << o.start;
    return out;
}

// Counts only warnings whose text contains the unreadable-recurrence phrase. The test resets the
// count before each series.
int g_unreadableWarnings = 0;
// Holds the handler that was installed before countingHandler, so messages can be passed on and
// the handler restored afterwards.
QtMessageHandler g_previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(u"yinelemesi okunamadı"_qs))
        ++g_unreadableWarnings;
    // Every message is passed on to the saved handler, so test output is unchanged while counting.
    g_previousHandler(type, context, message);
}

} // namespace

// Tests series expansion through OccurrenceExpander and Recurrence, using libical's own iteration
// as the reference wherever possible.
class TestRecurrence : public QObject {
    Q_OBJECT

private slots:
    void sameAsLibical_data();
    void sameAsLibical();
    void lastWeekdayAndDay31();
    void excludedAndExtraDates();
    void changedAndDeletedOccurrences();
    void occurrencesReachingIntoPeriod();
    void spans();
    void unreadableRuleIsPlainEventLoggedOnce();
    void untilInUtcBecomesLocal();
    void farFromFirstStart_data();
    void farFromFirstStart();
    void monthByMonthAsOneWalk_data();
    void monthByMonthAsOneWalk();
    void rulesWithoutDatesRefused_data();
    void rulesWithoutDatesRefused();
    void rareRulesKept_data();
    void rareRulesKept();
};

void TestRecurrence::sameAsLibical_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDateTime>("dtstart");
    // count is the number of starts in the test year, used to check libical's list before the
    // expander is compared with it.
    QTest::addColumn<int>("count"); // in 2026, worked out by hand
    const QDateTime jan5(QDate(2026, 1, 5), QTime(9, 30)); // a Monday
    const QDateTime jan31(QDate(2026, 1, 31), QTime(14, 0));
    // Counting from the year's fifth day (0-based day 4) every third day up to day 364 gives (364
    // − 4) / 3 + 1 = 121.
    QTest::newRow("every 3 days") << u"FREQ=DAILY;INTERVAL=3"_qs << jan5 << 121;
    // The year has 261 weekdays; the first two fall before the first start, leaving 259.
    QTest::newRow("every weekday") << u"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"_qs << jan5 << 259;
    QTest::newRow("every 2 weeks mon thu") << u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH"_qs << jan5 << 52;
    // Only the seven months with 31 days give a start; shorter months are skipped, not moved.
    QTest::newRow("day 31 of every month") << u"FREQ=MONTHLY;BYMONTHDAY=31"_qs << jan31 << 7;
    // BYSETPOS=-1 picks the largest of 28–31 that the month has, so every month gives exactly one
    // start: 12.
    QTest::newRow("day 31 or the month's last") << u"FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"_qs << jan31 << 12;
    QTest::newRow("last weekday of the month") << u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_qs << jan5 << 12;
    QTest::newRow("second tuesday every 2 months") << u"FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU"_qs << jan5 << 6;
    QTest::newRow("first weekend day") << u"FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1"_qs << jan5 << 11;
    QTest::newRow("quarterly on the 15th") << u"FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15"_qs << jan5 << 4;
    QTest::newRow("fourth friday") << u"FREQ=MONTHLY;BYDAY=4FR"_qs << jan5 << 12;
    // The series starts on a leap day in an earlier year, and the test year has no 29 February, so
    // the count is 0.
    QTest::newRow("yearly on 29 february")
        << u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"_qs << QDateTime(QDate(2024, 2, 29), QTime(8, 0)) << 0;
    QTest::newRow("ten times") << u"FREQ=DAILY;COUNT=10"_qs << jan5 << 10;
    // The Monday on the UNTIL day starts at 09:30, after UNTIL's midnight, so it is left out. That
    // leaves 21 Mondays.
    QTest::newRow("weekly until june") << u"FREQ=WEEKLY;UNTIL=20260601T000000"_qs << jan5 << 21;
    // The series starts in the previous year; only the test year's 52 Wednesdays count.
    QTest::newRow("started last year") << u"FREQ=WEEKLY;BYDAY=WE"_qs << QDateTime(QDate(2025, 6, 4), QTime(7, 0)) << 52;
}

void TestRecurrence::sameAsLibical()
{
    QFETCH(QString, rule);
    QFETCH(QDateTime, dtstart);
    QFETCH(int, count);
    const QList<QDateTime> expected = bareLibical(rule, dtstart);
    // Checks libical against the hand count first, so a failure shows whether the reference or the
    // expander differs.
    QCOMPARE(expected.size(), count);

    // Through RECURRENCEINFO and the expander, as the storage shows a year.
    const QList<Occurrence> shown =
        OccurrenceExpander::expand({pattern(7, u"RRULE:"_qs + rule, dtstart)}, kYearStart, kYearEnd);
    // The expander, given "RRULE:" plus the rule as stored info, must yield the same starts in the
    // same order as bare libical.
    QCOMPARE(starts(shown), expected);
    for (const Occurrence &o : shown) {
        QCOMPARE(o.patternId, 7);
        QVERIFY(o.isGenerated());
        // Every generated occurrence keeps the pattern's one-hour length.
        QCOMPARE(o.finish, o.start.addSecs(3600));
    }
    // The numbers count from the series' first start, so each is the occurrence's place in it.
    const Result<Recurrence> r = Recurrence::parse(rule);
    QVERIFY(r.ok());
    // startOf must map each index back to the same start. This shows that the index counts from
    // the series' first start, not from the period's first start.
    for (const Occurrence &o : shown)
        QCOMPARE(r->startOf(dtstart, o.index), o.start);
}

void TestRecurrence::lastWeekdayAndDay31()
{
    // Worked out with QDate alone, not with libical.
    QList<QDateTime> lastWeekdays;
    QList<QDateTime> day31OrLast;
    for (int month = 1; month <= 12; ++month) {
        // Day number daysInMonth is the month's last day.
        QDate d(2026, month, QDate(2026, month, 1).daysInMonth());
        // Recorded before the weekend step-back, so day31OrLast holds each month's last day at
        // 14:00.
        day31OrLast << QDateTime(d, QTime(14, 0));
        // dayOfWeek 6 and 7 are Saturday and Sunday. A month ending on a Sunday steps back two
        // days, to Friday.
        while (d.dayOfWeek() > 5)
            d = d.addDays(-1);
        lastWeekdays << QDateTime(d, QTime(9, 30));
    }
    QCOMPARE(starts(OccurrenceExpander::expand({pattern(1, u"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_qs,
                                                        QDateTime(QDate(2026, 1, 5), QTime(9, 30)))},
                                               kYearStart, kYearEnd)),
             lastWeekdays);
    QCOMPARE(starts(OccurrenceExpander::expand({pattern(2, u"RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"_qs,
                                                        QDateTime(QDate(2026, 1, 31), QTime(14, 0)))},
                                               kYearStart, kYearEnd)),
             day31OrLast);
}

void TestRecurrence::excludedAndExtraDates()
{
    const QDateTime first(QDate(2026, 1, 1), QTime(9, 0));
    // The info mixes a bare "\n" and "\r\n" between lines, so both line ends must be accepted.
    // EXDATE drops the third day. RDATE adds the tenth day and the second day, which the rule
    // already has.
    const Result<Recurrence> r = Recurrence::parse(
        u"RRULE:FREQ=DAILY;COUNT=5\nEXDATE:20260103T090000\r\nRDATE:20260110T090000,20260102T090000"_qs);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    const QList<QPair<int, QDateTime>> got = r->startsMeeting(first, 3600, kYearStart, kYearEnd);
    // The rule gives days 1–5. Day 3 is excluded, day 2 counts once, and day 10 is added. Indexes
    // 0–4 number what remains, in start order.
    const QList<QPair<int, QDateTime>> expected{{0, first},
                                                {1, first.addDays(1)}, // the extra date the rule has too counts once
                                                {2, first.addDays(3)},
                                                {3, first.addDays(4)},
                                                {4, first.addDays(9)}};
    QCOMPARE(got, expected);
    QCOMPARE(r->indexOf(first, first.addDays(9)), 4);
    // An excluded start has no index: -1.
    QCOMPARE(r->indexOf(first, first.addDays(2)), -1);
    QCOMPARE(r->startOf(first, 2), first.addDays(3));
    // Only five starts exist, so index 5 gives an invalid QDateTime.
    QVERIFY(!r->startOf(first, 5).isValid());
    // Written back and read again, nothing changes.
    const Result<Recurrence> again = Recurrence::parse(r->toInfo());
    QVERIFY(again.ok());
    QCOMPARE(again->startsMeeting(first, 3600, kYearStart, kYearEnd), expected);
}

void TestRecurrence::changedAndDeletedOccurrences()
{
    const QDateTime first(QDate(2026, 2, 2), QTime(10, 0));
    // The series has four daily starts, indexes 0–3.
    AgendaEvent series = pattern(10, u"RRULE:FREQ=DAILY;COUNT=4"_qs, first);
    // moved is a Changed exception for index 1. It points to the series through parentId, carries
    // no rule of its own and has a new start and a 30-minute length.
    AgendaEvent moved = series;
    moved.id = 11;
    moved.type = EventType::Changed;
    moved.parentId = 10;
    moved.recurrenceIndex = 1;
    moved.recurrenceInfo.clear();
    moved.caption = u"Ertelendi"_qs;
    moved.start = QDateTime(QDate(2026, 2, 20), QTime(15, 0));
    moved.finish = moved.start.addSecs(1800);
    // dropped is a Deleted exception for index 2. Its start and finish are those of the occurrence
    // it removes.
    AgendaEvent dropped = moved;
    dropped.id = 12;
    dropped.type = EventType::Deleted;
    dropped.recurrenceIndex = 2;
    dropped.start = first.addDays(2);
    dropped.finish = dropped.start.addSecs(3600);

    const QList<Occurrence> shown = OccurrenceExpander::expand({series, moved, dropped}, kYearStart, kYearEnd);
    // Index 1 is replaced by the moved row and index 2 is gone. The result is ordered by start, so
    // the moved one, which lies latest, comes last.
    QCOMPARE(starts(shown), (QList<QDateTime>{first, first.addDays(3), moved.start}));
    // The remaining generated occurrence keeps its index 3; removing others does not renumber it.
    QCOMPARE(shown.at(1).index, 3);
    // row() gives the exception's own row, so the changed caption shows.
    QCOMPARE(shown.at(2).row().caption, u"Ertelendi"_qs);
    QCOMPARE(shown.at(2).patternId, 10);
    QCOMPARE(shown.at(2).index, 1);
    // The changed occurrence keeps patternId and index from the series but is not generated.
    QVERIFY(!shown.at(2).isGenerated());

    // A period with only the moved occurrence's old day shows nothing there.
    QVERIFY(OccurrenceExpander::expand({series, moved, dropped}, first.addDays(1).addSecs(-36000),
                                       first.addDays(1).addSecs(36000))
                .isEmpty());
}

void TestRecurrence::occurrencesReachingIntoPeriod()
{
    // Nightly from 23:00 to 01:00: the period starting at midnight shows the one from the evening before.
    const QDateTime first(QDate(2026, 4, 1), QTime(23, 0));
    // Two-hour length: each start at 23:00 ends at 01:00 the next day.
    const AgendaEvent nightly = pattern(3, u"RRULE:FREQ=DAILY"_qs, first, 120);
    const QDateTime day(QDate(2026, 4, 10), QTime(0, 0));
    const QList<Occurrence> shown = OccurrenceExpander::expand({nightly}, day, day.addDays(1));
    // The previous evening's occurrence ends at 01:00, after the period's start, so it reaches in.
    // The day's own 23:00 start follows it.
    QCOMPARE(starts(shown), (QList<QDateTime>{day.addSecs(-3600), day.addSecs(23 * 3600)}));
    // The first start is on day 1 at 23:00, so the one starting on the evening of day 9 is the
    // ninth: index 8.
    QCOMPARE(shown.first().index, 8);
    // An event of no length shows where it starts, not at the period's end.
    AgendaEvent instant = pattern(4, u"RRULE:FREQ=DAILY"_qs, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 0);
    // With zero length, the start at the period's midnight is inside [from, to). The next midnight
    // equals the period's end and is excluded, leaving 1.
    QCOMPARE(OccurrenceExpander::expand({instant}, day, day.addDays(1)).size(), 1);
}

void TestRecurrence::spans()
{
    const QDateTime first(QDate(2026, 1, 5), QTime(9, 0));
    // Three weekly starts of 30 minutes: the span runs from the first start to the third start (14
    // days later) plus 1800 seconds.
    const auto counted = OccurrenceExpander::actualSpan(pattern(1, u"RRULE:FREQ=WEEKLY;COUNT=3"_qs, first, 30));
    QCOMPARE(counted.first, first);
    QCOMPARE(counted.second, first.addDays(14).addSecs(1800));
    const auto endless = OccurrenceExpander::actualSpan(pattern(1, u"RRULE:FREQ=MONTHLY"_qs, first));
    QCOMPARE(endless.first, first);
    // A rule with no COUNT or UNTIL has no last start; the span ends at Recurrence::endOfTime().
    QCOMPARE(endless.second, Recurrence::endOfTime());
    AgendaEvent plain = pattern(1, QString(), first, 45);
    plain.type = EventType::Plain;
    // A plain event's span is its own start and finish: 45 × 60 = 2700 seconds.
    QCOMPARE(OccurrenceExpander::actualSpan(plain), qMakePair(first, first.addSecs(2700)));
    // All-day series keep whole days.
    AgendaEvent allDay = pattern(1, u"RRULE:FREQ=DAILY;COUNT=2"_qs, first.date().startOfDay());
    allDay.setAllDay(true);
    allDay.finish = allDay.start.addDays(1);
    // Two daily all-day occurrences of one day each end at the start of the third day.
    QCOMPARE(OccurrenceExpander::actualSpan(allDay).second, first.date().addDays(2).startOfDay());
}

void TestRecurrence::unreadableRuleIsPlainEventLoggedOnce()
{
    g_unreadableWarnings = 0;
    // qInstallMessageHandler returns the handler it replaces, which countingHandler forwards to.
    g_previousHandler = qInstallMessageHandler(countingHandler);
    const QDateTime start(QDate(2026, 5, 5), QTime(12, 0));
    // These are a rule with an unknown frequency, text that is not a rule, and an unknown weekday
    // code.
    for (const QString &info : {u"RRULE:FREQ=SOMETIMES"_qs, u"bozuk metin"_qs, u"RRULE:FREQ=DAILY;BYDAY=XX"_qs}) {
        g_unreadableWarnings = 0;
        // Each info gets its own id from its length.
        const AgendaEvent broken = pattern(40 + int(info.size()), info, start);
        for (int view = 0; view < 3; ++view) {
            const QList<Occurrence> shown = OccurrenceExpander::expand({broken}, kYearStart, kYearEnd);
            // Every expansion still shows the row once, at its own start, as a plain event rather
            // than a series occurrence.
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().start, start);
            QVERIFY(!shown.first().isOfSeries());
        }
        QCOMPARE(OccurrenceExpander::actualSpan(broken), qMakePair(start, start.addSecs(3600)));
        // Three expansions and one span lookup of the same series must produce exactly one
        // warning.
        QCOMPARE(g_unreadableWarnings, 1);
    }
    // The earlier handler is restored so later tests log as before.
    qInstallMessageHandler(g_previousHandler);
}

void TestRecurrence::untilInUtcBecomesLocal()
{
    // The last occurrence at 09:00 local must stay when UNTIL names that moment in UTC.
    const QDateTime first(QDate(2026, 7, 1), QTime(9, 0));
    const QDateTime lastLocal = first.addDays(2);
    // UNTIL names the third local 09:00 start in UTC with a Z suffix. The parse must bring it back
    // to local time so that start is still the last one.
    const QString until = lastLocal.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
    const Result<Recurrence> r = Recurrence::parse(u"RRULE:FREQ=DAILY;UNTIL="_qs + until);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    QCOMPARE(r->firstAndLastStart(first).second, lastLocal);
    // An end given as a day takes in that day.
    const Result<Recurrence> byDay = Recurrence::parse(u"RRULE:FREQ=DAILY;UNTIL=20260703"_qs);
    QVERIFY(byDay.ok());
    QCOMPARE(byDay->firstAndLastStart(first).second, lastLocal);
}

// libical on its own, numbering every start from the series' first: those meeting [from, to) with
// an hour's length.
QList<QPair<int, QDateTime>> bareNumbered(const QString &rule, const QDateTime &dtstart, const QDateTime &from,
                                          const QDateTime &to)
{
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.toLatin1().constData());
    icaltimetype start = icaltime_from_string(dtstart.toString(u"yyyyMMdd'T'HHmmss"_qs).toLatin1().constData());
    icalrecur_iterator *it = icalrecur_iterator_new(r, start);
    QList<QPair<int, QDateTime>> out;
    int number = 0;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const QDateTime at(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
        // Starts come in order, so the first one at or after to ends the walk.
        if (at >= to)
            break;
        // A start meets the period when its one-hour end lies after from. A start shortly before
        // from can therefore still be kept.
        if (at.addSecs(3600) > from)
            out.append({number, at});
        // The number advances for every start, kept or not.
        ++number;
    }
    icalrecur_iterator_free(it);
    return out;
}

void TestRecurrence::farFromFirstStart_data()
{
    // A period years after the first start: the walk may start near the period, the numbers must still
    // count from the first start.
    QTest::addColumn<QString>("info");
    QTest::addColumn<QDateTime>("dtstart");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    const QDateTime wed(QDate(2016, 3, 2), QTime(8, 15)); // a Wednesday
    const QDateTime jan31(QDate(2016, 1, 31), QTime(14, 0));
    const QDateTime june(QDate(2025, 6, 1), QTime(0, 0));
    const QDateTime july(QDate(2025, 7, 1), QTime(0, 0));
    const QDateTime aDay(QDate(2025, 6, 18), QTime(0, 0));
    // Row lets each test case be written on one line and then turned into a QTest row in the loop
    // below.
    struct Row {
        const char *name;
        QString info;
        QDateTime dtstart;
        QDateTime from;
        QDateTime to;
    };
    const QList<Row> rows{
        {"daily", u"FREQ=DAILY"_qs, wed, june, july},
        {"every 3 days", u"FREQ=DAILY;INTERVAL=3"_qs, wed, june, july},
        {"daily on weekdays", u"FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"_qs, wed, june, july},
        {"twice a day", u"FREQ=DAILY;BYHOUR=9,17;BYMINUTE=0"_qs, wed, aDay, aDay.addDays(3)},
        {"weekly mon wed fri", u"FREQ=WEEKLY;BYDAY=MO,WE,FR"_qs, wed, june, july},
        {"every 2 weeks on tuesday", u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU"_qs, wed, june, july},
        {"weekly first start off its days", u"FREQ=WEEKLY;BYDAY=MO,FR"_qs, wed, june, july},
        {"every 2 weeks mon and fri, 300 times", u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;COUNT=300"_qs, wed, june, july},
        {"every 3 days on weekdays", u"FREQ=DAILY;INTERVAL=3;BYDAY=MO,TU,WE,TH,FR"_qs, wed, june, july},
        {"every 2 days, at 8 and 20", u"FREQ=DAILY;INTERVAL=2;BYHOUR=8,20;BYMINUTE=15"_qs, wed, aDay, aDay.addDays(5)},
        {"every 5 hours", u"FREQ=HOURLY;INTERVAL=5"_qs, wed, aDay, aDay.addDays(2)},
        {"monthly on its day", u"FREQ=MONTHLY"_qs, wed, june, july.addMonths(3)},
        {"monthly day 31", u"FREQ=MONTHLY;BYMONTHDAY=31"_qs, jan31, june, july.addMonths(4)},
        {"monthly day 30 from the 2nd", u"FREQ=MONTHLY;BYMONTHDAY=30"_qs, wed, june, july.addMonths(9)},
        {"days 29, 31 and the last", u"FREQ=MONTHLY;BYMONTHDAY=29,31,-1"_qs, wed, june.addMonths(-4), july},
        {"day 28 and the last, 28 on leap days", u"FREQ=MONTHLY;BYMONTHDAY=28,-1,-2"_qs, jan31, june.addYears(-2),
         july},
        {"last day every 5 months", u"FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=-1"_qs, wed, june, july.addYears(1)},
        {"day 31 every 2 months, 40 times", u"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=31;COUNT=40"_qs, jan31, june,
         july.addYears(1)},
        {"yearly 29 february", u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"_qs, jan31, june.addYears(7), july.addYears(12)},
        {"day 12 every 2 months", u"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=12"_qs, wed, june, july.addMonths(4)},
        {"last weekday", u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_qs, wed, june, july},
        {"second tuesday quarterly", u"FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU"_qs, wed, june, july.addMonths(6)},
        {"first weekend day", u"FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1"_qs, jan31, june, july},
        {"every monday of the month", u"FREQ=MONTHLY;BYDAY=MO"_qs, wed, june, july},
        {"yearly on its day", u"FREQ=YEARLY"_qs, wed, june.addMonths(-6), july.addMonths(6)},
        {"yearly last friday of may", u"FREQ=YEARLY;BYMONTH=5;BYDAY=-1FR"_qs, wed, june.addYears(-1), july},
        {"daily, five thousand times", u"FREQ=DAILY;COUNT=5000"_qs, wed, june, july},
        {"daily, ended before", u"FREQ=DAILY;COUNT=300"_qs, wed, june, july},
        {"weekly until 2025-06-15", u"FREQ=WEEKLY;BYDAY=SU,TH;UNTIL=20250615T235959"_qs, wed, june, july},
        {"monthly, 120 times", u"FREQ=MONTHLY;BYMONTHDAY=3;COUNT=120"_qs, wed, june, july},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.info << r.dtstart << r.from << r.to;
}

void TestRecurrence::farFromFirstStart()
{
    QFETCH(QString, info);
    QFETCH(QDateTime, dtstart);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    const Result<Recurrence> r = Recurrence::parse(info);
    QVERIFY(r.ok());
    const QList<QPair<int, QDateTime>> expected = bareNumbered(info, dtstart, from, to);
    // The walk may begin near the period, but each number must equal libical's count from the
    // first start.
    QCOMPARE(r->startsMeeting(dtstart, 3600, from, to), expected);
    for (const auto &[number, start] : expected) {
        // indexOf and startOf must be inverses for every start in the period.
        QCOMPARE(r->indexOf(dtstart, start), number);
        QCOMPARE(r->startOf(dtstart, number), start);
    }
    // next(dtstart, from) gives the first numbered start at or after from, or nothing.
    const auto following = r->next(dtstart, from);
    // If the first start found began before from, it only reaches in. next() then skips it, so it
    // can only match the second one. Nothing is asserted when there is no second one.
    if (expected.isEmpty() || expected.first().second < from) {
        // The occurrence reaching into the period started before it; next() looks on from the period.
        if (following && expected.size() > 1)
            QCOMPARE(*following, expected.at(1));
    } else {
        QVERIFY(following);
        QCOMPARE(*following, expected.first());
    }

    // With dates added and dropped before the period, the numbers shift by what the walk saw.
    Recurrence withDates = *r;
    // Index 3 of the rule is excluded. The other excluded date lies 400 days before the first
    // start, where the rule has no start.
    const QDateTime ruleStart = r->startOf(dtstart, 3);
    withDates.setExcludedDates({ruleStart, dtstart.addDays(-400)});
    // Two extras are new: 10 days before, and one second after, the first start, the latter listed
    // twice and counted once. The rule's own index-5 start counts once. Together with one
    // exclusion this gives a net shift of +1.
    withDates.setExtraDates({dtstart.addDays(-10), dtstart.addSecs(1), r->startOf(dtstart, 5), dtstart.addSecs(1)});
    const QList<QPair<int, QDateTime>> shifted = withDates.startsMeeting(dtstart, 3600, from, to);
    QCOMPARE(shifted.size(), expected.size());
    for (int i = 0; i < shifted.size(); ++i) {
        QCOMPARE(shifted.at(i).second, expected.at(i).second);
        // Two extra dates of their own (the day before and a second after the first start, once) in,
        // one of the rule's starts out.
        QCOMPARE(shifted.at(i).first, expected.at(i).first + 1);
    }
    // The same numbers as when the walk starts from the very first start.
    const QList<QPair<int, QDateTime>> fromFirst = withDates.startsMeeting(dtstart, 3600, dtstart.addYears(-2), to);
    QList<QPair<int, QDateTime>> tail;
    for (const auto &p : fromFirst)
        if (p.second.addSecs(3600) > from)
            tail << p;
    QCOMPARE(shifted, tail);
}

void TestRecurrence::monthByMonthAsOneWalk_data()
{
    // A view moving month by month reuses what it learnt of a series (the parsed rule, the count of its
    // first period); two series share a rule text but not their first start.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDateTime>("firstStart");
    QTest::addColumn<QDateTime>("secondStart");
    const QDateTime wed(QDate(2019, 3, 6), QTime(8, 15));
    const QDateTime sun(QDate(2019, 9, 1), QTime(18, 0));
    QTest::newRow("daily") << u"FREQ=DAILY"_qs << wed << sun;
    QTest::newRow("weekly mon wed fri") << u"FREQ=WEEKLY;BYDAY=MO,WE,FR"_qs << wed << sun;
    QTest::newRow("every 2 weeks") << u"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SA"_qs << wed << sun;
    QTest::newRow("monthly on the 6th") << u"FREQ=MONTHLY;BYMONTHDAY=6"_qs << wed << sun;
    QTest::newRow("monthly on its day") << u"FREQ=MONTHLY"_qs << wed << sun;
    QTest::newRow("last weekday") << u"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_qs << wed << sun;
    QTest::newRow("third thursday, until") << u"FREQ=MONTHLY;BYDAY=3TH;UNTIL=20260401T000000"_qs << wed << sun;
    QTest::newRow("yearly in march") << u"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"_qs << wed << sun;
}

void TestRecurrence::monthByMonthAsOneWalk()
{
    QFETCH(QString, rule);
    QFETCH(QDateTime, firstStart);
    QFETCH(QDateTime, secondStart);
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2027, 1, 1), QTime(0, 0));
    // The first start is run again after the second, so anything reused between periods cannot
    // leak from one series into another with the same rule text.
    for (const QDateTime &dtstart : {firstStart, secondStart, firstStart}) {
        QList<QPair<int, QDateTime>> monthByMonth;
        // Each month the rule is parsed anew and queried for [month, next month) with zero length.
        // Adjacent half-open months put each start in exactly one of them.
        for (QDateTime month = from; month < to; month = month.addMonths(1)) {
            const Result<Recurrence> r = Recurrence::parse(u"RRULE:"_qs + rule);
            QVERIFY(r.ok());
            for (const auto &p : r->startsMeeting(dtstart, 0, month, month.addMonths(1)))
                monthByMonth << p;
        }
        // The starts and numbers gathered month by month must equal one walk over the two years.
        QCOMPARE(monthByMonth, bareNumbered(rule, dtstart, from, to));
    }
}

void TestRecurrence::rulesWithoutDatesRefused_data()
{
    // libical searches each of these up to its last year (seconds to minutes) before it gives up,
    // in icalrecur_iterator_new or in the first step.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("reason");
    // These are fragments of the error message; each row says which one its refusal must contain.
    const QString never = u"hiçbir tarih vermiyor"_qs;
    const QString positioned = u"yalnız aylık ve yıllık"_qs;
    const QString tooFine = u"Dakikalık ve saniyelik"_qs;
    QTest::newRow("9th from the end of five days")
        << u"FREQ=MONTHLY;BYDAY=-1MO,-1TU,-1WE,-1TH,-1FR;BYSETPOS=-9"_qs << never;
    QTest::newRow("6th monday") << u"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6"_qs << never;
    QTest::newRow("11th of mondays and tuesdays") << u"FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-11"_qs << never;
    QTest::newRow("54th monday of the year") << u"FREQ=YEARLY;BYDAY=MO;BYSETPOS=54"_qs << never;
    QTest::newRow("6th monday of february") << u"FREQ=YEARLY;BYMONTH=2;BYDAY=MO;BYSETPOS=6"_qs << never;
    QTest::newRow("3rd of two days at two hours") << u"FREQ=MONTHLY;BYMONTHDAY=1,2;BYHOUR=8;BYSETPOS=3"_qs << never;
    QTest::newRow("30 february yearly") << u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"_qs << never;
    QTest::newRow("31 april monthly") << u"FREQ=MONTHLY;BYMONTH=4;BYMONTHDAY=31"_qs << never;
    QTest::newRow("31st from the end in february") << u"FREQ=MONTHLY;BYMONTHDAY=-31;BYMONTH=2"_qs << never;
    QTest::newRow("30 february daily") << u"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30"_qs << never;
    QTest::newRow("30 february hourly") << u"FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30"_qs << never;
    QTest::newRow("5th monday on the 1st") << u"FREQ=MONTHLY;BYDAY=5MO;BYMONTHDAY=1"_qs << never;
    QTest::newRow("1st monday on the 8th") << u"FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=8"_qs << never;
    QTest::newRow("last monday of the year on a 1st") << u"FREQ=YEARLY;BYDAY=-1MO;BYMONTHDAY=1"_qs << never;
    QTest::newRow("last friday of february on the 21st")
        << u"FREQ=YEARLY;BYMONTH=2;BYDAY=-1FR;BYMONTHDAY=21"_qs << never;
    QTest::newRow("first monday, daily") << u"FREQ=DAILY;BYDAY=1MO"_qs << positioned;
    QTest::newRow("last monday, hourly") << u"FREQ=HOURLY;BYDAY=-1MO"_qs << positioned;
    QTest::newRow("first monday, weekly") << u"FREQ=WEEKLY;BYDAY=1MO"_qs << positioned;
    QTest::newRow("every minute in december") << u"FREQ=MINUTELY;BYMONTH=12"_qs << tooFine;
    QTest::newRow("every second of mondays") << u"FREQ=SECONDLY;BYDAY=MO"_qs << tooFine;
    QTest::newRow("every minute of 30 february") << u"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30"_qs << tooFine;
}

void TestRecurrence::rulesWithoutDatesRefused()
{
    QFETCH(QString, rule);
    QFETCH(QString, reason);
    const Result<Recurrence> r = Recurrence::parse(u"RRULE:"_qs + rule);
    QVERIFY(!r.ok());
    // The message must contain the expected reason fragment.
    QVERIFY2(r.error().message.contains(reason), qPrintable(r.error().message));
    // The message must also quote the refused rule itself.
    QVERIFY2(r.error().message.contains(rule), qPrintable(r.error().message));
    // A stored series with such a rule shows as the plain event it was made from.
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 0));
    const QList<Occurrence> shown =
        OccurrenceExpander::expand({pattern(90, u"RRULE:"_qs + rule, start)}, kYearStart, kYearEnd);
    // A series with a refused rule expands to its single start, as a plain event would.
    QCOMPARE(starts(shown), QList<QDateTime>{start});
}

void TestRecurrence::rareRulesKept_data()
{
    // Close to the refused ones, but each gives dates, some only every few years.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDateTime>("dtstart");
    QTest::addColumn<QDate>("firstDate");
    const QDateTime jan5(QDate(2026, 1, 5), QTime(9, 0));
    // Starting in a non-leap year, the next 29 February comes two years later.
    QTest::newRow("29 february") << u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"_qs << jan5 << QDate(2028, 2, 29);
    QTest::newRow("5th monday of february")
        << u"FREQ=MONTHLY;BYMONTH=2;BYDAY=MO;BYSETPOS=5"_qs << jan5 << QDate(2044, 2, 29);
    QTest::newRow("5th of five last days")
        << u"FREQ=MONTHLY;BYDAY=-1MO,-1TU,-1WE,-1TH,-1FR;BYSETPOS=-5"_qs << jan5 << QDate(2026, 1, 26);
    QTest::newRow("1st monday on the 7th") << u"FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=7"_qs << jan5 << QDate(2026, 9, 7);
    QTest::newRow("last friday on the 22nd")
        << u"FREQ=MONTHLY;BYDAY=-1FR;BYMONTHDAY=22"_qs << jan5 << QDate(2030, 2, 22);
    QTest::newRow("first monday of the year on the 7th")
        << u"FREQ=YEARLY;BYDAY=1MO;BYMONTHDAY=7"_qs << jan5 << QDate(2030, 1, 7);
    QTest::newRow("31st of the long months")
        << u"FREQ=MONTHLY;BYMONTH=2,4,5;BYMONTHDAY=31"_qs << jan5 << QDate(2026, 5, 31);
    QTest::newRow("53rd monday of the year") << u"FREQ=YEARLY;BYDAY=MO;BYSETPOS=53"_qs << jan5 << QDate(2029, 12, 31);
    QTest::newRow("hourly in december") << u"FREQ=HOURLY;BYMONTH=12"_qs << jan5 << QDate(2026, 12, 1);
    QTest::newRow("every minute at nine") << u"FREQ=MINUTELY;BYHOUR=9"_qs << jan5 << QDate(2026, 1, 5);
}

void TestRecurrence::rareRulesKept()
{
    QFETCH(QString, rule);
    QFETCH(QDateTime, dtstart);
    QFETCH(QDate, firstDate);
    const Result<Recurrence> r = Recurrence::parse(u"RRULE:"_qs + rule);
    QVERIFY2(r.ok(), qPrintable(r.error().message));
    // next(dtstart, dtstart) is the first start at or after the series' first start. It must
    // exist, and its date must be the expected one.
    const std::optional<QPair<int, QDateTime>> first = r->next(dtstart, dtstart);
    QVERIFY(first);
    QCOMPARE(first->second.date(), firstDate);
}

// Same GUI-less main as the texts test. The .moc include serves the Q_OBJECT class declared in
// this .cpp file.
QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
