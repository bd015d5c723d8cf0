// The companion's hidden form against a real database, with the main program's side changing the data
// through a connection of its own: start-up and its failures, the service check in every state, the
// notes following "YENINOT", the reminders following "AJANDA" with their sound, window and committed
// dismissals, and the exit confirmation.

#include "AppFixture.h"
#include "LoopbackServer.h"
#include "MainProgramSide.h"

#include "platform/ServiceControl.h"
#include "platform/SoundPlayer.h"
#include "tray/TAsNotForm.h"
#include "tray/TForm1.h"
#include "ui/reminder/ReminderWindow.h"
#include "ui/scheduler/EventEditor.h"

#include <QLineEdit>

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace lorvan;
using namespace lorvan::tray;
using Answer = ui::MessageBox::Answer;

namespace {

// Records each sound path it is asked to play, so tests check whether Reminder.wav was used and
// which copy.
class RecordingSound : public platform::SoundPlayer {
public:
    void play(const QString &wavFile) override { played.append(wavFile); }
    QStringList played;
};

// Plays a list of service states; the last one stays. A state of 0 is the query's error.
class ScriptedService : public platform::ServiceControl {
public:
    // With more than one state queued, each query takes the first; the last stays for every later
    // query, and an empty list answers Running. Example: {Stopped, Running} gives Stopped, then
    // Running from then on.
    QList<int> states;
    QString queryError;
    QString startError;
    int queries = 0;
    int starts = 0;

    Result<int> queryServiceState(const QString &) override
    {
        ++queries;
        // A non-empty queryError fails every query before the states are looked at, and the query
        // is still counted.
        if (!queryError.isEmpty())
            return Error{queryError, {}};
        const int s = states.size() > 1 ? states.takeFirst() : states.value(0, Running);
        return s;
    }
    Result<void> startDatabaseService() override
    {
        ++starts;
        // A start is counted before startError is checked, so a refused start shows in starts.
        if (!startError.isEmpty())
            return Error{startError, {}};
        return success();
    }
};

// Sorted so comparisons do not depend on the order in which the windows were opened.
QList<int> noteIds(const TForm1 &form)
{
    QList<int> ids;
    for (TAsNotForm *n : form.noteWindows())
        ids.append(n->notlarId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TAsNotForm *noteWindow(const TForm1 &form, int id)
{
    for (TAsNotForm *n : form.noteWindows())
        if (n->notlarId() == id)
            return n;
    // Null when no open window carries that id.
    return nullptr;
}

} // namespace

// Each test gets a fresh AppFixture, with a new temporary folder, a new database and scripted
// message boxes, plus the recording sound player and scripted service installed as platform hooks.
class TestTrayForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsHiddenWithTheTrayMenu();
    void notesFollowTheMainProgram();
    void movedNoteComesBackLargeWhereItWasLeft();
    void otherEventNamesChangeNothing();
    void reminderFallsDue_data();
    void reminderFallsDue();
    void dismissIsCommittedForTheMainProgram();
    void exitConfirmation_data();
    void exitConfirmation();
    void connectionFailure_data();
    void connectionFailure();
    void serviceCheck_data();
    void serviceCheck();
    void databaseGoesAwayAndComesBack();

private:
    std::unique_ptr<TForm1> startForm();

    std::unique_ptr<test::AppFixture> m_fx;
    RecordingSound m_sound;
    ScriptedService m_service;
};

void TestTrayForm::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_sound.played.clear();
    platform::SoundPlayer::install(&m_sound);
    // Reset by assignment so the same member's address is installed each time, with states, errors
    // and counters cleared.
    m_service = ScriptedService();
    platform::ServiceControl::install(&m_service);
}

void TestTrayForm::cleanup()
{
    // The hooks are removed before the fixture goes, so no later test reaches this test's objects.
    platform::SoundPlayer::install(nullptr);
    platform::ServiceControl::install(nullptr);
    m_fx.reset();
}

std::unique_ptr<TForm1> TestTrayForm::startForm()
{
    auto form = std::make_unique<TForm1>();
    // Service waits are skipped here; serviceCheck records them instead.
    form->setServiceWait([](int) {});
    QSignalSpy connected(form.get(), &TForm1::connected);
    if (!connected.wait(30000))
        QTest::qFail("the companion did not connect", __FILE__, __LINE__);
    // The database's first event delivery after listening starts only sets the counts; a change
    // committed before it arrives is counted into it. Let it arrive before the data changes.
    QTest::qWait(500);
    return form;
}

