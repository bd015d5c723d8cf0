// The scheduler's windows against a real database: events stored from the editor, moved and resized
// with the mouse, one occurrence of a series changed or deleted, labels and states from the event
// menu, each committed and heard as "AJANDA" by another program; the editor's date check; the
// recurrence dialog's patterns and the rules they stand for.

#include "agenda/AgendaDatabase.h"
#include "core/agenda/Recurrence.h"
#include "core/agenda/SchedulerTexts.h"
#include "support/TempProgramFolder.h"
#include "ui/MessageBox.h"
#include "ui/scheduler/EventEditor.h"
#include "ui/scheduler/EventLabels.h"
#include "ui/scheduler/GoToDateDialog.h"
#include "ui/scheduler/RecurrenceDialog.h"
#include "ui/scheduler/RecurringChoice.h"
#include "ui/scheduler/Scheduler.h"
#include "ui/scheduler/SchedulerView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimeEdit>

#include <cmath>

using namespace lorvan;
using namespace lorvan::agenda;
using namespace lorvan::ui::scheduler;
using Answer = lorvan::ui::MessageBox::Answer;

namespace {

// Tuesday matters: the weekly series made from the area menu on this day expects BYDAY=TU. The
// daily series in init starts the day before, so its occurrence on this day has index 1.
const QDate kDay(2026, 3, 10); // a Tuesday
// Start of the plain event made in init; occurrenceStarting(kTen) finds that event's box in every
// layout.
const QDateTime kTen(kDay, QTime(10, 0));

} // namespace

// Runs each data row against the shared database and the peer process started once in
// initTestCase, but with a fresh Scheduler and fresh rows built in init. Message boxes, the
// editor, the occurrence-or-series question and the go-to-date dialog are all answered by
// responders installed per row and cleared in cleanup.
class TestScheduler : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before everything, init before each data row, cleanup after
    // each row and cleanupTestCase last; init already needs the peer, so the order matters.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void changesAreStoredAndHeard_data();
    void changesAreStoredAndHeard();
    void mouseInTimeLineAndYear_data();
    void mouseInTimeLineAndYear();
    void editorDateCheck_data();
    void editorDateCheck();
    void changingARuleAsksFirst_data();
    void changingARuleAsksFirst();
    void patterns_data();
    void patterns();
    void menusCarryEveryItem();
    void goToDate_data();
    void goToDate();

private:
    // Returns the peer's next output line, trimmed. On timeout or when the peer has exited, it
    // returns "<no answer: ...>" with the peer's standard error, so the comparison that follows
    // fails with the reason shown.
    QString peerLine(int timeoutMs = 10000);
    // Consumes exactly one peer line, so it must be called once for each commit that the peer
    // reports. A missed call leaves a stale line that the next check would wrongly read.
    bool heardAjanda();
    QVariant committed(const QString &sql) { return m_db.committed(sql); }
    // Row count of AJANDA, read through committed.
    int count() { return committed(u"SELECT COUNT(*) FROM AJANDA"_qs).toInt(); }
    // Index into the view's occurrence list of the first occurrence with exactly this start, or -1
    // when none is shown.
    int occurrenceStarting(const QDateTime &start) const;

    test::AgendaDatabase m_db;
    QProcess m_peer;
    std::unique_ptr<Scheduler> m_scheduler;
    // Texts of every message box raised during a row; most checks require it to stay empty, which
    // proves no box appeared.
    QStringList m_messages;
    // Key of the plain event inserted by init.
    int m_plainId = 0;
    // Key of the series row inserted by init; changesAreStoredAndHeard puts it into the "PARENT"
    // placeholder, and changingARuleAsksFirst loads the series by it.
    int m_seriesId = 0;
};

// Starts the peer on the program folder and the database path, then waits for its "ready" line.
// After that, each line the peer writes is read as an event report.
void TestScheduler::initTestCase()
{
    SchedulerTexts::install();
    QVERIFY(m_db.open());
    m_peer.setProgram(QStringLiteral(DB_PEER_PATH));
    m_peer.setArguments({test::buildProgramFolder(), m_db.path()});
    m_peer.start();
    QVERIFY(m_peer.waitForStarted());
    QCOMPARE(peerLine(), QStringLiteral("ready"));
}

// Asks the peer to quit through its standard input; if it is still running after 10 seconds it is
// killed, so the test run can end.
void TestScheduler::cleanupTestCase()
{
    if (m_peer.state() != QProcess::NotRunning) {
        m_peer.write("quit\n");
        if (!m_peer.waitForFinished(10000))
            m_peer.kill();
    }
    m_db.close();
}

