// The reminder engine over a real database, at moments the test sets: which reminders are due,
// when the next falls due and the one timer set for it, dismissing and snoozing a series'
// reminder (committed at once), and the occurrence a series reminds of.

#include "AgendaDatabase.h"

#include "core/Clock.h"
#include "headless/agenda/ReminderEngine.h"

#include <QSignalSpy>

using namespace lorvan;
using namespace lorvan::agenda;

Q_DECLARE_METATYPE(QList<lorvan::agenda::Reminder>)

namespace {

const QDate kToday(2026, 5, 12);

QDateTime at(int dayOffset, int hour, int minute) { return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute)); }

} // namespace

class TestAgendaReminders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void plainEventDueAndNext();
    void seriesDismissAndSnooze();
    void seriesSkipsOccurrencesWithOwnRows();
    void dismissAllAndAnnounceOnce();
    void timerFiresAtTheMoment();

private:
    int insert(AgendaEvent e)
    {
        const Result<int> id = m_db.storage().insert(e);
        if (!id)
            qWarning().noquote() << id.error().message;
        return id.ok() ? id.value() : 0;
    }
    QString column(const QString &name, int id)
    {
        return m_db.committed(QStringLiteral("SELECT %1 FROM AJANDA WHERE AJANDA_ID = %2").arg(name).arg(id))
            .toString();
    }

    test::AgendaDatabase m_db;
};

void TestAgendaReminders::initTestCase()
{
    qRegisterMetaType<QList<Reminder>>();
    QVERIFY(m_db.open());
}

void TestAgendaReminders::init()
{
    Clock::setFixed(at(0, 8, 50));
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM AJANDA")));
}

void TestAgendaReminders::cleanupTestCase()
{
    Clock::reset();
    m_db.close();
}

void TestAgendaReminders::plainEventDueAndNext()
{
    const int soon = insert(AgendaEvent::newEvent(at(0, 8, 53), at(0, 9, 30)));
    const int later = insert(AgendaEvent::newEvent(at(0, 10, 0), at(0, 11, 0)));
    AgendaEvent silent = AgendaEvent::newEvent(at(0, 8, 52), at(0, 9, 0));
    silent.setReminder(false);
    insert(silent);

    const int over = insert(AgendaEvent::newEvent(at(-1, 8, 0), at(-1, 9, 0)));
    QVERIFY(m_db.committed(QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1").arg(over)).isNull());

    ReminderEngine engine(&m_db.storage());
    QVERIFY(engine.reload().ok());
    const QList<Reminder> due = engine.dueReminders();
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().eventId, soon);
    QCOMPARE(due.first().occurrenceIndex, -1);
    QCOMPARE(due.first().dueAt, at(0, 8, 48));
    QCOMPARE(ReminderEngine::dueText(due.first()), QStringLiteral("3 dakika"));
    QCOMPARE(engine.nextDue(), at(0, 9, 55));
    QCOMPARE(engine.timerDue(), at(0, 9, 55));

    // Dismissed: off in the row, committed, and the timer waits for the later one alone.
    QVERIFY(engine.dismiss(due.first()).ok());
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT BIN_AND(OPTIONS, 2) FROM AJANDA WHERE AJANDA_ID = %1").arg(soon)).toInt(),
        0);
    QVERIFY(engine.dueReminders().isEmpty());
    Clock::setFixed(at(0, 10, 2));
    QCOMPARE(engine.dueReminders().size(), 1);
    QCOMPARE(ReminderEngine::dueText(engine.dueReminders().first()), QStringLiteral("2 dakika gecikmiş"));
    QCOMPARE(engine.dueReminders().first().eventId, later);
}

void TestAgendaReminders::seriesDismissAndSnooze()
{
    // Daily at 09:00 since yesterday, reminded 15 minutes before; stored at 08:50 today.
    AgendaEvent series = AgendaEvent::newEvent(at(-1, 9, 0), at(-1, 9, 30));
    series.type = EventType::Pattern;
    series.recurrenceInfo = QStringLiteral("RRULE:FREQ=DAILY");
    series.reminderMinutes = 15;
    series.caption = QStringLiteral("Günlük toplantı");
    const int id = insert(series);
    QCOMPARE(column(QStringLiteral("REMINDERRESOURCES"), id), QStringLiteral("1")); // today's, not yesterday's
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1").arg(id)).toDateTime(),
        at(0, 8, 45));

    ReminderEngine engine(&m_db.storage());
    QVERIFY(engine.reload().ok());
    QList<Reminder> due = engine.dueReminders();
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().occurrenceIndex, 1);
    QCOMPARE(due.first().start, at(0, 9, 0));
    QCOMPARE(due.first().finish, at(0, 9, 30));
    QCOMPARE(ReminderEngine::dueText(due.first()), QStringLiteral("10 dakika"));

    // Dismissed: on to tomorrow's occurrence.
    QVERIFY(engine.dismiss(due.first()).ok());
    QCOMPARE(column(QStringLiteral("REMINDERRESOURCES"), id), QStringLiteral("2"));
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1").arg(id)).toDateTime(),
        at(1, 8, 45));
    QVERIFY(engine.dueReminders().isEmpty());
    QCOMPARE(engine.nextDue(), at(1, 8, 45));

    // Tomorrow: snoozed for 10 minutes, it stays with tomorrow's occurrence.
    Clock::setFixed(at(1, 8, 46));
    due = engine.dueReminders();
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().occurrenceIndex, 2);
    QVERIFY(engine.snooze(due.first(), 10).ok());
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1").arg(id)).toDateTime(),
        at(1, 8, 56));
    QCOMPARE(column(QStringLiteral("REMINDERRESOURCES"), id), QStringLiteral("2"));
    QVERIFY(engine.dueReminders().isEmpty());
    QCOMPARE(engine.timerDue(), at(1, 8, 56));

    // A fresh read (another program's "AJANDA") finds the same state.
    ReminderEngine other(&m_db.storage());
    QVERIFY(other.reload().ok());
    Clock::setFixed(at(1, 8, 57));
    due = other.dueReminders();
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().occurrenceIndex, 2);
    QCOMPARE(due.first().start, at(1, 9, 0));

    // Dismissed long after the occurrence (the companion was off for two days): the next one to come.
    Clock::setFixed(at(3, 12, 0));
    QVERIFY(other.dismiss(due.first()).ok());
    QCOMPARE(column(QStringLiteral("REMINDERRESOURCES"), id), QStringLiteral("5"));
    QCOMPARE(other.nextDue(), at(4, 8, 45));
}