void TestTrayForm::startsHiddenWithTheTrayMenu()
{
    auto form = startForm();
    QVERIFY(!form->isVisible());
    QCOMPARE(form->windowTitle(), u"Lorvan Tray"_qs);
    QStringList captions;
    for (QAction *a : form->TrayMenu->actions())
        captions << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(captions, (QStringList{u"Tüm Notları Göster"_qs, u"Tüm Notları Gizle"_qs, u"-"_qs,
                                    u"Hatırlatmaları Göster"_qs, u"-"_qs, u"Programdan Çık"_qs}));
    QCOMPARE(form->state(), TForm1::State::Connected);
    // A local file needs no server: the service is not asked.
    QCOMPARE(m_service.queries, 0);
    QVERIFY(form->IBEvents1.isListening());
    QVERIFY(m_fx->shown.isEmpty());
}

void TestTrayForm::notesFollowTheMainProgram()
{
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    // A note stored with DURUM 0 gets a window and one with DURUM 1 does not, as the first
    // comparison shows.
    const int shown = mainProgram.addNote(u"Toplantı notu"_qs, u"İş"_qs, 0);
    const int hidden = mainProgram.addNote(u"Gizli"_qs, u"Özel"_qs, 1);
    QVERIFY(shown && hidden);

    auto form = startForm();
    QCOMPARE(noteIds(*form), QList<int>{shown});
    TAsNotForm *note = noteWindow(*form, shown);
    QCOMPARE(note->pos(), TAsNotForm::kDesignPosition);
    // The date is addNote's default recording time, 2026-03-09 14:05:07, in the window's
    // day.month.year format.
    QCOMPARE(note->TarLbl->text(), u"09.03.2026 14:05:07"_qs);
    QCOMPARE(note->NotMemo->toPlainText(), u"Toplantı notu"_qs);
    QCOMPARE(note->KonuLbl->text(), u"İş"_qs);

    // Added in the main program with DURUM 0: its window opens, at the design position.
    const int added = mainProgram.addNote(u"Yeni"_qs, u"Ek"_qs, 0);
    // Polled because the window opens only once the database's event reaches the form; 10 s covers
    // event delivery.
    QTRY_COMPARE_WITH_TIMEOUT(noteIds(*form), (QList<int>{shown, added}), 10000);
    QCOMPARE(noteWindow(*form, added)->pos(), TAsNotForm::kDesignPosition);

    // Switched to 1 in the main program: its window goes and writes its place, closed.
    QVERIFY(mainProgram.setNoteState(shown, 1));
    QTRY_COMPARE_WITH_TIMEOUT(noteIds(*form), QList<int>{added}, 10000);
    // The note windows write their places into IniFile/FormNot.ini of the program folder.
    QSettings ini(m_fx->folder.filePath(u"IniFile/FormNot.ini"_qs), QSettings::IniFormat);
    QCOMPARE(ini.value(u"NotForm%1/Visible"_qs.arg(shown)).toString(), u"0"_qs);
}

void TestTrayForm::movedNoteComesBackLargeWhereItWasLeft()
{
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    const int id = mainProgram.addNote(u"Taşınan"_qs, u"Konu"_qs, 0);
    auto form = startForm();
    TAsNotForm *note = noteWindow(*form, id);
    QVERIFY(note);
    // Moved and shrunk before hiding, to show that the place is kept and the small state is not.
    note->move(120, 80);
    note->BtnKucukClick();
    QVERIFY(note->isSmall());

    // Closes every note window without touching DURUM, as the query below confirms.
    form->NotlarKapat1Click();
    QVERIFY(form->noteWindows().isEmpty());
    // Hiding changes nothing in the database.
    QCOMPARE(mainProgram.value(u"SELECT DURUM FROM NOTLAR WHERE NOTLAR_ID = %1"_qs.arg(id)).toInt(), 0);

    // Reopens the windows from the database.
    form->NotlarGster1Click();
    note = noteWindow(*form, id);
    QVERIFY(note);
    QCOMPARE(note->pos(), QPoint(120, 80));
    QVERIFY(!note->isSmall());
    QCOMPARE(note->size(), QSize(152, 151));
}

