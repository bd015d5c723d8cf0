// The agenda's storage over a real database: the columns a new event gets, periods that read only
// the rows meeting them, occurrences changed and deleted on their own, every change committed and
// announced as "AJANDA" to another program, and bad input refused without harm.

#include "AgendaDatabase.h"

#include "core/Clock.h"
#include "db/Dataset.h"
#include "headless/agenda/AjandaColumns.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

using namespace lorvan;
using namespace lorvan::agenda;

namespace {

// Gathers the ids into a set, so the comparisons below ignore the order the storage returns rows
// in.
QSet<int> idsOf(const QList<AgendaEvent> &rows)
{
    QSet<int> ids;
    for (const AgendaEvent &e : rows)
        ids.insert(e.id);
    return ids;
}

// Builds a plain event that ends `minutes` after `start`; for example, 45 gives a finish 45
// minutes later. Everything else keeps the defaults of AgendaEvent::newEvent, which
// newEventColumns checks: reminder on, five minutes ahead.
AgendaEvent plainAt(const QDateTime &start, int minutes, const QString &caption)
{
    AgendaEvent e = AgendaEvent::newEvent(start, start.addSecs(60 * minutes));
    e.caption = caption;
    return e;
}

// Turns a one-hour plain event into a pattern; the rule is passed without its "RRULE:" prefix,
// which is added here.
AgendaEvent seriesFrom(const QDateTime &start, const QString &rule, const QString &caption)
{
    AgendaEvent e = plainAt(start, 60, caption);
    e.type = EventType::Pattern;
    e.recurrenceInfo = QStringLiteral("RRULE:") + rule;
    return e;
}

} // namespace

// All tests share one database and one other program. Tests that count rows therefore either clear
// AJANDA first or compare against a count taken at their own start.
class TestAgendaStorage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newEventColumns();
    void everyChangeCommittedAndAnnounced();
    void periodReadsOnlyRowsMeetingIt();
    void textBlobsReadWhole_data();
    void textBlobsReadWhole();
    void changeAndDeleteOneOccurrence();
    void movingRecomputesSpanAndReminder();
    void newRuleDropsOccurrenceRows();
    void unreadableRecurrenceShownPlain();
    void refusedTextLosesNothing();
    void batchIsOneChange();
    void datasetRowsReadAlike();

private:
    QString peerLine(int timeoutMs = 10000);
    bool heardAjanda();

    // One database for the whole run, opened in initTestCase and closed in cleanupTestCase.
    test::AgendaDatabase m_db;
    // The other program, started once. Each change the storage commits is expected to reach it and
    // come back as one line on its standard output.
    QProcess m_peer;
};

void TestAgendaStorage::initTestCase()
{
    // Before every event of the tests, so that each new one has a reminder to come.
    Clock::setFixed(QDateTime(QDate(2025, 12, 1), QTime(12, 0)));
    // The database is opened before the other program starts, since that program is given
    // m_db.path() as an argument.
    QVERIFY(m_db.open());
    m_peer.setProgram(QStringLiteral(DB_PEER_PATH));
    // The other program gets the program folder and the database path as its two arguments.
    m_peer.setArguments({test::buildProgramFolder(), m_db.path()});
    m_peer.start();
    QVERIFY(m_peer.waitForStarted());
    // Its "ready" line is read here, so the first heardAjanda in a test does not take it for an
    // announcement.
    QCOMPARE(peerLine(), QStringLiteral("ready"));
}

void TestAgendaStorage::cleanupTestCase()
{
    // Only a running program is asked to quit; if it has not finished within ten seconds it is
    // killed, so the run never hangs here.
    if (m_peer.state() != QProcess::NotRunning) {
        m_peer.write("quit\n");
        if (!m_peer.waitForFinished(10000))
            m_peer.kill();
    }
    m_db.close();
    Clock::reset();
}