// Rows left by the previous data row are removed first. That delete is itself a commit, so its
// peer line is consumed here. When the table is already empty, no delete is run and no line is
// awaited.
void TestScheduler::init()
{
    if (count() > 0) {
        QVERIFY(m_db.exec(u"DELETE FROM AJANDA"_qs));
        QVERIFY(heardAjanda());
    }
    // A plain event at 10:00-11:00 and a daily series at 14:00-15:00, ten times from the day before.
    Result<int> plain = m_db.storage().insert(AgendaEvent::newEvent(kTen, kTen.addSecs(3600)));
    // Every insert is checked for success and then matched with one peer report before the next
    // step, which keeps reads and reports in step.
    QVERIFY(plain.ok());
    QVERIFY(heardAjanda());
    m_plainId = plain.value();
    // Ten daily occurrences from 14:00 to 15:00 starting the day before kDay, so kDay shows
    // occurrence index 1; changesAreStoredAndHeard asserts this.
    AgendaEvent series =
        AgendaEvent::newEvent(QDateTime(kDay.addDays(-1), QTime(14, 0)), QDateTime(kDay.addDays(-1), QTime(15, 0)));
    series.type = EventType::Pattern;
    series.caption = u"Günlük toplantı"_qs;
    series.recurrenceInfo = u"RRULE:FREQ=DAILY;COUNT=10"_qs;
    Result<int> pattern = m_db.storage().insert(series);
    QVERIFY(pattern.ok());
    QVERIFY(heardAjanda());
    m_seriesId = pattern.value();

    m_messages.clear();
    // The default responder records the text and answers Ok without showing anything;
    // changingARuleAsksFirst replaces it to give Yes or No.
    ui::MessageBox::setResponder([this](const ui::MessageBox::Request &r) {
        m_messages << r.text;
        return Answer::Ok;
    });
    // A real, exposed window is needed because the tests press and drag the mouse on the view and
    // read box geometry. The Day layout on kDay shows both the plain event and the series
    // occurrence.
    m_scheduler = std::make_unique<Scheduler>(&m_db.storage());
    m_scheduler->resize(1100, 700);
    m_scheduler->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_scheduler.get()));
    m_scheduler->setLayoutKind(SchedulerView::Layout::Day);
    m_scheduler->showDays({kDay});
}

// The scheduler is destroyed before the responders are cleared, so nothing it runs while closing
// can reach a missing responder.
void TestScheduler::cleanup()
{
    m_scheduler.reset();
    ui::MessageBox::clearResponder();
    EventEditor::clearRunner();
    RecurringChoice::clearResponder();
    GoToDateDialog::clearResponder();
}

QString TestScheduler::peerLine(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Polling in 50 ms steps lets both the timeout and the peer's exit be noticed while waiting.
    while (!m_peer.canReadLine()) {
        if (timer.elapsed() > timeoutMs || m_peer.state() == QProcess::NotRunning)
            return QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(m_peer.readAllStandardError()));
        m_peer.waitForReadyRead(50);
    }
    return QString::fromUtf8(m_peer.readLine()).trimmed();
}

bool TestScheduler::heardAjanda()
{
    const QString line = peerLine(5000);
    // A prefix check: the report may carry more text after the table name.
    if (!line.startsWith(QLatin1String("event AJANDA"))) {
        qWarning().noquote() << "the other program said:" << line;
        return false;
    }
    return true;
}

int TestScheduler::occurrenceStarting(const QDateTime &start) const
{
    // The match is by start time only; in these rows each start searched for belongs to exactly
    // one occurrence.
    const QList<Occurrence> &shown = m_scheduler->view()->occurrences();
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i).start == start)
            return i;
    return -1;
}

