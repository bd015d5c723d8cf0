/*
 * Runs the tray companion behind a form that is never shown. The constructor chains the
 * connection, transaction, notes dataset, agenda and reminder engine, then builds the tray menu
 * and icon and wires the listener, connection and reminder signals. The startup work runs on
 * Timer1's first tick after FormCreate: an optional database-service check, the connection, event
 * registration, the agenda, then one window per open note. Afterwards, AJANDA and YENINOT events
 * reload the reminders or the notes. Due reminders play a sound, raise notifications and open the
 * reminder window, and end() stops the timer and emits endRequested.
 */
#include "tray/TForm1.h"

#include "core/agenda/SchedulerTexts.h"
#include "core/settings/ClientSettings.h"
#include "core/settings/ProgramFolder.h"
#include "db/ProgramDatabase.h"
#include "headless/data/DatasetStatements.h"
#include "platform/ServiceControl.h"
#include "platform/SoundPlayer.h"
#include "tray/TAsNotForm.h"
#include "tray/TestReport.h"
#include "tray/TrayCommandWindow.h"
#include "ui/MessageBox.h"
#include "ui/reminder/ReminderWindow.h"
#include "ui/scheduler/EventEditor.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QThread>

namespace lorvan::tray {

namespace {

// The program's icon: a small yellow note, drawn here.
QIcon trayIconPicture()
{
    QIcon icon;
    // One pixmap is made for each common tray size; QIcon picks the closest one for the size
    // asked.
    for (int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Coordinates are written on a 16-unit grid and scaled. At side 32, s is 2, so the point
        // (14.5, 10.5) lands at (29, 21) and the pen is 2 pixels wide.
        const qreal s = side / 16.0;
        p.setPen(QPen(QColor(150, 120, 20), s));
        p.setBrush(QColor(252, 240, 110));
        // The lower-right corner is cut diagonally, as on the large note sheet.
        p.drawPolygon(QPolygonF({QPointF(1.5 * s, 1.5 * s), QPointF(14.5 * s, 1.5 * s), QPointF(14.5 * s, 10.5 * s),
                                 QPointF(10.5 * s, 14.5 * s), QPointF(1.5 * s, 14.5 * s)}));
        p.setPen(QPen(QColor(66, 160, 255), s));
        for (qreal y : {5.5, 8.0, 10.5})
            p.drawLine(QPointF(4 * s, y * s), QPointF(11 * s, y * s));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Each member in the list gets the address of the one it builds on. The transaction uses the
// connection, the notes dataset and the agenda use the transaction, the reminder engine uses the
// agenda, and the event listener uses the connection.
TForm1::TForm1(QWidget *parent)
    : QWidget(parent), VMTS(&VMDB), NotlarTB(&VMTS), Agenda(&VMTS), Reminders(&Agenda), IBEvents1(&VMDB)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lorvan Tray"));
    NotlarTB.setObjectName(QStringLiteral("NotlarTB"));
    IBEvents1.setObjectName(QStringLiteral("IBEvents1"));

    // The insert, modify, delete and refresh statements for NOTLAR are built from its key and
    // column lists. The select statement is set each time the notes are shown.
    const app::DatasetStatements notlar =
        app::DatasetStatements::build(QStringLiteral("NOTLAR"), QStringLiteral("NOTLAR_ID"),
                                      app::columns::notlarInsert(), app::columns::notlarInOrder());
    NotlarTB.setInsertSql(notlar.insert);
    NotlarTB.setModifySql(notlar.modify);
    NotlarTB.setDeleteSql(notlar.remove);
    NotlarTB.setRefreshSql(notlar.refresh);
    // Each commit of the notes dataset goes through commitStep, which calls the transaction's
    // commitRetaining.
    NotlarTB.setCommitStep([this](db::Dataset *ds) { return commitStep(ds); }, true);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // The timer is not single-shot, yet Timer1Timer stops it on its first tick, so each start()
    // yields one run of the startup work after 100 ms.
    Timer1.setInterval(100);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    auto addItem = [this](const QString &caption, const char *name, void (TForm1::*handler)()) {
        QAction *a = TrayMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    addItem(QStringLiteral("Tüm Notları Göster"), "NotlarGster1", &TForm1::NotlarGster1Click);
    addItem(QStringLiteral("Tüm Notları Gizle"), "NotlarKapat1", &TForm1::NotlarKapat1Click);
    TrayMenu->addSeparator();
    addItem(QStringLiteral("Hatırlatmaları Göster"), "HatrlatmalarGster1", &TForm1::HatrlatmalarGster1Click);
    TrayMenu->addSeparator();
    addItem(QStringLiteral("Programdan Çık"), "Programdank1", &TForm1::Programdank1Click);

    TrayIcon = new QSystemTrayIcon(trayIconPicture(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setContextMenu(TrayMenu);

    Notifier = new DesktopNotifier(this);
    Notifier->setObjectName(QStringLiteral("Notifier"));
    connect(Notifier, &DesktopNotifier::actionInvoked, this, &TForm1::notificationAction);
    // Delivered notifications are only traced.
    connect(Notifier, &DesktopNotifier::notified, this, [](uint id, const QString &summary) {
        TestReport::line(QStringLiteral("notified %1 %2").arg(id).arg(summary));
    });

    // The listener's integer argument is dropped; only the event name decides what is reloaded.
    connect(&IBEvents1, &db::EventListener::eventReceived, this,
            [this](const QString &name, int) { IBEvents1EventAlert(name); });
    connect(&IBEvents1, &db::EventListener::resumed, this, &TForm1::listenerResumed);
    connect(&VMDB, &db::Connection::connectionLost, this, &TForm1::connectionLost);
    connect(&Reminders, &agenda::ReminderEngine::remindersDue, this, &TForm1::RemindersAlertReminder);

    // The wait handed to the service check blocks this thread for the given number of
    // milliseconds.
    m_serviceWait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    FormCreate();
}

TForm1::~TForm1()
{
    // The timer stops first, so no startup tick can run during teardown.
    Timer1.stop();
    // Open notes go with the program; each has written its place by now (program end).
    for (const QPointer<TAsNotForm> &note : std::as_const(m_notes))
        delete note.data();
    // Deleting the data of a null QPointer deletes nullptr, which does nothing, so windows that
    // were never made or are already gone are skipped.
    delete m_reminderWindow.data();
    delete m_commandWindow.data();
    // The listener stops and the reminders are cleared before the dataset and the connection
    // close.
    IBEvents1.stop();
    Reminders.clear();
    NotlarTB.close();
    // The transaction lets go of the attachment first (aboutToClose), then it is detached.
    VMDB.close();
}

QString TForm1::exitQuestion()
{
    return QStringLiteral("Bu programı kapatırsanız hatırlatmalarınız ve Masaüstü notlarınız görünmeyecektir. "
                          "\n\nProgramı yinede kapatmak istiyor musunuz ?");
}

QString TForm1::soundFile() { return settings::ProgramFolder::path() + QStringLiteral("/Reminder.wav"); }

void TForm1::FormCreate()
{
    agenda::SchedulerTexts::install();
    // No taskbar entry: the form is never shown and the notes are tool windows.
    TrayIcon->show();
    reportTray();
    // This resets the count the service check in Timer1Timer starts from.
    m_serviceRetries = 0;
    Timer1.start();
}

void TForm1::end(int exitCode)
{
    // The state changes and the timer stops before endRequested goes out.
    m_state = State::Ended;
    Timer1.stop();
    emit endRequested(exitCode);
}

void TForm1::Timer1Timer()
{
    Timer1.stop();

    // The client settings are read anew on each run.
    const settings::ClientSettings client = settings::ClientSettings::read(settings::ClientSettings::defaultPath());
    // Only some setups check the database service, as decided from the terminal flag and the
    // address.
    if (DatabaseServiceCheck::appliesTo(client.terminal, client.ip)) {
        const DatabaseServiceCheck::Report check =
            DatabaseServiceCheck::run(platform::ServiceControl::current(), m_serviceRetries, m_serviceWait);
        switch (check.outcome) {
        case DatabaseServiceCheck::Outcome::Running:
            break;
        // The service did not come up within its retries, so the user is told and the program ends
        // with code 1.
        case DatabaseServiceCheck::Outcome::GaveUp:
            TestReport::line(QStringLiteral("service-gave-up"));
            ui::MessageBox::information(DatabaseServiceCheck::gaveUpText());
            end(1);
            return;
        case DatabaseServiceCheck::Outcome::Failed:
            // The companion stays in the tray without a database until the user ends it.
            TestReport::line(QStringLiteral("service-error ") + check.error.message);
            ui::MessageBox::showError(check.error);
            // Timer1 stays stopped, so nothing is retried.
            return;
        }
    }

    if (!connectDatabase())
        return;
    // While this flag is set, several reminders reported together are announced as one missed
    // batch by RemindersAlertReminder.
    m_catchingUp = true;
    loadAgenda();
    m_catchingUp = false;
    // The notes come after the agenda, and the state becomes Connected only once both are done.
    NotlarGster1Click();
    m_state = State::Connected;
    TestReport::line(QStringLiteral("ready"));
    emit connected();
}

bool TForm1::connectDatabase()
{
    const bool terminal = settings::ClientSettings::read(settings::ClientSettings::defaultPath()).terminal;
    // Closing first means every call starts from no attachment.
    VMDB.close();
    if (Result<void> opened = db::ProgramDatabase::open(VMDB); !opened) {
        TestReport::line(QStringLiteral("connect-failed"));
        QString text = QStringLiteral("Veritabanına Bağlanılamıyor..");
        if (!opened.error().message.isEmpty())
            text += QLatin1Char('\n') + opened.error().message;
        // A terminal setup gets a warning that points at its terminal settings; any other setup
        // gets a plain notice.
        if (terminal)
            ui::MessageBox::show({QStringLiteral(".::?::."),
                                  text
                                      + QStringLiteral("\n\nProgram Terminal Olarak Kullanılmak isteniyor.. \n"
                                                       "Lütfen Terminal Ayarlarına Gözatınız."),
                                  ui::MessageBox::Icon::Warning, ui::MessageBox::Buttons::Ok});
        else
            ui::MessageBox::information(text);
        // Without a connection the program ends with code 1, and Timer1Timer stops its startup.
        end(1);
        return false;
    }
    // A failure to register for the events is shown but does not stop startup; the function still
    // returns true.
    if (Result<void> listening = IBEvents1.listen({QStringLiteral("AJANDA"), QStringLiteral("YENINOT")}); !listening)
        ui::MessageBox::showError(listening.error());
    return true;
}

void TForm1::loadAgenda()
{
    if (Result<void> loaded = Reminders.reload(); !loaded)
        ui::MessageBox::showError(loaded.error());
    // This runs even when the reload failed, trimming the notifications to the engine's current
    // list of due reminders.
    Notifier->keepOnly(Reminders.dueReminders());
}

Result<void> TForm1::commitStep(db::Dataset *) { return VMTS.commitRetaining(); }

void TForm1::IBEvents1EventAlert(const QString &eventName)
{
    TestReport::line(QStringLiteral("event ") + eventName);
    // The two checks are independent; any other event name is only traced.
    if (eventName == QLatin1String("YENINOT"))
        NotlarGster1Click();
    if (eventName == QLatin1String("AJANDA")) {
        loadAgenda();
        if (m_reminderWindow && m_reminderWindow->isVisible())
            m_reminderWindow->refresh();
    }
}

void TForm1::listenerResumed()
{
    // What was posted while the database was away is unknown: read both again. Not at once: the
    // listener resumes inside the reconnect of whatever statement found the database back, often
    // the notes' own rebuild, which must not be rebuilt from within.
    QMetaObject::invokeMethod(
        this,
        [this] {
            IBEvents1EventAlert(QStringLiteral("AJANDA"));
            IBEvents1EventAlert(QStringLiteral("YENINOT"));
        },
        Qt::QueuedConnection);
}

void TForm1::connectionLost(const Error &error)
{
    TestReport::line(QStringLiteral("connection-lost"));
    ui::MessageBox::showError(error);
}

QList<TAsNotForm *> TForm1::noteWindows() const
{
    QList<TAsNotForm *> out;
    // Notes already deleted or hidden are left out.
    for (const QPointer<TAsNotForm> &note : m_notes)
        if (note && note->isVisible())
            out.append(note);
    return out;
}

void TForm1::closeAllNotes()
{
    // Closing writes each window's place at once; the windows themselves go a little later.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *note = qobject_cast<TAsNotForm *>(w);
        if (note && note->windowTitle() == QLatin1String("AsNotForm") && note->isVisible()) {
            TestReport::line(QStringLiteral("note-closed %1").arg(note->notlarId()));
            note->close();
        }
    }
    // After closing, entries whose window is gone or hidden are dropped.
    m_notes.removeIf([](const QPointer<TAsNotForm> &note) { return !note || !note->isVisible(); });
}

void TForm1::NotlarKapat1Click() { closeAllNotes(); }

void TForm1::NotlarGster1Click()
{
    // Every open note is closed first, so showing all notes again never doubles a window.
    closeAllNotes();
    NotlarTB.close();
    // Only rows with DURUM 0 become windows.
    NotlarTB.setSelectSql(QStringLiteral("SELECT * FROM NOTLAR WHERE DURUM=0"));
    if (Result<void> opened = NotlarTB.open(); !opened) {
        // A lost connection has told the user already.
        if (!VMDB.isLost())
            ui::MessageBox::showError(opened.error());
        return;
    }
    const QString iniPath = settings::ProgramFolder::iniFile(QStringLiteral("FormNot.ini"));
    QStringList shown;
    // Each row gets one parentless window, filled from the record and shown at once. It is tracked
    // by QPointer because closing deletes it.
    for (NotlarTB.first(); !NotlarTB.eof(); NotlarTB.next()) {
        const int id = NotlarTB.field(QStringLiteral("NOTLAR_ID")).toInt();
        auto *note = new TAsNotForm(id, iniPath);
        note->setNote(TAsNotForm::dateText(NotlarTB.field(QStringLiteral("KAYIT_TARIHI")).toDateTime()),
                      NotlarTB.field(QStringLiteral("ACIKLAMA")).toString(),
                      NotlarTB.field(QStringLiteral("KONU")).toString());
        note->show();
        m_notes.append(note);
        TestReport::line(QStringLiteral("note-shown %1 %2 %3").arg(id).arg(note->x()).arg(note->y()));
    }
    // The dataset stays open only while the windows are built.
    NotlarTB.close();
}

void TForm1::playSound()
{
    // Each start of the sound cuts off the one before.
    const QString sound = soundFile();
    // If the sound file is missing, the application beep sounds instead.
    if (QFileInfo(sound).isFile()) {
        platform::SoundPlayer::current().play(sound);
        TestReport::line(QStringLiteral("sound ") + sound);
    } else {
        QApplication::beep();
        TestReport::line(QStringLiteral("bell"));
    }
}

void TForm1::RemindersAlertReminder(const QList<agenda::Reminder> &due)
{
    for (const agenda::Reminder &r : due)
        TestReport::line(QStringLiteral("reminder-due %1 %2").arg(r.eventId).arg(r.caption));
    // At startup with three reminders due, one sound and one missed notification cover all three.
    // At run time, or with a single reminder at startup, each reminder gets its own sound and
    // notification.
    if (m_catchingUp && due.size() > 1) {
        // Missed while the companion was off: one sound and one notification for all of them.
        TestReport::line(QStringLiteral("missed %1").arg(due.size()));
        playSound();
        Notifier->notifyMissed(due);
    } else {
        for (const agenda::Reminder &r : due) {
            playSound();
            Notifier->notifyReminder(r);
        }
    }
    // The reminder window is refreshed and shown after each announcement.
    HatrlatmalarGster1Click();
}

void TForm1::notificationAction(DesktopNotifier::Action action, const agenda::Reminder &reminder)
{
    // ShowList needs no particular reminder, so it is handled before the check that the reminder
    // is still due.
    if (action == DesktopNotifier::Action::ShowList) {
        HatrlatmalarGster1Click();
        return;
    }
    // The notification may be older than what the reminder window or the main program did since: act
    // only on a reminder that is still due, as it is now.
    const QList<agenda::Reminder> due = Reminders.dueReminders();
    // A reminder matches only when both the event and the occurrence within it agree, so another
    // occurrence of the same event does not count.
    const auto current = std::find_if(due.begin(), due.end(), [&](const agenda::Reminder &r) {
        return r.eventId == reminder.eventId && r.occurrenceIndex == reminder.occurrenceIndex;
    });
    if (current == due.end()) {
        TestReport::line(QStringLiteral("notification-stale %1").arg(reminder.eventId));
        return;
    }
    // The result starts as success, so Open, which returns nothing, leaves no error to show.
    Result<void> done = success();
    switch (action) {
    case DesktopNotifier::Action::Open:
        HatrlatmalarGster1Click();
        openEventEditor(*current);
        break;
    case DesktopNotifier::Action::Snooze:
        // Snooze uses the reminder window's default number of minutes.
        done = Reminders.snooze(*current, ui::ReminderWindow::defaultSnoozeMinutes());
        TestReport::line(QStringLiteral("notification-snoozed %1").arg(current->eventId));
        break;
    case DesktopNotifier::Action::Dismiss:
        done = Reminders.dismiss(*current);
        TestReport::line(QStringLiteral("notification-dismissed %1").arg(current->eventId));
        break;
    case DesktopNotifier::Action::ShowList:
        break;
    }
    if (!done)
        ui::MessageBox::showError(done.error());
    // An open reminder window is brought up to date and hidden once it lists nothing.
    if (m_reminderWindow && m_reminderWindow->isVisible()) {
        m_reminderWindow->refresh();
        if (m_reminderWindow->reminders().isEmpty())
            m_reminderWindow->hide();
    }
    // The notifications are trimmed to what is still due, which drops the one just handled if it
    // is no longer due.
    Notifier->keepOnly(Reminders.dueReminders());
}

void TForm1::reportTray()
{
    const int available = QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0;
    // Only changes in tray availability are traced.
    if (available != m_trayReported)
        TestReport::line(QStringLiteral("tray-available %1").arg(available));
    m_trayReported = available;
}

void TForm1::showCommandWindow()
{
    // The window is made once, on the tray menu, and reused.
    if (!m_commandWindow)
        m_commandWindow = new TrayCommandWindow(TrayMenu);
    reportTray();
    // The window is told whether a tray exists; availability was traced just before.
    m_commandWindow->present(QSystemTrayIcon::isSystemTrayAvailable());
    TestReport::line(QStringLiteral("commands-shown"));
}

void TForm1::openEventEditor(const agenda::Reminder &reminder)
{
    ui::scheduler::EventEditor::open(m_reminderWindow, Agenda, reminder.eventId, reminder.occurrenceIndex);
}

void TForm1::HatrlatmalarGster1Click()
{
    if (!m_reminderWindow) {
        // The window is made once, on first use, and kept; it lists what the reminder engine
        // holds.
        m_reminderWindow = new ui::ReminderWindow(&Reminders);
        // Closing it does not count towards quitting the application when its last window closes.
        m_reminderWindow->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_reminderWindow, &ui::ReminderWindow::openEventRequested, this,
                [this](const agenda::Reminder &r) { openEventEditor(r); });
        connect(m_reminderWindow, &ui::ReminderWindow::remindersChanged, this,
                [this] { Notifier->keepOnly(Reminders.dueReminders()); });
    }
    m_reminderWindow->refresh();
    m_reminderWindow->show();
    m_reminderWindow->raise();
    QStringList captions;
    for (const agenda::Reminder &r : m_reminderWindow->reminders())
        captions << r.caption;
    // This traces the count and the captions joined by |, so captions A and B give "2 A|B".
    TestReport::line(QStringLiteral("reminder-window %1 %2").arg(captions.size()).arg(captions.join(QLatin1Char('|'))));
    if (TestReport::isOn()) {
        // Where the buttons lie in the window, so that a test can press them through the X server.
        for (const QPushButton *button : m_reminderWindow->findChildren<QPushButton *>()) {
            // Centres are mapped into the reminder window's own coordinates.
            const QPoint centre = button->mapTo(m_reminderWindow, button->rect().center());
            TestReport::line(
                QStringLiteral("reminder-button %1 %2 %3").arg(button->text()).arg(centre.x()).arg(centre.y()));
        }
    }
}

void TForm1::Programdank1Click()
{
    const ui::MessageBox::Answer answer = ui::MessageBox::show(
        {QStringLiteral("D İ K K A T"), exitQuestion(), ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::YesNo});
    // Any answer but Yes keeps the program running.
    if (answer != ui::MessageBox::Answer::Yes)
        return;
    // The tray icon and the notifications go before the program ends with code 0.
    TrayIcon->hide();
    Notifier->closeAll();
    end(0);
}

} // namespace lorvan::tray