// Polls in 50 ms steps until a whole line is ready and returns it trimmed of its newline.
QString TestAgendaStorage::peerLine(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_peer.canReadLine()) {
        // On timeout, or if the program has stopped, a text holding its standard error comes back
        // instead of a line. The comparing test then fails and shows why, rather than waiting
        // forever.
        if (timer.elapsed() > timeoutMs || m_peer.state() == QProcess::NotRunning)
            return QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(m_peer.readAllStandardError()));
        m_peer.waitForReadyRead(50);
    }
    return QString::fromUtf8(m_peer.readLine()).trimmed();
}

// The other program heard "AJANDA" (and nothing else is pending from it).
bool TestAgendaStorage::heardAjanda()
{
    // Waits five seconds rather than the default ten, and reads exactly one line, so each call
    // consumes one announcement.
    const QString line = peerLine(5000);
    // Only the start is matched, so any text the program prints after the name is accepted.
    if (!line.startsWith(QLatin1String("event AJANDA"))) {
        qWarning().noquote() << "the other program said:" << line;
        return false;
    }
    return true;
}

void TestAgendaStorage::newEventColumns()
{
    const QDateTime start(QDate(2026, 3, 10), QTime(14, 30));
    // Turkish letters and a dash in the caption, location and message check that the text reaches
    // the row and comes back unchanged.
    AgendaEvent e = plainAt(start, 45, QStringLiteral("Müşteri görüşmesi — Çağrı"));
    e.location = QStringLiteral("Şişli");
    e.message = QStringLiteral("Sözleşme\nımzalanacak");
    const Result<int> id = m_db.storage().insert(e);
    QVERIFY2(id.ok(), qPrintable(id.error().message));
    // Each insert must be heard before the next is read, or a later test's heardAjanda would find
    // this line first.
    QVERIFY(heardAjanda());

    const QString where = QStringLiteral(" FROM AJANDA WHERE AJANDA_ID = %1").arg(id.value());
    // TYPE 0 is what a plain event gets; the changed and deleted occurrence rows below get 3 and
    // 4.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT TYPE") + where).toInt(), 0);
    // Bit 2 of OPTIONS is set on a new event, matching hasReminder() on the row read back below.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT BIN_AND(OPTIONS, 2)") + where).toInt(), 2);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT REMINDERMINUTES") + where).toInt(), 5);
    // The default lead of five minutes puts the reminder 300 seconds before the start, at 14:25
    // for this 14:30 event.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT REMINDERDATE") + where).toDateTime(), start.addSecs(-300));
    // For a plain event the span columns are its own start and finish, here 14:30 to 15:15.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT ACTUALSTART") + where).toDateTime(), start);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT ACTUALFINISH") + where).toDateTime(), start.addSecs(45 * 60));
    QCOMPARE(m_db.committed(QStringLiteral("SELECT CAPTION") + where).toString(), e.caption);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT MESSAGE") + where).toString(), e.message);
    // A row of its own, not of a series, has no parent.
    QVERIFY(m_db.committed(QStringLiteral("SELECT PARENTID") + where).isNull());

    const Result<AgendaEvent> back = m_db.storage().row(id.value());
    QVERIFY(back.ok());
    QCOMPARE(back->location, e.location);
    QVERIFY(back->hasReminder());
    // The state read back is Busy, although the test never set it.
    QCOMPARE(back->state, int(EventState::Busy));
}