void TestTrayForm::otherEventNamesChangeNothing()
{
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    mainProgram.addNote(u"Bir"_qs, u"İki"_qs, 0);
    auto form = startForm();
    const QList<TAsNotForm *> before = form->noteWindows();
    // Names that differ only in case or by a trailing space, and an unknown name, go straight to
    // the alert handler; none may change the windows or open a reminder.
    for (const QString &name : {u"ajanda"_qs, u"YENINOT "_qs, u"BASKA"_qs})
        form->IBEvents1EventAlert(name);
    QCOMPARE(form->noteWindows(), before);
    QVERIFY(!form->reminderWindow());
}

void TestTrayForm::reminderFallsDue_data()
{
    QTest::addColumn<bool>("withSound");
    QTest::newRow("Reminder.wav there") << true;
    QTest::newRow("Reminder.wav missing") << false;
}

void TestTrayForm::reminderFallsDue()
{
    QFETCH(bool, withSound);
    if (withSound)
        QVERIFY(
            QFile::copy(test::buildProgramFolder() + u"/Reminder.wav"_qs, m_fx->folder.filePath(u"Reminder.wav"_qs)));
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    auto form = startForm();
    QVERIFY(!form->reminderWindow());

    // Stored in the main program: "AJANDA" reaches the companion, and the reminder is due at once.
    QVERIFY(mainProgram.addEventDueNow(u"Müşteri araması"_qs));
    QTRY_VERIFY_WITH_TIMEOUT(form->reminderWindow() && form->reminderWindow()->isVisible(), 10000);
    QCOMPARE(form->reminderWindow()->reminders().size(), 1);
    QCOMPARE(form->reminderWindow()->reminders().first().caption, u"Müşteri araması"_qs);
    // With the file present its path in the program folder is played exactly once; without it
    // nothing is played.
    QCOMPARE(m_sound.played, withSound ? QStringList{m_fx->folder.filePath(u"Reminder.wav"_qs)} : QStringList());

    // Its texts are the scheduler's Turkish ones.
    ui::ReminderWindow *window = form->reminderWindow();
    QCOMPARE(window->windowTitle(), u"1 Hatırlatma"_qs);
    QStringList buttons;
    for (const char *name : {"DismissButton", "DismissAllButton", "OpenItemButton", "SnoozeButton"})
        buttons << window->findChild<QPushButton *>(QString::fromLatin1(name))->text();
    QCOMPARE(buttons, (QStringList{u"&Çıkar"_qs, u"Tümünü Çıkar"_qs, u"&Öğeyi Aç"_qs, u"&Tekrar"_qs}));
    auto *choice = window->findChild<QComboBox *>(u"SnoozeChoice"_qs);
    QStringList choices;
    for (int i = 0; i < choice->count(); ++i)
        choices << choice->itemText(i);
    QCOMPARE(choices, (QStringList{u"0 dakika"_qs,  u"5 dakika"_qs, u"10 dakika"_qs, u"15 dakika"_qs, u"20 dakika"_qs,
                                   u"30 dakika"_qs, u"1 saat"_qs,   u"2 saat"_qs,    u"3 saat"_qs,    u"4 saat"_qs,
                                   u"5 saat"_qs,    u"6 saat"_qs,   u"7 saat"_qs,    u"8 saat"_qs,    u"9 saat"_qs,
                                   u"10 saat"_qs,   u"11 saat"_qs,  u"12 saat"_qs,   u"18 saat"_qs,   u"1 gün"_qs,
                                   u"2 gün"_qs,     u"3 gün"_qs,    u"4 gün"_qs,     u"1 hafta"_qs,   u"2 hafta"_qs}));
    // The snooze choice starts at the second entry.
    QCOMPARE(choice->currentText(), u"5 dakika"_qs);
    auto *list = window->findChild<QTreeView *>(u"ReminderList"_qs);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), u"Başlık"_qs);
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), u"Süre"_qs);
    // Column 1 of the only row holds the due-time text for an event that falls due at once.
    QCOMPARE(list->model()->index(0, 1).data().toString(), u"Şimdi"_qs);

    // Shown again from the menu: the same window, not another one, and no second sound.
    form->HatrlatmalarGster1Click();
    QCOMPARE(form->reminderWindow(), window);
    // Still one sound at most: showing the window again plays nothing.
    QCOMPARE(m_sound.played.size(), withSound ? 1 : 0);
}

