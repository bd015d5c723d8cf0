#pragma once

#include "headless/agenda/Reminder.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace lorvan::agenda {
class ReminderEngine;
}

namespace lorvan::ui {

// The list of due reminders: subject and due time, dismiss the selected ones or all of them, open
// the event, or remind again after the time chosen in the snooze list. Every action goes through the
// reminder engine, which writes the event's reminder and commits at once; the list then shows what
// is still due. The window does not edit events itself: "open" hands the reminder to whoever
// listens to openEventRequested().
class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(agenda::ReminderEngine *engine, QWidget *parent = nullptr);
    ~ReminderWindow() override;

    // Reads the due reminders again, keeping the selection where the same reminders are still due.
    void refresh();

    QList<agenda::Reminder> reminders() const { return m_reminders; }
    QList<agenda::Reminder> selectedReminders() const;
    void selectRows(const QList<int> &rows);

    // The buttons' actions.
    void dismissSelected();
    void dismissAll();
    void snoozeSelected();
    void openSelected();

    // The snooze list's choice when the window opens.
    static constexpr int defaultSnoozeMinutes() { return 5; }

signals:
    // "&Öğeyi Aç": the event (and for a series the occurrence) to open in the event editor.
    void openEventRequested(const lorvan::agenda::Reminder &reminder);
    // A dismiss or snooze was written (or failed half-way): what is due may have changed.
    void remindersChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fill();
    void updateTexts();
    void afterChange();

    QPointer<agenda::ReminderEngine> m_engine;
    QList<agenda::Reminder> m_reminders;
    QLabel *m_startLabel;
    QTreeView *m_list;
    QStandardItemModel *m_model;
    QPushButton *m_dismiss;
    QPushButton *m_dismissAll;
    QPushButton *m_open;
    QComboBox *m_snoozeChoice;
    QPushButton *m_snooze;
    // The due times move on while the window is open.
    QTimer m_dueTextTimer;
};

} // namespace lorvan::ui