void TestAgendaStorage::everyChangeCommittedAndAnnounced()
{
    AgendaStorage &s = m_db.storage();
    const Result<int> id =
        s.insert(seriesFrom(QDateTime(QDate(2026, 6, 1), QTime(8, 0)), QStringLiteral("FREQ=DAILY;COUNT=5"),
                            QStringLiteral("Sabah toplantısı")));
    QVERIFY(id.ok());
    QVERIFY(heardAjanda());
    // Counts the pattern's row together with every row whose parent is the pattern, that is, the
    // occurrences stored on their own.
    const QString count =
        QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE AJANDA_ID = %1 OR PARENTID = %1").arg(id.value());
    // Inserting a series writes one row only; its occurrences are generated from the rule.
    QCOMPARE(m_db.committed(count).toInt(), 1);

    Result<QList<Occurrence>> week =
        s.occurrences(QDateTime(QDate(2026, 6, 1), QTime(0, 0)), QDateTime(QDate(2026, 6, 8), QTime(0, 0)));
    QVERIFY(week.ok());
    // COUNT=5 from the first day of the week gives five occurrences inside the seven days read.
    QCOMPARE(week->size(), 5);

    AgendaEvent moved = week->at(1).event();
    moved.start = moved.start.addSecs(3600);
    moved.finish = moved.finish.addSecs(3600);
    // Changing one occurrence stores it as a new row under the pattern, so the count goes from 1
    // to 2.
    QVERIFY(s.changeOccurrence(week->at(1), moved).ok());
    QVERIFY(heardAjanda());
    QCOMPARE(m_db.committed(count).toInt(), 2);

    // Deleting one occurrence also adds a row, which records the deletion, bringing the count to
    // 3.
    QVERIFY(s.deleteOccurrence(week->at(2)).ok());
    QVERIFY(heardAjanda());
    QCOMPARE(m_db.committed(count).toInt(), 3);

    Result<AgendaEvent> pattern = s.row(id.value());
    QVERIFY(pattern.ok());
    pattern.value().caption = QStringLiteral("Sabah toplantısı (salon 2)");
    QVERIFY(s.update(pattern.value()).ok());
    QVERIFY(heardAjanda());
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT CAPTION FROM AJANDA WHERE AJANDA_ID = %1").arg(id.value())).toString(),
        pattern.value().caption);

    // Removing the pattern is announced once, like every other change.
    QVERIFY(s.remove(id.value()).ok());
    QVERIFY(heardAjanda());
    QCOMPARE(m_db.committed(count).toInt(), 0); // the pattern took its occurrences' rows with it
}