void TestAgendaReminders::seriesSkipsOccurrencesWithOwnRows()
{
    AgendaEvent series = AgendaEvent::newEvent(at(0, 9, 0), at(0, 10, 0));
    series.type = EventType::Pattern;
    series.recurrenceInfo = QStringLiteral("RRULE:FREQ=DAILY;COUNT=3");
    const int id = insert(series);
    const QList<Occurrence> shown = m_db.storage().occurrences(at(0, 0, 0), at(3, 0, 0)).value();
    QCOMPARE(shown.size(), 3);
    // Today's occurrence is deleted on its own, tomorrow's moved to the afternoon with its own reminder.
    QVERIFY(m_db.storage().deleteOccurrence(shown.at(0)).ok());
    AgendaEvent moved = shown.at(1).event();
    moved.start = at(1, 15, 0);
    moved.finish = at(1, 16, 0);
    QVERIFY(m_db.storage().changeOccurrence(shown.at(1), moved).ok());

    ReminderEngine engine(&m_db.storage());
    QVERIFY(engine.reload().ok());
    // Today's reminder (due at 08:55) went with today's occurrence.
    Clock::setFixed(at(0, 8, 56));
    QVERIFY(engine.dueReminders().isEmpty());
    QCOMPARE(engine.nextDue(), at(1, 14, 55));
    Clock::setFixed(at(1, 14, 56));
    QList<Reminder> due = engine.dueReminders();
    QCOMPARE(due.size(), 1);
    QVERIFY(due.first().eventId != id);
    QCOMPARE(due.first().start, at(1, 15, 0));
    QCOMPARE(due.first().occurrenceIndex, -1);
    QCOMPARE(engine.nextDue(), at(2, 8, 55));
    // The series reminds of its last occurrence at that one's own lead time.
    Clock::setFixed(at(2, 8, 56));
    due = engine.dueReminders();
    QCOMPARE(due.size(), 2);
    QCOMPARE(due.at(1).eventId, id);
    QCOMPARE(due.at(1).occurrenceIndex, 2);
    QCOMPARE(due.at(1).start, at(2, 9, 0));
    QCOMPARE(due.at(1).dueAt, at(2, 8, 55));
    due.removeFirst();

    // The last occurrence dismissed: the series has nothing more to remind, its setting stays.
    QVERIFY(engine.dismiss(due.at(0)).ok());
    QCOMPARE(
        m_db.committed(QStringLiteral("SELECT BIN_AND(OPTIONS, 2) FROM AJANDA WHERE AJANDA_ID = %1").arg(id)).toInt(),
        2);
    QVERIFY(!engine.nextDue().isValid());
    QVERIFY(m_db.committed(QStringLiteral("SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1").arg(id)).isNull());
}

void TestAgendaReminders::dismissAllAndAnnounceOnce()
{
    insert(AgendaEvent::newEvent(at(0, 8, 51), at(0, 9, 0)));
    insert(AgendaEvent::newEvent(at(0, 8, 40), at(0, 9, 0)));
    ReminderEngine engine(&m_db.storage());
    QSignalSpy due(&engine, &ReminderEngine::remindersDue);
    QVERIFY(engine.reload().ok());
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.first().first().value<QList<Reminder>>().size(), 2);
    engine.check();
    QVERIFY(engine.reload().ok());
    QCOMPARE(due.count(), 1); // nothing new fell due: nothing announced again
    QVERIFY(engine.dismissAll().ok());
    QVERIFY(engine.dueReminders().isEmpty());
    QCOMPARE(m_db.committed(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE BIN_AND(OPTIONS, 2) <> 0")).toInt(), 0);
    QVERIFY(!engine.timerDue().isValid());
}

void TestAgendaReminders::timerFiresAtTheMoment()
{
    // Due 300 ms after "now": the one timer wakes the engine then, without any polling before.
    const QDateTime now = at(0, 8, 50);
    AgendaEvent e = AgendaEvent::newEvent(now.addMSecs(300).addSecs(300), now.addSecs(3600));
    e.caption = QStringLiteral("Zamanlayıcı");
    insert(e);
    ReminderEngine engine(&m_db.storage());
    QSignalSpy due(&engine, &ReminderEngine::remindersDue);
    QVERIFY(engine.reload().ok());
    QCOMPARE(due.count(), 0);
    QCOMPARE(engine.timerDue(), now.addMSecs(300));
    Clock::setFixed(now.addMSecs(300)); // the moment the timer is set for
    QVERIFY(due.wait(5000));
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.first().first().value<QList<Reminder>>().first().caption, QStringLiteral("Zamanlayıcı"));
    QVERIFY(!engine.timerDue().isValid());
}

QTEST_GUILESS_MAIN(TestAgendaReminders)
#include "tst_agendareminders.moc"
