#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/EventListener.h"
#include "db/Transaction.h"
#include "headless/agenda/AgendaStorage.h"
#include "headless/agenda/Reminder.h"
#include "headless/agenda/ReminderEngine.h"
#include "tray/DatabaseServiceCheck.h"
#include "tray/DesktopNotifier.h"
#include "tray/TAsNotForm.h"
#include "tray/TrayCommandWindow.h"
#include "ui/reminder/ReminderWindow.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace lorvan::tray {

// The companion's hidden main form: the tray icon and its menu, the start-up sequence (service
// check, Client.ini, connection, agenda, notes), the two database events, the reminders with their
// sound and window, and the desktop notes. It is never shown.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    enum class State { Created, Connected, Ended };

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Declared first: everything below lets go of the connection before it goes.
    db::Connection VMDB;
    db::Transaction VMTS;
    db::Dataset NotlarTB;
    agenda::AgendaStorage Agenda; // the agenda (AJANDA) the reminders are worked out from
    agenda::ReminderEngine Reminders;
    db::EventListener IBEvents1;
    QTimer Timer1;
    QSystemTrayIcon *TrayIcon;
    QMenu *TrayMenu;
    DesktopNotifier *Notifier;

    State state() const { return m_state; }
    int serviceRetries() const { return m_serviceRetries; }

    // Handlers.
    void Timer1Timer();
    void IBEvents1EventAlert(const QString &eventName);
    void NotlarGster1Click();
    void NotlarKapat1Click();
    void HatrlatmalarGster1Click();
    void Programdank1Click();
    void RemindersAlertReminder(const QList<agenda::Reminder> &due);

    // The menu's commands in a window of their own (no tray, or the companion started again).
    void showCommandWindow();
    TrayCommandWindow *commandWindow() const { return m_commandWindow; }

    // An action chosen on a reminder's desktop notification.
    void notificationAction(DesktopNotifier::Action action, const agenda::Reminder &reminder);

    QList<TAsNotForm *> noteWindows() const;
    ui::ReminderWindow *reminderWindow() const { return m_reminderWindow; }

    // The wait between two start requests of the service check (a blocking sleep); tests put in
    // their own.
    void setServiceWait(DatabaseServiceCheck::Wait wait) { m_serviceWait = std::move(wait); }

    // "&Öğeyi Aç" of the reminder window: opens the event (for a series, the occurrence) in the
    // scheduler's event editor; what it stores is committed and heard back as "AJANDA".
    void openEventEditor(const agenda::Reminder &reminder);

    static QString exitQuestion();
    static QString soundFile();

signals:
    // The program is to end with this exit code (the retry limit, a failed connection, "Evet" on exit).
    void endRequested(int exitCode);
    // The start-up sequence ran to its end: connected, agenda and notes loaded.
    void connected();

private:
    void FormCreate();
    void end(int exitCode);
    bool connectDatabase();
    void loadAgenda();
    void closeAllNotes();
    void connectionLost(const Error &error);
    void listenerResumed();
    Result<void> commitStep(db::Dataset *);
    void playSound();
    void reportTray();

    State m_state = State::Created;
    int m_serviceRetries = 0;
    DatabaseServiceCheck::Wait m_serviceWait;
    QPointer<ui::ReminderWindow> m_reminderWindow;
    QPointer<TrayCommandWindow> m_commandWindow;
    // The first reading of the agenda after start: what is due then fell due while the companion
    // was not running, and is announced as one.
    bool m_catchingUp = false;
    int m_trayReported = -1;
    QList<QPointer<TAsNotForm>> m_notes;
};

} // namespace lorvan::tray