void TestAgendaStorage::periodReadsOnlyRowsMeetingIt()
{
    // Cleared so that the expected set below lists every row the period may return.
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM AJANDA")));
    AgendaStorage &s = m_db.storage();
    const QDateTime march(QDate(2027, 3, 1), QTime(0, 0));
    const QDateTime april(QDate(2027, 4, 1), QTime(0, 0));
    const int january =
        s.insert(plainAt(QDateTime(QDate(2027, 1, 12), QTime(10, 0)), 30, QStringLiteral("Ocak"))).value();
    const int inMarch =
        s.insert(plainAt(QDateTime(QDate(2027, 3, 12), QTime(10, 0)), 30, QStringLiteral("Mart"))).value();
    // Starts at 23:00 on the day before the period and lasts 120 minutes, so it ends at 01:00
    // inside the period and must be found.
    const int overMidnight =
        s.insert(plainAt(QDateTime(QDate(2027, 2, 28), QTime(23, 0)), 120, QStringLiteral("Gece"))).value();
    // Three weekly occurrences from early January end two weeks later, still before March, so the
    // series must not be read.
    const int shortSeries = s.insert(seriesFrom(QDateTime(QDate(2027, 1, 4), QTime(9, 0)),
                                                QStringLiteral("FREQ=WEEKLY;COUNT=3"), QStringLiteral("Kısa seri")))
                                .value();
    // A monthly series with no end: its span reaches past any period, so it is read for March
    // although it began two years earlier.
    const int endless = s.insert(seriesFrom(QDateTime(QDate(2025, 1, 6), QTime(9, 0)),
                                            QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=6"), QStringLiteral("Aylık")))
                            .value();
    // One occurrence of the endless series moved from March into May: the series still needs to know.
    Result<QList<Occurrence>> marchShown = s.occurrences(march, april);
    QVERIFY(marchShown.ok());
    // Stays default-built unless the loop finds an occurrence of the endless series in March; the
    // check after the loop catches that case.
    Occurrence marchOccurrence;
    for (const Occurrence &o : marchShown.value())
        if (o.patternId == endless)
            marchOccurrence = o;
    QVERIFY(marchOccurrence.isOfSeries());
    AgendaEvent toMay = marchOccurrence.event();
    toMay.start = QDateTime(QDate(2027, 5, 20), QTime(9, 0));
    toMay.finish = toMay.start.addSecs(3600);
    // Returns the id of the row the changed occurrence now has. That row lies in May, yet it is
    // among the rows met in March, because the series' March occurrence depends on it.
    const Result<int> movedId = s.changeOccurrence(marchOccurrence, toMay);
    QVERIFY(movedId.ok());
    // A row written by another program without a span is still found.
    QVERIFY(
        m_db.exec(QStringLiteral("INSERT INTO AJANDA (AJANDA_ID, TYPE, START1, FINIS, CAPTION, OPTIONS) VALUES "
                                 "(GEN_ID(GEN_AJANDA_ID, 1), 0, '2027-03-20 11:00', '2027-03-20 12:00', 'Elle', 0)")));
    // The generator only grows, so the largest id is the row just inserted by hand.
    const int byHand = m_db.committed(QStringLiteral("SELECT MAX(AJANDA_ID) FROM AJANDA")).toInt();

    Result<QList<AgendaEvent>> rows = s.rowsMeeting(march, april);
    QVERIFY(rows.ok());
    QCOMPARE(idsOf(rows.value()), (QSet<int>{inMarch, overMidnight, endless, movedId.value(), byHand}));
    QVERIFY(!idsOf(rows.value()).contains(january));
    QVERIFY(!idsOf(rows.value()).contains(shortSeries));

    marchShown = s.occurrences(march, april);
    QVERIFY(marchShown.ok());
    QStringList captions;
    for (const Occurrence &o : marchShown.value())
        captions << o.row().caption;
    // The moved occurrence is no longer on 6 March, and not in March at all.
    QCOMPARE(captions, (QStringList{QStringLiteral("Gece"), QStringLiteral("Mart"), QStringLiteral("Elle")}));
}

void TestAgendaStorage::textBlobsReadWhole_data()
{
    // Short texts come within the row, longer ones as blobs: every length on either side of the
    // limit reads back whole, Turkish letters included.
    QTest::addColumn<int>("messageLength");
    QTest::addColumn<int>("excludedDays");
    QTest::addColumn<int>("resourceBytes");
    // Row lengths sit at and just past this limit, so each side of the switch between in-row text
    // and blob is read.
    const int limit = AjandaColumns::ShortTextBytes;
    // The empty row adds no exclusions and stores no bytes, which gives a NULL resource column
    // below.
    QTest::newRow("empty") << 0 << 0 << 0;
    QTest::newRow("one letter") << 1 << 1 << 1;
    QTest::newRow("at the limit") << limit << 10 << limit;
    QTest::newRow("one over") << limit + 1 << 300 << limit + 1;
    QTest::newRow("long") << 5 * limit + 7 << 600 << 3 * limit;
}

void TestAgendaStorage::textBlobsReadWhole()
{
    QFETCH(int, messageLength);
    QFETCH(int, excludedDays);
    QFETCH(int, resourceBytes);
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM AJANDA")));
    AgendaStorage &s = m_db.storage();
    // Repeated and then truncated to the exact length, so the cut can fall anywhere, including
    // just after a newline.
    const QString letters = QStringLiteral("ğüşıöçİĞÜŞÖÇ abc\n");
    QString message;
    while (message.size() < messageLength)
        message += letters;
    message.truncate(messageLength);

    // A daily series whose first days are excluded one by one: the text of its rule grows by 16
    // characters a day, and what is shown tells whether all of it was read.
    const QDateTime first(QDate(2030, 1, 1), QTime(9, 0));
    QStringList excluded;
    // Each excluded day is written as 15 characters plus a separating comma, which gives the 16 a
    // day noted above; 600 days add about 9600 characters.
    for (int day = 0; day < excludedDays; ++day)
        excluded << first.addDays(day).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    // COUNT=700 leaves at least one day after the largest exclusion count of 600.
    AgendaEvent series = seriesFrom(first, QStringLiteral("FREQ=DAILY;COUNT=700"), QStringLiteral("Seri"));
    // With nothing excluded the rule gets no EXDATE line at all.
    if (!excluded.isEmpty())
        series.recurrenceInfo += QStringLiteral("\nEXDATE:") + excluded.join(QLatin1Char(','));
    series.message = message;
    const Result<int> id = s.insert(series);
    QVERIFY2(id.ok(), qPrintable(id.error().message));
    QVERIFY(heardAjanda());

    // The binary column holds bytes of every value, the code page's gaps and NUL included.
    QByteArray resources;
    // The bytes cycle through 0 to 255, so a long row holds every byte value several times.
    for (int i = 0; i < resourceBytes; ++i)
        resources += char(i % 256);
    {
        // Written with a plain statement, because this test sets the column directly, apart from
        // the event stored above.
        db::Statement set(m_db.transaction(),
                          QStringLiteral("UPDATE AJANDA SET REMINDERRESOURCES = :R WHERE AJANDA_ID = :ID"));
        // An empty array is stored as NULL, and reading NULL must give back the same empty array.
        set.setParam(QStringLiteral("R"), resources.isEmpty() ? QVariant() : QVariant(resources));
        set.setParam(QStringLiteral("ID"), id.value());
        QVERIFY(set.execute().ok());
        // commitRetaining commits while keeping the shared transaction open for the reads below
        // and for later tests.
        QVERIFY(m_db.transaction()->commitRetaining().ok());
    }

    const Result<AgendaEvent> back = s.row(id.value());
    QVERIFY(back.ok());
    QCOMPARE(back->reminderResources, resources);
    // Comparing sizes first gives a shorter failure message when the tail of a long text is lost.
    QCOMPARE(back->message.size(), message.size());
    QCOMPARE(back->message, message);
    QCOMPARE(back->recurrenceInfo, series.recurrenceInfo);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT RECURRENCEINFO FROM AJANDA WHERE AJANDA_ID = %1").arg(id.value()))
                 .toString(),
             series.recurrenceInfo);

    // The first day not excluded is the first shown.
    const Result<QList<Occurrence>> shown = s.occurrences(first, first.addDays(excludedDays + 1));
    QVERIFY(shown.ok());
    QCOMPARE(shown->size(), 1);
    QCOMPARE(shown->first().start, first.addDays(excludedDays));
    // The occurrence carries the full texts of its pattern's row, not a shortened copy.
    QCOMPARE(shown->first().row().message, message);
    QCOMPARE(shown->first().row().reminderResources, resources);
}

void TestAgendaStorage::changeAndDeleteOneOccurrence()
{
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM AJANDA")));
    AgendaStorage &s = m_db.storage();
    const QDateTime first(QDate(2026, 9, 7), QTime(9, 0));
    const int series =
        s.insert(seriesFrom(first, QStringLiteral("FREQ=DAILY;COUNT=5"), QStringLiteral("Günlük kontrol"))).value();
    const QDateTime from = first.date().startOfDay();
    const QDateTime to = from.addDays(7);
    QList<Occurrence> shown = s.occurrences(from, to).value();
    QCOMPARE(shown.size(), 5);

    AgendaEvent changed = shown.at(1).event();
    changed.caption = QStringLiteral("Günlük kontrol (öğleden sonra)");
    // Five hours later keeps the occurrence on its own day, still before the next day's one.
    changed.start = changed.start.addSecs(5 * 3600);
    changed.finish = changed.finish.addSecs(5 * 3600);
    const Result<int> changedId = s.changeOccurrence(shown.at(1), changed);
    QVERIFY2(changedId.ok(), qPrintable(changedId.error().message));
    const QString row = QStringLiteral(" FROM AJANDA WHERE AJANDA_ID = %1").arg(changedId.value());
    // The changed occurrence's row has TYPE 3, the pattern as parent and index 1, counted from
    // zero. It gets no rule of its own.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT TYPE") + row).toInt(), 3);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT PARENTID") + row).toInt(), series);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT RECURRENCEINDEX") + row).toInt(), 1);
    QVERIFY(m_db.committed(QStringLiteral("SELECT RECURRENCEINFO") + row).isNull());

    // Deleting the occurrence at index 3 leaves four of the five.
    QVERIFY(s.deleteOccurrence(shown.at(3)).ok());
    shown = s.occurrences(from, to).value();
    QCOMPARE(shown.size(), 4);
    // The changed one stands at its new time, before the day of its old place's neighbour.
    QCOMPARE(shown.at(1).row().caption, changed.caption);
    // Its index stays 1 although its time moved, and it is not generated because it has a row of
    // its own.
    QCOMPARE(shown.at(1).start, first.addDays(1).addSecs(5 * 3600));
    QCOMPARE(shown.at(1).index, 1);
    QVERIFY(!shown.at(1).isGenerated());
    QCOMPARE(shown.at(2).row().caption, QStringLiteral("Günlük kontrol"));
    QCOMPARE(shown.at(2).index, 2);
    // Index 3 is gone, so the last of the four shown has index 4.
    QCOMPARE(shown.at(3).index, 4);

    // Changing the changed one again updates its row; deleting it turns that row into a deletion.
    AgendaEvent again = shown.at(1).event();
    again.location = QStringLiteral("Kadıköy");
    // Changing an occurrence that already has a row updates that row and returns its id; no second
    // row is added.
    QCOMPARE(s.changeOccurrence(shown.at(1), again).value(), changedId.value());
    QCOMPARE(m_db.committed(QStringLiteral("SELECT LOCATION") + row).toString(), QStringLiteral("Kadıköy"));
    // Read again so that shown.at(1) describes the row as it now stands before it is deleted.
    shown = s.occurrences(from, to).value();
    QVERIFY(s.deleteOccurrence(shown.at(1)).ok());
    QCOMPARE(m_db.committed(QStringLiteral("SELECT TYPE") + row).toInt(), 4);
    // Two rows remain under the series: the deletion of index 3 and the changed row that became a
    // deletion.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE PARENTID = %1").arg(series)).toInt(), 2);
    QCOMPARE(s.occurrences(from, to).value().size(), 3);
}

// The table is not cleared, since this test checks only its own row.
void TestAgendaStorage::movingRecomputesSpanAndReminder()
{
    AgendaStorage &s = m_db.storage();
    const QDateTime start(QDate(2026, 10, 1), QTime(9, 0));
    const int id = s.insert(plainAt(start, 60, QStringLiteral("Taşınacak"))).value();
    AgendaEvent e = s.row(id).value();
    e.start = e.start.addDays(2);
    // The finish moves by two days and 30 minutes more, so the 60-minute event now lasts 90
    // minutes, that is 5400 seconds.
    e.finish = e.finish.addDays(2).addSecs(1800);
    QVERIFY(s.update(e).ok());
    const QString row = QStringLiteral(" FROM AJANDA WHERE AJANDA_ID = %1").arg(id);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT ACTUALSTART") + row).toDateTime(), start.addDays(2));
    QCOMPARE(m_db.committed(QStringLiteral("SELECT ACTUALFINISH") + row).toDateTime(), start.addDays(2).addSecs(5400));
    // The reminder follows the new start, still five minutes ahead.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT REMINDERDATE") + row).toDateTime(), start.addDays(2).addSecs(-300));
}

void TestAgendaStorage::newRuleDropsOccurrenceRows()
{
    AgendaStorage &s = m_db.storage();
    const QDateTime first(QDate(2026, 11, 2), QTime(9, 0));
    const int series =
        s.insert(seriesFrom(first, QStringLiteral("FREQ=DAILY;COUNT=3"), QStringLiteral("Kural"))).value();
    const QList<Occurrence> shown = s.occurrences(first.addDays(-1), first.addDays(5)).value();
    // Deleting the second occurrence stores one row under the series, which the updates below
    // either keep or drop.
    QVERIFY(s.deleteOccurrence(shown.at(1)).ok());
    AgendaEvent pattern = s.row(series).value();
    // The same rule with a new time keeps the occurrences' rows; a new rule drops them.
    pattern.start = pattern.start.addSecs(1800);
    pattern.finish = pattern.finish.addSecs(1800);
    QVERIFY(s.update(pattern).ok());
    // Only the time moved, with the rule unchanged, so the row recording the deletion is kept.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE PARENTID = %1").arg(series)).toInt(), 1);
    pattern.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=3");
    QVERIFY(s.update(pattern).ok());
    // A changed rule drops every row stored under the series.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE PARENTID = %1").arg(series)).toInt(), 0);
    // The span's end is the finish of the third weekly occurrence: 14 days after the first, at the
    // new 09:30 start plus one hour.
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT ACTUALFINISH FROM AJANDA WHERE AJANDA_ID = %1").arg(series)).toDateTime(),
        first.addDays(14).addSecs(1800 + 3600));
}