// The action column selects a branch of the switch in the test. Check is one query on committed
// rows that returns a single value, often fields joined with '|'. Row order does not matter,
// because init rebuilds the rows for each row.
void TestScheduler::changesAreStoredAndHeard_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("check"); // a query on the stored rows
    QTest::addColumn<QString>("expected");
    // Only the subject is typed. The 5 reminder minutes and the set OPTIONS bit 2 must therefore
    // come from what the editor fills in for a new event.
    QTest::newRow("new event from the editor")
        << 0
        << u"SELECT CAPTION || '|' || REMINDERMINUTES || '|' || BIN_AND(OPTIONS, 2) FROM AJANDA WHERE TYPE = 0 "
           "AND CAPTION STARTING WITH 'Müşteri'"_qs
        << u"Müşteri — Çağrı|5|2"_qs;
    // The 10:00-11:00 event dragged two hour-heights down becomes 12:00-13:00.
    QTest::newRow("moved two hours with the mouse")
        << 1 << u"SELECT EXTRACT(HOUR FROM START1) || '-' || EXTRACT(HOUR FROM FINIS) FROM AJANDA WHERE TYPE = 0"_qs
        << u"12-13"_qs;
    // Dragging the bottom edge one hour keeps the 10:00 start and moves the end to 12:00.
    QTest::newRow("lengthened an hour with the mouse")
        << 2 << u"SELECT EXTRACT(HOUR FROM START1) || '-' || EXTRACT(HOUR FROM FINIS) FROM AJANDA WHERE TYPE = 0"_qs
        << u"10-12"_qs;
    // Moving only the occurrence at index 1 stores a TYPE 3 row with that index; 14:00 plus two
    // hours gives 16.
    QTest::newRow("one occurrence moved with the mouse")
        << 3 << u"SELECT RECURRENCEINDEX || '|' || EXTRACT(HOUR FROM START1) FROM AJANDA WHERE TYPE = 3"_qs
        << u"1|16"_qs;
    QTest::newRow("one occurrence changed in the editor")
        << 4 << u"SELECT RECURRENCEINDEX || '|' || CAPTION FROM AJANDA WHERE TYPE = 3"_qs << u"1|Ertelendi"_qs;
    // Deleting one occurrence leaves a TYPE 4 row for index 1, and the single TYPE 1 series row
    // stays.
    QTest::newRow("one occurrence deleted")
        << 5
        << u"SELECT RECURRENCEINDEX || '|' || (SELECT COUNT(*) FROM AJANDA WHERE TYPE = 1) FROM AJANDA "
           "WHERE TYPE = 4"_qs
        << u"1|1"_qs;
    // Answering Series removes the series and everything tied to it, leaving only the plain TYPE 0
    // row.
    QTest::newRow("the series deleted") << 6 << u"SELECT COUNT(*) FROM AJANDA WHERE TYPE <> 0"_qs << u"0"_qs;
    // The stored colour is whatever EventLabels::storedValue gives for label 9, the item named
    // "Etiket9".
    QTest::newRow("label from the event menu")
        << 7 << u"SELECT LABELCOLOR FROM AJANDA WHERE TYPE = 0"_qs << QString::number(EventLabels::storedValue(9));
    QTest::newRow("state from the event menu") << 8 << u"SELECT STATE FROM AJANDA WHERE TYPE = 0"_qs << u"1"_qs;
    // Made on Tuesday kDay at 16:00: a TYPE 1 row with a weekly rule on TU and a 16:00 start.
    QTest::newRow("new series from the area menu")
        << 10
        << u"SELECT TYPE || '|' || RECURRENCEINFO || '|' || EXTRACT(HOUR FROM START1) FROM AJANDA WHERE CAPTION = "
           "'Yeni seri'"_qs
        << u"1|RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=TU|16"_qs;
    // PARENT is replaced with m_seriesId in the test, so the query picks the series row itself; it
    // keeps TYPE 1 and takes the new caption.
    QTest::newRow("the series changed in the editor")
        << 9 << u"SELECT CAPTION || '|' || TYPE FROM AJANDA WHERE AJANDA_ID = PARENT"_qs << u"Seri|1"_qs;
}