void TestTrayForm::dismissIsCommittedForTheMainProgram()
{
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    auto form = startForm();
    const int kept = mainProgram.addEventDueNow(u"Ertelenen"_qs);
    const int dismissed = mainProgram.addEventDueNow(u"Çıkarılan"_qs);
    // The count is taken as 0 while no window exists, so the wait never dereferences a null
    // window.
    QTRY_COMPARE_WITH_TIMEOUT(form->reminderWindow() ? form->reminderWindow()->reminders().size() : 0, 2, 10000);
    ui::ReminderWindow *window = form->reminderWindow();

    // "&Öğeyi Aç" opens the scheduler's event editor on the selected event.
    QStringList opened;
    // The runner is handed the editor that OpenItemButton builds and records its subject; it is
    // cleared before the next click.
    ui::scheduler::EventEditor::setRunner(
        [&](ui::scheduler::EventEditor &editor) { opened << editor.subjectEdit()->text(); });
    // The row of the event to dismiss is found by its id, not assumed from insertion order.
    const int dismissedRow = window->reminders().at(0).eventId == dismissed ? 0 : 1;
    window->selectRows({dismissedRow});
    QTest::mouseClick(window->findChild<QPushButton *>(u"OpenItemButton"_qs), Qt::LeftButton);
    ui::scheduler::EventEditor::clearRunner();
    QCOMPARE(opened, QStringList{u"Çıkarılan"_qs});

    // Dismisses only the selected row, leaving the other event.
    QTest::mouseClick(window->findChild<QPushButton *>(u"DismissButton"_qs), Qt::LeftButton);
    QCOMPARE(window->reminders().size(), 1);
    QCOMPARE(window->reminders().first().eventId, kept);
    // The main program reads the dismissal at once: no reminder left on that row.
    QVERIFY(mainProgram.value(u"SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1"_qs.arg(dismissed)).isNull());

    // Snoozed by an hour: committed too, and the window has nothing left to show.
    window->selectRows({0});
    auto *choice = window->findChild<QComboBox *>(u"SnoozeChoice"_qs);
    choice->setCurrentIndex(choice->findText(u"1 saat"_qs));
    QVERIFY(choice->currentIndex() >= 0);
    // The new reminder time must fall 3600 s after the click, with 2 s slack on each side of the
    // window from before the click to after the read.
    const QDateTime before = QDateTime::currentDateTime();
    QTest::mouseClick(window->findChild<QPushButton *>(u"SnoozeButton"_qs), Qt::LeftButton);
    const QDateTime next =
        mainProgram.value(u"SELECT REMINDERDATE FROM AJANDA WHERE AJANDA_ID = %1"_qs.arg(kept)).toDateTime();
    QVERIFY2(next >= before.addSecs(3600 - 2) && next <= QDateTime::currentDateTime().addSecs(3600 + 2),
             qPrintable(next.toString(Qt::ISODate)));
    QVERIFY(window->reminders().isEmpty());
    // With no reminders left the window hides itself.
    QVERIFY(!window->isVisible());
}

void TestTrayForm::exitConfirmation_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ends");
    // Only Yes ends the companion; No and a closed box leave it running.
    QTest::newRow("Evet") << Answer::Yes << true;
    QTest::newRow("Hayır") << Answer::No << false;
    QTest::newRow("closed") << Answer::Closed << false;
}

void TestTrayForm::exitConfirmation()
{
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    mainProgram.addNote(u"Kalır"_qs, u""_qs, 0);
    auto form = startForm();
    QSignalSpy end(form.get(), &TForm1::endRequested);
    // The responder hands out this single queued answer to the one box expected.
    m_fx->answers = {answer};
    form->Programdank1Click();
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.first().title, u"D İ K K A T"_qs);
    QCOMPARE(m_fx->shown.first().text,
             u"Bu programı kapatırsanız hatırlatmalarınız ve Masaüstü notlarınız görünmeyecektir. \n\n"
             "Programı yinede kapatmak istiyor musunuz ?"_qs);
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Error);
    QCOMPARE(m_fx->shown.first().buttons, ui::MessageBox::Buttons::YesNo);
    QCOMPARE(end.size(), ends ? 1 : 0);
    // A chosen end carries 0 as its code.
    if (ends)
        QCOMPARE(end.first().first().toInt(), 0);
    // The notes stay until the program has ended (and "Hayır" leaves them as they were).
    QCOMPARE(form->noteWindows().size(), 1);
}