void TestAgendaStorage::unreadableRecurrenceShownPlain()
{
    // A series row written by hand with a rule the storage cannot read and a far-future span end.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO AJANDA (AJANDA_ID, TYPE, START1, FINIS, CAPTION, OPTIONS, "
                                     "RECURRENCEINFO, ACTUALSTART, ACTUALFINISH) VALUES (GEN_ID(GEN_AJANDA_ID, 1), 1, "
                                     "'2026-12-01 10:00', '2026-12-01 11:00', 'Bozuk seri', 0, 'RRULE:FREQ=ARADA', "
                                     "'2026-12-01 10:00', '9999-12-31 23:59:59')")));
    // The test fails unless the storage prints this warning while reading the rule.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("yinelemesi okunamadı")));
    const QDateTime from(QDate(2026, 12, 1), QTime(0, 0));
    // Read twice, so an unreadable row gives the same answer each time.
    for (int view = 0; view < 2; ++view) {
        Result<QList<Occurrence>> shown = m_db.storage().occurrences(from, from.addDays(31));
        QVERIFY(shown.ok());
        int found = 0;
        for (const Occurrence &o : shown.value())
            if (o.row().caption == QStringLiteral("Bozuk seri")) {
                ++found;
                // Shown once, at its stored start of 10:00, as a plain event rather than as a
                // series.
                QCOMPARE(o.start, from.addSecs(10 * 3600));
                QVERIFY(!o.isOfSeries());
            }
        QCOMPARE(found, 1);
    }
}