void TestScheduler::changesAreStoredAndHeard()
{
    QFETCH(int, action);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    SchedulerView *view = m_scheduler->view();
    // Both events must be visible in the Day view before any action; second is the series
    // occurrence at index 1.
    const int plain = occurrenceStarting(kTen);
    const int second = occurrenceStarting(QDateTime(kDay, QTime(14, 0)));
    QVERIFY(plain >= 0);
    QVERIFY(second >= 0);
    QCOMPARE(view->occurrences().at(second).index, 1);
    // Rectangle of the first box drawn for an occurrence, or an empty rectangle when it has none.
    auto boxOf = [view](int occurrence) {
        for (const SchedulerView::Box &b : view->boxes())
            if (b.occurrence == occurrence)
                return b.rect;
        return QRectF();
    };
    // Pixel height of one hour, from the slots at 10:00 and 11:00. Requiring more than 10 px keeps
    // one- and two-hour drags clear of rounding.
    const qreal hour = view->slotRect(kTen.addSecs(3600)).top() - view->slotRect(kTen).top();
    QVERIFY(hour > 10);
    // By default the question about a series occurrence is answered Occurrence, so changes touch
    // only the occurrence at index 1; actions 6 and 9 answer Series instead.
    RecurringChoice::setResponder(
        [](RecurringChoice::Purpose, const QString &) { return RecurringChoice::Answer::Occurrence; });

    switch (action) {
    case 0: {
        // The runner stands in for showing the editor: it types the subject and accepts while the
        // dialog is open.
        EventEditor::setRunner([](EventEditor &editor) {
            editor.subjectEdit()->setText(u"Müşteri — Çağrı"_qs);
            editor.accept();
        });
        QVERIFY(m_scheduler->newEvent(QDateTime(kDay, QTime(16, 0)), false, false));
        break;
    }
    case 1:
    case 2:
    case 3: {
        // Action 3 drags the series occurrence, and actions 1 and 2 drag the plain event.
        const QRectF box = boxOf(action == 3 ? second : plain);
        QVERIFY(!box.isEmpty());
        // A resize grabs the box 2 px above its bottom edge, and a move grabs its centre. Example:
        // with hour = 40 px, a move travels 80 px down and a resize travels 40 px.
        const QPoint from = action == 2 ? QPoint(int(box.center().x()), int(box.bottom()) - 2) : box.center().toPoint();
        const QPoint to = from + QPoint(0, int(action == 2 ? hour : 2 * hour));
        // Press, move and release are sent as separate events, so the view sees a full drag.
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        break;
    }
    case 4:
        EventEditor::setRunner([](EventEditor &editor) {
            editor.subjectEdit()->setText(u"Ertelendi"_qs);
            editor.accept();
        });
        QVERIFY(m_scheduler->openOccurrence(second));
        break;
    case 5:
        QVERIFY(m_scheduler->deleteOccurrence(second));
        break;
    case 6:
        RecurringChoice::setResponder(
            [](RecurringChoice::Purpose, const QString &) { return RecurringChoice::Answer::Series; });
        QVERIFY(m_scheduler->deleteOccurrence(second));
        break;
    case 7:
    case 8: {
        // The menu is prepared for the plain event before its items are read. The item may be a
        // direct child of the menu or sit in one of its submenus, so both are searched.
        m_scheduler->prepareEventMenu(plain);
        const QString name = action == 7 ? u"Etiket9"_qs : u"Durum1"_qs;
        auto *item = m_scheduler->eventMenu()->findChild<QAction *>(name);
        if (!item)
            for (QMenu *sub : m_scheduler->eventMenu()->findChildren<QMenu *>())
                for (QAction *a : sub->actions())
                    if (a->objectName() == name)
                        item = a;
        QVERIFY(item);
        item->trigger();
        break;
    }
    case 9:
        RecurringChoice::setResponder(
            [](RecurringChoice::Purpose, const QString &) { return RecurringChoice::Answer::Series; });
        EventEditor::setRunner([](EventEditor &editor) {
            editor.subjectEdit()->setText(u"Seri"_qs);
            editor.accept();
        });
        QVERIFY(m_scheduler->openOccurrence(second));
        // Filled in here because m_seriesId is known only after init.
        check.replace(u"PARENT"_qs, QString::number(m_seriesId));
        break;
    case 10:
        EventEditor::setRunner([](EventEditor &editor) {
            editor.subjectEdit()->setText(u"Yeni seri"_qs);
            editor.accept();
        });
        // The area menu is prepared at 16:00 on kDay, so the new series takes that start.
        m_scheduler->prepareAreaMenu(QDateTime(kDay, QTime(16, 0)));
        m_scheduler->areaMenu()->findChild<QAction *>(u"YeniTekrarlananOlay"_qs)->trigger();
        break;
    default:
        QFAIL("no such action");
    }
    // Any message box during the action would mean a rejection or an error; its texts are joined
    // into the failure message.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u" / "_qs)));
    // Each action makes exactly one commit, reported by one peer line.
    QVERIFY(heardAjanda());
    QCOMPARE(committed(check).toString(), expected);
    // What the area shows follows the stored rows.
    const Result<QList<Occurrence>> stored = m_db.storage().occurrences(view->periodStart(), view->periodEnd());
    QVERIFY(stored.ok());
    QCOMPARE(view->occurrences().size(), stored->size());
    for (int i = 0; i < stored->size(); ++i)
        QCOMPARE(view->occurrences().at(i).start, stored->at(i).start);
}