void TestTrayForm::connectionFailure_data()
{
    QTest::addColumn<QByteArray>("clientIni");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Two ways to fail: the local database removed with no Client.ini, and a Client.ini with
    // DURUM=1 but empty IP and YOL; each has its own title, and the second ends with a hint about
    // terminal settings.
    QTest::newRow("local file missing") << QByteArray() << u".::!::."_qs << u"Veritabanına Bağlanılamıyor.."_qs
                                        << QString();
    QTest::newRow("terminal with empty IP and YOL")
        << QByteArray("[CLIENT]\nDURUM=1\nIP=\nYOL=\n") << u".::?::."_qs << u"Veritabanına Bağlanılamıyor.."_qs
        << u"\n\nProgram Terminal Olarak Kullanılmak isteniyor.. \nLütfen Terminal Ayarlarına Gözatınız."_qs;
}

void TestTrayForm::connectionFailure()
{
    QFETCH(QByteArray, clientIni);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The fixture's database is removed so the local path has nothing to open.
    QVERIFY(QFile::remove(m_fx->folder.databasePath()));
    if (!clientIni.isEmpty())
        QVERIFY(m_fx->folder.writeFile(u"IniFile/Client.ini"_qs, clientIni));
    TForm1 form;
    QSignalSpy end(&form, &TForm1::endRequested);
    // The form starts connecting on its own at construction; an end with code 1 marks the failed
    // start.
    QVERIFY(end.wait(30000));
    QCOMPARE(end.first().first().toInt(), 1);
    QCOMPARE(m_fx->shown.size(), 1);
    QCOMPARE(m_fx->shown.first().title, title);
    QVERIFY2(m_fx->shown.first().text.startsWith(first), qPrintable(m_fx->shown.first().text));
    if (!last.isEmpty())
        QVERIFY2(m_fx->shown.first().text.endsWith(last), qPrintable(m_fx->shown.first().text));
    QCOMPARE(form.state(), TForm1::State::Ended);
    QVERIFY(!form.VMDB.isOpen());
}

void TestTrayForm::serviceCheck_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("queryError");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("waits");
    QTest::addColumn<QString>("message"); // empty: connects without a message
    QTest::addColumn<bool>("ends");

    using S = platform::ServiceControl;
    // Each row gives the queued states, the errors, the expected starts and one-second waits, the
    // message if any, and whether the companion ends.
    QTest::newRow("running") << QList<int>{S::Running} << QString() << QString() << 0 << 0 << QString() << false;
    QTest::newRow("start pending") << QList<int>{S::StartPending} << QString() << QString() << 0 << 0 << QString()
                                   << false;
    // Stopped, then Running: one start, one wait, then a connection without a message.
    QTest::newRow("stopped, then running")
        << QList<int>{S::Stopped, S::Running} << QString() << QString() << 1 << 1 << QString() << false;
    // A service that stays Paused is started 12 times with 11 waits between, then the companion
    // gives up with a message and ends.
    QTest::newRow("paused for good") << QList<int>{S::Paused} << QString() << QString() << 12 << 11
                                     << u"Firebird Servisi Çalışıtırılamıyor.."_qs << true;
    // A failed query is shown with its own text; no start is tried and the companion stays.
    QTest::newRow("not installed") << QList<int>{} << u"Servis bulunamadı"_qs << QString() << 0 << 0
                                   << u"Servis bulunamadı"_qs << false;
    // No systemd, no systemctl, or a bus that cannot be reached.
    QTest::newRow("no service manager") << QList<int>{} << u"Durum Alınamadı"_qs << QString() << 0 << 0
                                        << u"Durum Alınamadı"_qs << false;
    QTest::newRow("no right to query") << QList<int>{} << u"HATA"_qs << QString() << 0 << 0 << u"HATA"_qs << false;
    // A refused start is shown with its own text, after one start and no wait.
    QTest::newRow("start refused") << QList<int>{S::Stopped} << QString()
                                   << u"Interbase Servisi Başlatılamadı. Hata:Erişim reddedildi"_qs << 1 << 0
                                   << u"Interbase Servisi Başlatılamadı. Hata:Erişim reddedildi"_qs << false;
}

