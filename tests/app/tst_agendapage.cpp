// The agenda page of the main window against a real database: what its first showing chooses, the
// view choice "Görünüm", the "Excel'e->" export with its message (read back by xlrd), and the
// iCalendar items at the end of the event area's menu.

#include "AppFixture.h"
#include "XlsReaders.h"

#include "app/agenda/AgendaPage.h"
#include "app/data/TDM.h"
#include "app/main/TAnaForm.h"
#include "core/agenda/AgendaWorkbook.h"
#include "core/settings/IniFile.h"
#include "db/Statement.h"
#include "headless/agenda/AgendaStorage.h"
#include "ui/FileChooser.h"
#include "ui/scheduler/EventEditor.h"
#include "ui/scheduler/Scheduler.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using Layout = lorvan::ui::scheduler::SchedulerView::Layout;

// Qt Test runs each private slot as one test, calling init before it and cleanup after it. So
// every test starts from a new database, a new data module and a new main window that is already
// switched to the agenda page.
class TestAgendaPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowingOpensToday();
    void viewChoice_data();
    void viewChoice();
    void storeFromThePageIsCommitted();
    void excelExport_data();
    void excelExport();
    void icsItems();

private:
    // Both helpers go through m_window on every call, so they can only be used between init and
    // cleanup, while the window exists.
    AgendaPage *page() const { return m_window->agendaPage(); }
    ui::scheduler::Scheduler *scheduler() const { return page()->scheduler(); }
    QVariant committed(const QString &sql);
    void addEvents();

    // Init builds these three in order: fixture, data module, window. Cleanup destroys them in
    // reverse: the window first, because it was given a raw pointer to m_dm, and the fixture last,
    // because it holds the folder with the database.
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TAnaForm> m_window;
    // Unlike the members above, the output folder lives as long as the test object, so files
    // written by one test or data row are still there in later ones. The rows of excelExport and
    // icsItems each write a different name.
    QTemporaryDir m_out;
};

void TestAgendaPage::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    // The page writes through this connection of the data module; committed opens a second one to
    // see what was really committed.
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    // The tray key must be in Formlar.ini before the window is constructed and shown, because the
    // first showing decides whether the tray question is asked, as tst_anaform's trayQuestion
    // checks.
    settings::IniFile ini;
    ini.setValue(u"TrayAyar"_qs, u"cxRadioButton1_Tag"_qs, u"1"_qs); // no tray question
    // save writes to the path set here: the IniFile folder inside the fixture's own program
    // folder.
    ini.setPath(m_fx->folder.filePath(u"IniFile/Formlar.ini"_qs));
    QVERIFY(ini.save().ok());
    m_window = std::make_unique<TAnaForm>(m_dm.get());
    m_window->show();
    // Waiting for exposure lets the first showing's work run before the page switch, so
    // firstShowingOpensToday sees the agenda as it stands after both.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->showPage(TAnaForm::Page::Agenda);
}

void TestAgendaPage::cleanup()
{
    m_window.reset();
    m_dm.reset();
    m_fx.reset();
    // The file chooser responder and the editor runner are static hooks set by some tests.
    // Clearing them keeps a later test from calling a lambda that refers to an earlier test's
    // locals.
    ui::FileChooser::clearResponder();
    ui::scheduler::EventEditor::clearRunner();
}

// Returns the first column of the first row of sql, as seen from a separate connection, or the
// error's message in place of the value. A failed read then shows up as a mismatch that carries
// its message.
QVariant TestAgendaPage::committed(const QString &sql)
{
    // Another attachment sees only what was committed.
    db::Connection other;
    db::ConnectionParams params;
    params.database = m_fx->folder.databasePath();
    // Returning text here, not an empty QVariant, makes the callers' comparisons fail when the
    // database cannot be opened: toInt gives 0 and toString gives this text, neither of which
    // matches what they expect.
    if (!other.open(params))
        return u"<no connection>"_qs;
    db::Transaction t(&other);
    db::Statement s(&t, sql);
    Result<QVariant> v = s.scalar();
    (void)t.commit();
    return v.ok() ? v.value() : QVariant(v.error().message);
}