void TestScheduler::mouseInTimeLineAndYear_data()
{
    // The time line moves by its time scale (30 minutes here) and lengthens from a box's right edge;
    // the year moves by whole days, keeping the clock times, and lengthens from the last day's right end.
    QTest::addColumn<int>("layoutValue");
    // When true, the dragged item is the series occurrence at 14:00 rather than the plain event.
    QTest::addColumn<bool>("ofSeries");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<int>("amount"); // hours on the time line, days in the year
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    const QString plainHours =
        u"SELECT EXTRACT(HOUR FROM START1) || '-' || EXTRACT(HOUR FROM FINIS) FROM AJANDA WHERE TYPE = 0"_qs;
    const QString plainDay = u"SELECT EXTRACT(DAY FROM START1) || '|' || EXTRACT(HOUR FROM START1) || '-' || "
                             "EXTRACT(HOUR FROM FINIS) FROM AJANDA WHERE TYPE = 0"_qs;
    const QString changed = u"SELECT RECURRENCEINDEX || '|' || EXTRACT(DAY FROM START1) || '|' || "
                            "EXTRACT(HOUR FROM START1) FROM AJANDA WHERE TYPE = 3"_qs;
    // Layouts are stored as ints and cast back in the test.
    const int timeLine = int(SchedulerView::Layout::TimeLine);
    const int year = int(SchedulerView::Layout::Year);
    QTest::newRow("time line: moved two hours") << timeLine << false << false << 2 << plainHours << u"12-13"_qs;
    QTest::newRow("time line: lengthened an hour") << timeLine << false << true << 1 << plainHours << u"10-12"_qs;
    // Three hours on the time line move occurrence index 1 from 14:00 to 17:00 on day 10.
    QTest::newRow("time line: one occurrence moved") << timeLine << true << false << 3 << changed << u"1|10|17"_qs;
    // Lengthening two days moves the end from the 10th to the 12th and keeps its 11:00 time.
    QTest::newRow("year: lengthened two days")
        << year << false << true << 2
        << u"SELECT EXTRACT(DAY FROM START1) || '|' || EXTRACT(DAY FROM FINIS) || '|' || EXTRACT(HOUR FROM FINIS) "
           "FROM AJANDA WHERE TYPE = 0"_qs
        << u"10|12|11"_qs;
    // A two-day move keeps both clock times: the 10:00-11:00 event lands on the 12th.
    QTest::newRow("year: moved two days") << year << false << false << 2 << plainDay << u"12|10-11"_qs;
    // Moved back one day, occurrence index 1 lands on the 9th and keeps 14:00.
    QTest::newRow("year: one occurrence moved a day back") << year << true << false << -1 << changed << u"1|9|14"_qs;
}

void TestScheduler::mouseInTimeLineAndYear()
{
    QFETCH(int, layoutValue);
    const auto layout = static_cast<SchedulerView::Layout>(layoutValue);
    QFETCH(bool, ofSeries);
    QFETCH(bool, resize);
    QFETCH(int, amount);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    m_scheduler->setLayoutKind(layout);
    m_scheduler->showDays({kDay});
    SchedulerView *view = m_scheduler->view();
    QCOMPARE(view->layoutKind(), layout);
    // Layouts are switched first, so the boxes read below are the new layout's.
    const int dragged = occurrenceStarting(ofSeries ? QDateTime(kDay, QTime(14, 0)) : kTen);
    QVERIFY(dragged >= 0);
    // The first non-empty box of the occurrence is used, because an event may be drawn as more
    // than one box; an empty rect does not contain its own centre.
    QRectF box;
    for (const SchedulerView::Box &b : view->boxes())
        if (b.occurrence == dragged && b.rect.contains(b.rect.center()) && box.isEmpty())
            box = b.rect;
    QVERIFY(!box.isEmpty());
    RecurringChoice::setResponder(
        [](RecurringChoice::Purpose, const QString &) { return RecurringChoice::Answer::Occurrence; });

    QPoint from;
    QPoint to;
    if (layout == SchedulerView::Layout::TimeLine) {
        // Each box is an hour long: its width gives the scale. Pressed ten minutes into the box (or
        // on its right edge), so that the snapping to half hours cannot round either end away.
        const qreal perMinute = box.width() / 60;
        QVERIFY(perMinute > 0.3);
        const int y = int(box.center().y());
        from = resize ? QPoint(int(box.right()) - 1, y) : QPoint(int(box.left() + 10 * perMinute), y);
        // The distance is rounded to whole pixels with lround, so a fractional scale does not
        // always truncate short.
        to = from + QPoint(int(std::lround(60 * amount * perMinute)), 0);
    } else {
        // The cell of the day the box is dropped on, found along the box's line; a lengthening starts
        // on the line's right end.
        from = resize ? QPoint(int(box.right()) - 1, int(box.center().y())) : box.center().toPoint();
        const QDate target = kDay.addDays(amount);
        // The offsets are scanned across the view's width and 40 px up and down until timeAt
        // reports the target date; the first hit in scan order is used.
        for (int dx = -view->width(); dx < view->width() && to.isNull(); ++dx)
            for (int dy = -40; dy <= 40 && to.isNull(); ++dy)
                if (view->timeAt(from + QPoint(dx, dy)).date() == target)
                    to = from + QPoint(dx, dy);
        QVERIFY(!to.isNull());
    }
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);

    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u" / "_qs)));
    QVERIFY(heardAjanda());
    QCOMPARE(committed(check).toString(), expected);
    const Result<QList<Occurrence>> stored = m_db.storage().occurrences(view->periodStart(), view->periodEnd());
    QVERIFY(stored.ok());
    QCOMPARE(view->occurrences().size(), stored->size());
    for (int i = 0; i < stored->size(); ++i)
        QCOMPARE(view->occurrences().at(i).start, stored->at(i).start);
}