void TestAgendaStorage::refusedTextLosesNothing()
{
    AgendaStorage &s = m_db.storage();
    const int before = m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt();
    // Firebird's GEN_ID with step 0 reads the generator's current value without advancing it.
    const int key = m_db.committed(QStringLiteral("SELECT GEN_ID(GEN_AJANDA_ID, 0) FROM RDB$DATABASE")).toInt();
    AgendaEvent bad = plainAt(QDateTime(QDate(2026, 4, 4), QTime(4, 4)), 10, QStringLiteral("Toplantı 会议"));
    const Result<int> refused = s.insert(bad);
    QVERIFY(!refused.ok());
    // The refusal must name the character it cannot store.
    QVERIFY2(refused.error().message.contains(QStringLiteral("会")), qPrintable(refused.error().message));
    AgendaEvent tooLong = bad;
    // A 300-character caption is refused on length, apart from the characters.
    tooLong.caption = QString(300, QLatin1Char('x'));
    QVERIFY(!s.insert(tooLong).ok());
    // Neither refused insert leaves a row behind.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), before);
    // The transaction goes on: the next store works.
    bad.caption = QStringLiteral("Toplantı");
    const Result<int> stored = s.insert(bad);
    QVERIFY(stored.ok());
    // The stored id only has to be above the value read before the refusals, whether or not they
    // advanced the generator.
    QVERIFY(stored.value() > key);
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), before + 1);
}