// Stores three rows through the page's own storage: a one-hour "Görüşme" at 2026-03-10 09:00, a
// one-minute event thirty years earlier on 1996-03-10, and a weekly series. AJANDA then holds
// exactly 3 rows, which icsItems counts.
void TestAgendaPage::addEvents()
{
    agenda::AgendaStorage &storage = *page()->storage();
    const QDateTime at(QDate(2026, 3, 10), QTime(9, 0));
    agenda::AgendaEvent plain = agenda::AgendaEvent::newEvent(at, at.addSecs(3600));
    plain.caption = u"Görüşme"_qs;
    QVERIFY(storage.insert(plain).ok());
    agenda::AgendaEvent old = agenda::AgendaEvent::newEvent(at.addYears(-30), at.addYears(-30).addSecs(60));
    QVERIFY(storage.insert(old).ok()); // before 2000: not exported
    // at.addDays(1) is 2026-03-11 09:00; with COUNT=2 in the rule, the series has that occurrence
    // and one a week later, on the 18th.
    agenda::AgendaEvent series = agenda::AgendaEvent::newEvent(at.addDays(1), at.addDays(1).addSecs(1800));
    series.type = agenda::EventType::Pattern;
    series.recurrenceInfo = u"RRULE:FREQ=WEEKLY;COUNT=2"_qs;
    series.caption = u"Haftalık"_qs;
    QVERIFY(storage.insert(series).ok());
}

// Runs right after init, so it checks what the first showing plus the switch to the agenda chose:
// the "Bugün" button checked, the day layout, only today selected, and no message box shown.
void TestAgendaPage::firstShowingOpensToday()
{
    QVERIFY(page()->viewButton(AgendaPage::Bugun)->isChecked());
    QCOMPARE(scheduler()->view()->layoutKind(), Layout::Day);
    QCOMPARE(scheduler()->selectedDays(), QList<QDate>{QDate::currentDate()});
    QCOMPARE(m_fx->shown.size(), 0);
}

// Each row browses to a day, clicks the listed buttons in order, and gives the expected layout and
// day range. Month rows start on the 1st whatever day was browsed: 2024-02-10 gives 29 days from
// 2024-02-01, and 2026-12-31 gives 31 days from 2026-12-01. The other views keep the browsed
// single day.
void TestAgendaPage::viewChoice_data()
{
    QTest::addColumn<QDate>("browsed"); // the day chosen in the navigator before
    QTest::addColumn<QList<int>>("items"); // the items chosen, in order
    QTest::addColumn<int>("layout");
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<int>("days");
    const QDate today = QDate::currentDate();
    QTest::newRow("Aylık in a leap february")
        << QDate(2024, 2, 10) << QList<int>{AgendaPage::Aylik} << int(Layout::Month) << QDate(2024, 2, 1) << 29;
    QTest::newRow("Aylık in february") << QDate(2026, 2, 28) << QList<int>{AgendaPage::Aylik} << int(Layout::Month)
                                       << QDate(2026, 2, 1) << 28;
    QTest::newRow("Aylık in april") << QDate(2026, 4, 1) << QList<int>{AgendaPage::Aylik} << int(Layout::Month)
                                    << QDate(2026, 4, 1) << 30;
    QTest::newRow("Aylık in december") << QDate(2026, 12, 31) << QList<int>{AgendaPage::Aylik} << int(Layout::Month)
                                       << QDate(2026, 12, 1) << 31;
    // "Bugün" is already checked after init, so clicking it again leaves the browsed 2026-05-05
    // selected rather than moving to the current date.
    QTest::newRow("Bugün while chosen does nothing")
        << QDate(2026, 5, 5) << QList<int>{AgendaPage::Bugun} << int(Layout::Day) << QDate(2026, 5, 5) << 1;
    // Only after another item has been chosen does "Bugün" move the selection to the current date.
    QTest::newRow("another item, then Bugün")
        << QDate(2026, 5, 5) << QList<int>{AgendaPage::Haftalik, AgendaPage::Bugun} << int(Layout::Day) << today << 1;
    QTest::newRow("Saatlik") << QDate(2026, 5, 5) << QList<int>{AgendaPage::Saatlik} << int(Layout::TimeLine)
                             << QDate(2026, 5, 5) << 1;
    QTest::newRow("Haftalık") << QDate(2026, 5, 5) << QList<int>{AgendaPage::Haftalik} << int(Layout::Week)
                              << QDate(2026, 5, 5) << 1;
    QTest::newRow("Yıllık") << QDate(2026, 5, 5) << QList<int>{AgendaPage::Yillik} << int(Layout::Year)
                            << QDate(2026, 5, 5) << 1;
    QTest::newRow("Aylık, then Günlük keeps the month's days")
        << QDate(2026, 4, 9) << QList<int>{AgendaPage::Aylik, AgendaPage::Gunluk} << int(Layout::Day)
        << QDate(2026, 4, 1) << 30;
}