// The editor must refuse an end before the start, including an all-day end a day early. An equal
// start and end is stored, and so are dates before 2000 and after 2050.
void TestScheduler::editorDateCheck_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<bool>("stored");
    QTest::newRow("end before start") << kTen << kTen.addSecs(-60) << false << false;
    QTest::newRow("end a day before start, all day") << kTen << kTen.addDays(-1) << true << false;
    QTest::newRow("no length") << kTen << kTen << false << true;
    QTest::newRow("before 2000") << QDateTime(QDate(1999, 12, 31), QTime(9, 0))
                                 << QDateTime(QDate(1999, 12, 31), QTime(10, 0)) << false << true;
    QTest::newRow("after 2050") << QDateTime(QDate(2051, 1, 2), QTime(9, 0))
                                << QDateTime(QDate(2051, 1, 2), QTime(10, 0)) << false << true;
}

void TestScheduler::editorDateCheck()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);
    QFETCH(bool, allDay);
    QFETCH(bool, stored);
    const int before = count();
    // The editor is built directly on a new half-hour event, with no runner, so accept() itself
    // validates and stores.
    EventEditor editor(m_db.storage(), Occurrence{AgendaEvent::newEvent(kTen, kTen.addSecs(1800)), 0, -1}, false);
    editor.subjectEdit()->setText(u"Kontrol"_qs);
    editor.allDayBox()->setChecked(allDay);
    editor.startDateEdit()->setDate(start.date());
    editor.startTimeEdit()->setTime(start.time());
    editor.endDateEdit()->setDate(finish.date());
    editor.endTimeEdit()->setTime(finish.time());
    // The fields are set after construction, so accept checks what was typed, not the event's own
    // times.
    editor.accept();
    if (stored) {
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(heardAjanda());
        QCOMPARE(count(), before + 1);
        // The stored start is read back by the key the editor reports; an all-day event keeps only
        // the date at the start of the day.
        QCOMPARE(committed(u"SELECT START1 FROM AJANDA WHERE AJANDA_ID = %1"_qs.arg(editor.storedId())).toDateTime(),
                 allDay ? start.date().startOfDay() : start);
    } else {
        // A refusal shows exactly this one message and stores nothing.
        QCOMPARE(m_messages, QStringList{u"Başlangıç Tarihi Bitiş Tarihinden Önce Girilmiş"_qs});
        QVERIFY(editor.result() != int(QDialog::Accepted));
        QCOMPARE(editor.subjectEdit()->text(), u"Kontrol"_qs); // what was typed stays
        QCOMPARE(count(), before);
    }
}

// Rows are the TYPE of each row in key order: plain, series, then the exception made in the test.
void TestScheduler::changingARuleAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("rows"); // TYPE of each row by key
    // Yes turns the series into a plain event and drops the exception, leaving two TYPE 0 rows.
    QTest::newRow("yes: the series becomes a plain event") << int(Answer::Yes) << u"0,0"_qs;
    QTest::newRow("no: nothing changes, the editor stays") << int(Answer::No) << u"0,1,4"_qs;
}

void TestScheduler::changingARuleAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QString, rows);
    // One occurrence deleted on its own, then the series opened and its recurrence removed.
    RecurringChoice::setResponder(
        [](RecurringChoice::Purpose, const QString &) { return RecurringChoice::Answer::Occurrence; });
    // Deleting one occurrence creates the exception row that the later warning is about.
    QVERIFY(m_scheduler->deleteOccurrence(occurrenceStarting(QDateTime(kDay, QTime(14, 0)))));
    QVERIFY(heardAjanda());
    // The responder captures answer by reference, which stays valid because the editor runs inside
    // this function.
    ui::MessageBox::setResponder([&](const ui::MessageBox::Request &r) {
        m_messages << r.text;
        return Answer(answer);
    });
    Result<AgendaEvent> series = m_db.storage().row(m_seriesId);
    QVERIFY(series.ok());
    EventEditor editor(m_db.storage(), Occurrence{series.value(), 0, -1}, false);
    // An empty recurrence info removes the rule from the series.
    editor.setRecurrenceInfo(QString());
    editor.accept();
    QCOMPARE(m_messages,
             QStringList{u"Any exceptions associated with this recurring event will be lost. Is this OK?"_qs});
    // The editor closes accepted only on Yes.
    QCOMPARE(editor.result() == int(QDialog::Accepted), Answer(answer) == Answer::Yes);
    // Only Yes commits, so only then is a peer report awaited; awaiting one on No would time out
    // and fail.
    if (Answer(answer) == Answer::Yes)
        QVERIFY(heardAjanda());
    QCOMPARE(committed(u"SELECT LIST(TYPE, ',') FROM (SELECT TYPE FROM AJANDA ORDER BY AJANDA_ID)"_qs).toString(),
             rows);
}