void TestAgendaStorage::batchIsOneChange()
{
    // Several inserts as one change (the import): a refusal in the middle drops the ones before it.
    AgendaStorage &s = m_db.storage();
    const int before = m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt();
    const QDateTime start(QDate(2026, 8, 3), QTime(9, 0));
    s.beginBatch();
    QVERIFY(s.insert(plainAt(start, 30, QStringLiteral("Birinci"))).ok());
    QVERIFY(s.insert(plainAt(start.addDays(1), 30, QStringLiteral("İkinci"))).ok());
    // Inside a batch, inserts that succeed stay uncommitted.
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), before); // nothing committed yet
    QVERIFY(!s.insert(plainAt(start.addDays(2), 30, QStringLiteral("Üçüncü ☃"))).ok());
    // Rolling back discards the two earlier inserts, not just the refused one.
    s.rollbackBatch();
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), before);
    // The storage's own reads agree with the committed count, so nothing of the rolled-back batch
    // lingers in them.
    QCOMPARE(s.allRows().value().size(), before);

    s.beginBatch();
    QVERIFY(s.insert(plainAt(start, 30, QStringLiteral("Birinci"))).ok());
    QVERIFY(s.insert(plainAt(start.addDays(1), 30, QStringLiteral("İkinci"))).ok());
    // Committing the batch makes both inserts visible together.
    QVERIFY(s.commitBatch().ok());
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), before + 2);
}