void TestTrayForm::serviceCheck()
{
    QFETCH(QList<int>, states);
    QFETCH(QString, queryError);
    QFETCH(QString, startError);
    QFETCH(int, starts);
    QFETCH(int, waits);
    QFETCH(QString, message);
    QFETCH(bool, ends);
    // The service is checked only for a terminal of a server, so the loopback server address is
    // required.
    const QString server = test::testServer();
    QVERIFY2(!server.isEmpty(), "the loopback test server is needed");
    // A terminal of this machine's own server: the service is checked before connecting.
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Client.ini"_qs, "[CLIENT]\nDURUM=1\nIP=" + server.toUtf8() + "\nYOL="
                                                                 + m_fx->folder.dataFolder().toUtf8() + "\n"));
    m_service.states = states;
    m_service.queryError = queryError;
    m_service.startError = startError;

    TForm1 form;
    QList<int> waited;
    // Each requested wait is recorded in milliseconds instead of being waited.
    form.setServiceWait([&](int ms) { waited.append(ms); });
    QSignalSpy connected(&form, &TForm1::connected);
    QSignalSpy end(&form, &TForm1::endRequested);
    if (message.isEmpty()) {
        QVERIFY(connected.wait(30000));
        QVERIFY(m_fx->shown.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 1, 10000);
        QCOMPARE(m_fx->shown.first().text, message);
        // A short pause shows that no connection follows the message.
        QTest::qWait(300);
        QCOMPARE(connected.size(), 0);
        QVERIFY(!form.VMDB.isOpen());
    }
    QCOMPARE(m_service.starts, starts);
    // Each wait is expected to be 1000 ms; QList<int>(n, 1000) builds n such entries.
    QCOMPARE(waited, QList<int>(waits, 1000));
    QCOMPARE(end.size(), ends ? 1 : 0);
    // Ending after a failed start uses the general failure title.
    if (ends)
        QCOMPARE(m_fx->shown.first().title, u".::!::."_qs);
    else if (!message.isEmpty())
        // A service error: shown by the general error display; the companion stays in the tray.
        QCOMPARE(form.state(), TForm1::State::Created);
}

void TestTrayForm::databaseGoesAwayAndComesBack()
{
    const QString server = test::testServer();
    QVERIFY2(!server.isEmpty(), "the loopback test server is needed");
    QVERIFY(m_fx->folder.writeFile(u"IniFile/Client.ini"_qs, "[CLIENT]\nDURUM=1\nIP=" + server.toUtf8() + "\nYOL="
                                                                 + m_fx->folder.dataFolder().toUtf8() + "\n"));
    // The main program works on the host itself, on the file.
    test::MainProgramSide mainProgram;
    QVERIFY(mainProgram.open(m_fx->folder.databasePath()));
    const int before = mainProgram.addNote(u"Sunucu gitmeden"_qs, u"Not"_qs, 0);
    QVERIFY(before);
    auto form = startForm();
    QCOMPARE(noteIds(*form), QList<int>{before});

    // The host's server stops while the companion runs, and the user asks for the notes: one clear
    // message, in Turkish, and the companion goes on.
    test::LoopbackServer host;
    QVERIFY(host.stop());
    form->NotlarGster1Click();
    // Up to 20 s, as the lost connection is noticed only when the notes are read.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 1, 20000);
    const QString text = m_fx->shown.first().text;
    // The message must contain none of these English words from the underlying server error.
    for (const char *english : {"Error", "error", "connection", "Unable", "request", "shutdown", "I/O"})
        QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
    QVERIFY(form->VMDB.isLost());
    QCOMPARE(form->state(), TForm1::State::Connected);
    // A second's wait shows that the lost connection does not keep producing messages.
    QTest::qWait(1000);
    QCOMPARE(m_fx->shown.size(), 1);

    // Back again: "Tüm Notları Göster" attaches anew and shows what was added meanwhile, without a message.
    const int meanwhile = mainProgram.addNote(u"Sunucu yokken"_qs, u"Not"_qs, 0);
    QVERIFY(host.start());
    form->NotlarGster1Click();
    // Compared without polling: the reattach and reload finish within the click.
    QCOMPARE(noteIds(*form), (QList<int>{before, meanwhile}));
    QVERIFY(!form->VMDB.isLost());
    // The database's events reach it again, and so do the reminders.
    QTest::qWait(500);
    const int after = mainProgram.addNote(u"Sunucu dönünce"_qs, u"Not"_qs, 0);
    QTRY_COMPARE_WITH_TIMEOUT(noteIds(*form), (QList<int>{before, meanwhile, after}), 10000);
    QVERIFY(mainProgram.addEventDueNow(u"Geri geldi"_qs));
    QTRY_VERIFY_WITH_TIMEOUT(form->reminderWindow() && form->reminderWindow()->isVisible(), 10000);
    QCOMPARE(form->reminderWindow()->reminders().size(), 1);
    QCOMPARE(form->reminderWindow()->reminders().first().caption, u"Geri geldi"_qs);
    // Still only the one message from the outage.
    QCOMPARE(m_fx->shown.size(), 1);
}

QTEST_MAIN(TestTrayForm)
#include "tst_trayform.moc"