// The rule has no "RRULE:" prefix. The count in the last column covers 2026 only, from each row's
// start date on.
void TestScheduler::patterns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("inYear"); // occurrences in 2026, counted by hand
    using K = RecurrencePattern::Kind;
    const QDate jan5(2026, 1, 5);
    QTest::newRow("every 2 days") << int(K::Daily) << u"FREQ=DAILY;INTERVAL=2;COUNT=20"_qs << jan5 << 20;
    // Read as the Daily kind although the rule is WEEKLY. 2026 has 261 weekdays; starting on
    // Monday 5 January skips Thursday 1 and Friday 2 January, which gives 259.
    QTest::newRow("every weekday") << int(K::Daily) << u"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"_qs << jan5 << 259;
    // Mondays 5 and 19 January, 2 and 16 February, 2, 16 and 30 March make 7, plus 6 Thursdays
    // before UNTIL, for 13.
    QTest::newRow("every 2 weeks on mon and thu")
        << int(K::Weekly) << u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;UNTIL=20260331T235959"_qs << jan5 << 13;
    QTest::newRow("day 31, else the month's last")
        << int(K::Monthly) << u"FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"_qs << QDate(2026, 1, 31)
        << 12;
    QTest::newRow("last weekday") << int(K::Monthly) << u"FREQ=MONTHLY;INTERVAL=1;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_qs
                                  << jan5 << 12;
    // From 1 January every second month: January, March, May, July, September and November give 6.
    QTest::newRow("second weekend day every 2 months")
        << int(K::Monthly) << u"FREQ=MONTHLY;INTERVAL=2;BYDAY=SA,SU;BYSETPOS=2"_qs << QDate(2026, 1, 1) << 6;
    // Starting 1 February leaves February to December: 11.
    QTest::newRow("first day of the month")
        << int(K::Monthly) << u"FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=1"_qs << QDate(2026, 2, 1) << 11;
    // 21 January lies after the start, then April, July and October: 4.
    QTest::newRow("third wednesday quarterly")
        << int(K::Quarterly) << u"FREQ=MONTHLY;INTERVAL=3;BYDAY=3WE"_qs << jan5 << 4;
    // COUNT=3 caps the series below the four quarters of the year.
    QTest::newRow("day 15 quarterly") << int(K::Quarterly) << u"FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15;COUNT=3"_qs
                                      << jan5 << 3;
    QTest::newRow("yearly on 23 april") << int(K::Yearly) << u"FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=23"_qs << jan5 << 1;
    QTest::newRow("last friday of november") << int(K::Yearly) << u"FREQ=YEARLY;BYMONTH=11;BYDAY=-1FR"_qs << jan5 << 1;
}

void TestScheduler::patterns()
{
    QFETCH(int, kind);
    QFETCH(QString, rule);
    QFETCH(QDate, start);
    QFETCH(int, inYear);
    // The rule reads as the pattern the dialog shows, and the dialog gives the same rule back.
    const std::optional<RecurrencePattern> read = RecurrencePattern::fromRule(rule);
    QVERIFY(read);
    QCOMPARE(int(read->kind), kind);
    QCOMPARE(read->toRule(), rule);
    const QDateTime at(start, QTime(9, 0));
    // The dialog gets the rule with its "RRULE:" prefix for a one-hour event at 09:00 on the row's
    // start date.
    RecurrenceDialog dialog(at, at.addSecs(3600), u"RRULE:"_qs + rule);
    QCOMPARE(dialog.pattern().toRule(), rule);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // libical expands it as meant.
    const Result<Recurrence> r = Recurrence::parse(dialog.pattern().toInfo());
    QVERIFY(r.ok());
    const QDateTime yearStart(QDate(2026, 1, 1), QTime(0, 0));
    // Occurrences of the one-hour event that meet the year from 1 January 2026 up to 1 January
    // 2027 are counted.
    QCOMPARE(r->startsMeeting(dialog.start(), 3600, yearStart, yearStart.addYears(1)).size(), inYear);
    // A day beyond the 28th is announced with the number in the text.
    const bool beyond = rule.contains(u"BYMONTHDAY=28,29,30,31"_qs);
    QCOMPARE(m_messages.size(), beyond ? 1 : 0);
    if (beyond)
        QVERIFY(m_messages.first().startsWith(u"Bazı aylar bu günlere 31 sahip değil."_qs));
}