void TestAgendaStorage::datasetRowsReadAlike()
{
    // The companion reads the agenda through a dataset on "SELECT * FROM AJANDA": the same events.
    db::Dataset dataset(m_db.transaction());
    dataset.setSelectSql(QStringLiteral("SELECT * FROM AJANDA ORDER BY AJANDA_ID"));
    QVERIFY(dataset.open().ok());
    const QList<AgendaEvent> rows = m_db.storage().allRows().value();
    // Both reads must see the same number of rows.
    QCOMPARE(dataset.rowCount(), rows.size());
    // Matched by id, so the two reads may return rows in different orders.
    QHash<int, AgendaEvent> byId;
    for (const AgendaEvent &e : rows)
        byId.insert(e.id, e);
    for (int r = 0; r < dataset.rowCount(); ++r) {
        // AjandaColumns::read builds an event from one dataset row; the fields compared include
        // the binary column and the occurrence index.
        const AgendaEvent fromDataset = AjandaColumns::read(dataset, r);
        const AgendaEvent fromStorage = byId.value(fromDataset.id);
        QCOMPARE(fromDataset.caption, fromStorage.caption);
        QCOMPARE(fromDataset.start, fromStorage.start);
        QCOMPARE(fromDataset.type, fromStorage.type);
        QCOMPARE(fromDataset.recurrenceInfo, fromStorage.recurrenceInfo);
        QCOMPARE(fromDataset.reminderResources, fromStorage.reminderResources);
        QCOMPARE(fromDataset.recurrenceIndex, fromStorage.recurrenceIndex);
    }
}

// A test main without a GUI, enough for a test that needs only an event loop, timers and a child
// process.
QTEST_GUILESS_MAIN(TestAgendaStorage)
#include "tst_agendastorage.moc"