// Compares the view the page reports, the scheduler's layout and the selected days against the
// row.
void TestAgendaPage::viewChoice()
{
    QFETCH(QDate, browsed);
    QFETCH(QList<int>, items);
    QFETCH(int, layout);
    QFETCH(QDate, firstDay);
    QFETCH(int, days);
    // The browsed day is selected on the scheduler before any button is clicked, so the month
    // views take their range from it.
    scheduler()->showDays({browsed});
    for (int item : items)
        QTest::mouseClick(page()->viewButton(item), Qt::LeftButton);
    QCOMPARE(page()->currentView(), items.last());
    QCOMPARE(int(scheduler()->view()->layoutKind()), layout);
    const QList<QDate> chosen = scheduler()->selectedDays();
    QCOMPARE(chosen.size(), days);
    QCOMPARE(chosen.first(), firstDay);
    // Only the count and the two ends are compared. In the April row, first day 2026-04-01 and 30
    // days give firstDay.addDays(29), which is 2026-04-30.
    QCOMPARE(chosen.last(), firstDay.addDays(days - 1));
}

// The editor runner fills in the event editor instead of a user: it types a subject and accepts,
// so newEvent at 11:00 today goes through the editor with no input.
void TestAgendaPage::storeFromThePageIsCommitted()
{
    ui::scheduler::EventEditor::setRunner([](ui::scheduler::EventEditor &editor) {
        editor.subjectEdit()->setText(u"Şirket ziyareti"_qs);
        editor.accept();
    });
    const QDateTime at(QDate::currentDate(), QTime(11, 0));
    QVERIFY(scheduler()->newEvent(at, false, false));
    // This is read through committed's separate connection, so it passes only if the page
    // committed its transaction, not merely wrote inside one that is still open.
    QCOMPARE(committed(u"SELECT CAPTION FROM AJANDA"_qs).toString(), u"Şirket ziyareti"_qs);
    // Five minutes is what gets stored, although the runner sets only the subject.
    QCOMPARE(committed(u"SELECT REMINDERMINUTES FROM AJANDA"_qs).toInt(), 5);
    // The scheduler still shows today's day layout from the first showing, so the new 11:00 event
    // is its only occurrence.
    QCOMPARE(scheduler()->view()->occurrences().size(), 1);
}

// "ajanda.txt" is written as "ajanda.xls", and "Ajanda Şubat" gets ".xls" appended. A path into
// the missing "yok" folder fails, and the cancelled row writes nothing and shows nothing.
void TestAgendaPage::excelExport_data()
{
    QTest::addColumn<QString>("typed"); // relative to the output folder; empty: cancelled
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("fails");
    QTest::newRow("typed with .txt") << u"ajanda.txt"_qs << u"ajanda.xls"_qs << false;
    QTest::newRow("typed without extension") << u"Ajanda Şubat"_qs << u"Ajanda Şubat.xls"_qs << false;
    QTest::newRow("folder that does not exist") << u"yok/ajanda.xls"_qs << QString() << true;
    QTest::newRow("cancelled") << QString() << QString() << false;
}