void TestScheduler::menusCarryEveryItem()
{
    // Item texts in order, with each separator written as "-".
    auto captions = [](const QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? u"-"_qs : a->text());
        return out;
    };
    QCOMPARE(captions(m_scheduler->areaMenu()),
             (QStringList{u"&Yeni Olay"_qs, u"Yeni Bütün Gün için &Olay"_qs, u"Yeni &Tekrarlanan Olay"_qs, u"-"_qs,
                          u"Bugün"_qs, u"Bugüne Git"_qs, u"Tarihe Git..."_qs, u"-"_qs, u"6&0 Dakika"_qs,
                          u"&30 Dakika"_qs, u"&15 Dakika"_qs, u"10 &Dakika"_qs, u"&6 Dakika"_qs, u"&5 Dakika"_qs}));
    QCOMPARE(captions(m_scheduler->eventMenu()),
             (QStringList{u"&Aç"_qs, u"Seri Düzenleme"_qs, u"-"_qs, u"Şu Modda Göster"_qs, u"&Etiket"_qs, u"-"_qs,
                          u"&Sil"_qs}));
    // The item at index 3 holds the state submenu, and the one at index 4 holds the label submenu.
    const QList<QAction *> items = m_scheduler->eventMenu()->actions();
    QCOMPARE(captions(items.at(3)->menu()),
             (QStringList{u"&Serbest"_qs, u"&Belli Değil"_qs, u"&Meşgul"_qs, u"&Dışarıda"_qs}));
    QCOMPARE(captions(items.at(4)->menu()),
             (QStringList{u"Yok"_qs, u"Önemli"_qs, u"Meşgul"_qs, u"Kişisel"_qs, u"Tatik"_qs, u"Toplantı"_qs, u"Gezi"_qs,
                          u"Hazırlanma"_qs, u"Doğumgünü"_qs, u"Yıl Dönümü"_qs, u"Ara"_qs}));
    // "Seri Düzenleme" only on an occurrence of a series; the event's own state and label are ticked.
    m_scheduler->prepareEventMenu(occurrenceStarting(kTen));
    QVERIFY(!items.at(1)->isEnabled());
    QVERIFY(items.at(3)->menu()->actions().at(2)->isChecked());
    QVERIFY(items.at(4)->menu()->actions().at(0)->isChecked());
    m_scheduler->prepareEventMenu(occurrenceStarting(QDateTime(kDay, QTime(14, 0))));
    QVERIFY(items.at(1)->isEnabled());
    // A time scale changes the rows of the day.
    m_scheduler->areaMenu()->findChild<QAction *>(u"Olcek15"_qs)->trigger();
    QCOMPARE(m_scheduler->view()->timeScale(), 15);
    QCOMPARE(m_scheduler->view()->timeAt(m_scheduler->view()->slotRect(kTen.addSecs(900)).center()), kTen.addSecs(900));
}

void TestScheduler::goToDate_data()
{
    // Days is how many days the scheduler selects after the jump. February 2027 has 28 days, which
    // the month row expects.
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("days");
    QTest::newRow("day") << int(GoToDateDialog::Show::Day) << int(SchedulerView::Layout::Day) << 1;
    QTest::newRow("week") << int(GoToDateDialog::Show::Week) << int(SchedulerView::Layout::Week) << 1;
    QTest::newRow("month") << int(GoToDateDialog::Show::Month) << int(SchedulerView::Layout::Month) << 28;
    QTest::newRow("work week") << int(GoToDateDialog::Show::WorkWeek) << int(SchedulerView::Layout::Day) << 5;
}

void TestScheduler::goToDate()
{
    QFETCH(int, show);
    QFETCH(int, layout);
    QFETCH(int, days);
    const QDate target(2027, 2, 17);
    // The responder ignores the date it is offered and returns the fixed target with the row's
    // display choice.
    GoToDateDialog::setResponder([&](const QDate &) {
        return std::optional<GoToDateDialog::Choice>(GoToDateDialog::Choice{target, GoToDateDialog::Show(show)});
    });
    // Triggered by object name through the area menu, like a user's choice.
    m_scheduler->areaMenu()->findChild<QAction *>(u"TariheGit"_qs)->trigger();
    QCOMPARE(int(m_scheduler->view()->layoutKind()), layout);
    QCOMPARE(m_scheduler->selectedDays().size(), days);
    QVERIFY(m_scheduler->selectedDays().contains(target));
}

QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