void TestAgendaPage::excelExport()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, fails);
    addEvents();
    QString filter;
    // The responder records the filter the export asked for and answers with a path inside m_out,
    // or with an empty string to cancel. It refers to this function's locals, and cleanup removes
    // it.
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &r) {
        filter = r.filter;
        return typed.isEmpty() ? QString() : m_out.filePath(typed);
    });
    m_window->findChild<QPushButton *>(u"AjandaExcelBtn"_qs)->click();
    QCOMPARE(filter, u"*.xls"_qs);
    if (typed.isEmpty()) {
        // Cancelling shows no message at all, not even the completion text.
        QCOMPARE(m_fx->shown.size(), 0);
        return;
    }
    QStringList texts = m_fx->shownTexts();
    QVERIFY(!texts.isEmpty());
    // The completion text comes first in every row that was not cancelled, including the failing
    // one.
    QCOMPARE(texts.takeFirst(), u"Excele gönderme işlemi tamamlandı.."_qs);
    if (fails) {
        // The error comes after the message, and nothing is left behind.
        QCOMPARE(texts.size(), 1);
        QVERIFY(!texts.first().isEmpty());
        QVERIFY(!QFileInfo::exists(m_out.filePath(u"yok"_qs)));
        return;
    }
    QVERIFY(texts.isEmpty());
    // readWithXlrd returns the workbook as JSON, and only the rows of its first sheet are
    // examined.
    const QJsonObject book = test::readWithXlrd(m_out.filePath(written));
    const QJsonObject sheet = book.value(u"sheets"_qs).toArray().at(0).toObject();
    const QJsonArray rows = sheet.value(u"rows"_qs).toArray();
    // The plain event and the series' two occurrences; the one before 2000 stays out.
    QVERIFY(rows.size() >= 3 * 9 - 1);
    QStringList heads;
    QStringList titles;
    // Each exported event takes a block of 9 rows. Block n starts at row n * 9, where the first
    // cell holds the heading "Olay n", and the caption sits in the second cell of the next row;
    // for n = 2 that means rows 18 and 19.
    for (int n = 0; n < 3; ++n) {
        heads << rows.at(n * 9).toArray().at(0).toArray().at(1).toString();
        titles << rows.at(n * 9 + 1).toArray().at(1).toArray().at(1).toString();
    }
    QCOMPARE(heads, (QStringList{u"Olay 0"_qs, u"Olay 1"_qs, u"Olay 2"_qs}));
    QCOMPARE(titles, (QStringList{u"Görüşme"_qs, u"Haftalık"_qs, u"Haftalık"_qs}));
    // Three blocks need at least 3 * 9 - 1 = 26 rows, and fewer than 4 * 9 - 1 = 35 rows leaves no
    // room for a fourth. So the pre-2000 event was not appended after these three.
    QVERIFY(rows.size() < 4 * 9 - 1);
}

// Checks where the two iCalendar items sit in the area menu, then exports, re-imports the same
// file, and imports a file that cannot be read.
void TestAgendaPage::icsItems()
{
    addEvents();
    // The last two items of the event area's menu, after a separator.
    const QList<QAction *> items = scheduler()->areaMenu()->actions();
    // At least three items are needed: the separator and the two iCalendar items.
    QVERIFY(items.size() >= 3);
    QVERIFY(items.at(items.size() - 3)->isSeparator());
    QCOMPARE(items.at(items.size() - 2)->text(), AgendaPage::exportIcsCaption());
    QCOMPARE(items.at(items.size() - 1)->text(), AgendaPage::importIcsCaption());

    const QString file = m_out.filePath(u"olaylar"_qs);
    // The answer has no extension; the check below shows that ".ics" is appended to it.
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return file; });
    items.at(items.size() - 2)->trigger();
    QVERIFY(QFile::exists(file + u".ics"_qs));
    // Exactly one message is shown, and it names the written file without its folder.
    QCOMPARE(m_fx->shownTexts(), QStringList{u"3 olay olaylar.ics dosyasına aktarıldı."_qs});

    // Importing what this agenda wrote adds nothing.
    m_fx->shown.clear();
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return file + u".ics"_qs; });
    items.at(items.size() - 1)->trigger();
    QCOMPARE(m_fx->shownTexts(), QStringList{u"0 olay eklendi; 3 olay ajandada zaten vardı."_qs});
    // Read through a separate connection: the three rows stored by addEvents are all that AJANDA
    // holds.
    QCOMPARE(committed(u"SELECT COUNT(*) FROM AJANDA"_qs).toInt(), 3);

    // A broken file imports nothing and says which line.
    QFile broken(m_out.filePath(u"bozuk.ics"_qs));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // An otherwise complete calendar with CRLF line ends, whose DTSTART carries a value that is
    // not a date-time.
    broken.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART:bozuk\r\nEND:VEVENT\r\n"
                 "END:VCALENDAR\r\n");
    broken.close();
    m_fx->shown.clear();
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return broken.fileName(); });
    items.at(items.size() - 1)->trigger();
    // Exactly one message is shown, and it names a line ("satır"); QVERIFY2 prints the message
    // when this check fails.
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY2(m_fx->shownTexts().first().contains(u"satır"_qs), qPrintable(m_fx->shownTexts().first()));
    // Still 3 rows, so no part of the broken file was stored.
    QCOMPARE(committed(u"SELECT COUNT(*) FROM AJANDA"_qs).toInt(), 3);
}

// QTEST_MAIN builds the application object and runs the slots above in declaration order; the moc
// include supplies the Q_OBJECT code of this file's class.
QTEST_MAIN(TestAgendaPage)
#include "tst_agendapage.moc"
