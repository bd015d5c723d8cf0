#pragma once

#include "core/agenda/Occurrence.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace lorvan::agenda {
class AgendaStorage;
}

namespace lorvan::ui::scheduler {

// The event editor: subject, place, label, start, end, all day, reminder with its lead, state, text,
// and the buttons "&Tamam", "İ&ptal", "&Sil", "&Yinele". Confirming stores the event and commits it at
// once; a refused store or an end before the start keeps the editor open with what was typed.
class EventEditor : public QDialog {
    Q_OBJECT
public:
    // What is edited: a new event (id 0), a stored row (a plain event, a whole series, a changed
    // occurrence), or one occurrence of a series (asOccurrence), stored as a row of its own.
    EventEditor(agenda::AgendaStorage &storage, const agenda::Occurrence &occurrence, bool asOccurrence,
                QWidget *parent = nullptr);

    // Opens the editor on a stored event. For a series with an occurrence number, the user is asked
    // whether to open that occurrence or the series. Returns true when something was stored or deleted.
    static bool open(QWidget *parent, agenda::AgendaStorage &storage, int eventId, int occurrenceIndex = -1);
    // Opens the editor on a new event with these values; true when it was stored.
    static bool openNew(QWidget *parent, agenda::AgendaStorage &storage, const agenda::AgendaEvent &event);

    // The event as the fields give it.
    agenda::AgendaEvent event() const;
    // The key of the row stored last (0 before).
    int storedId() const { return m_storedId; }
    bool changedStorage() const { return m_changed; }

    // Lead times offered for the reminder, in minutes, with their captions.
    static QList<QPair<int, QString>> reminderLeads();

    void accept() override;
    // "&Sil" and "&Yinele".
    void deleteClicked();
    void editRecurrence();

    // Shows the editor modally; a test's runner fills and closes it instead.
    using Runner = std::function<void(EventEditor &)>;
    int run();
    static void setRunner(Runner runner);
    static void clearRunner();

    QLineEdit *subjectEdit() const { return m_subject; }
    QLineEdit *locationEdit() const { return m_location; }
    QDateEdit *startDateEdit() const { return m_startDate; }
    QTimeEdit *startTimeEdit() const { return m_startTime; }
    QDateEdit *endDateEdit() const { return m_endDate; }
    QTimeEdit *endTimeEdit() const { return m_endTime; }
    QCheckBox *allDayBox() const { return m_allDay; }
    QCheckBox *reminderBox() const { return m_reminder; }
    QComboBox *leadBox() const { return m_lead; }
    QComboBox *stateBox() const { return m_state; }
    QComboBox *labelBox() const { return m_label; }
    QString recurrenceInfo() const { return m_recurrenceInfo; }
    void setRecurrenceInfo(const QString &info) { m_recurrenceInfo = info; }
    // A new series: the recurrence dialog comes up first when the editor is shown.
    void setRecurrenceFirst(bool on) { m_recurrenceFirst = on; }

private:
    void allDayToggled(bool on);
    void showRecurrence();

    agenda::AgendaStorage &m_storage;
    agenda::Occurrence m_occurrence;
    bool m_asOccurrence;
    QString m_recurrenceInfo;
    int m_storedId = 0;
    bool m_changed = false;
    bool m_recurrenceFirst = false;

    QLineEdit *m_subject;
    QLineEdit *m_location;
    QComboBox *m_label;
    QDateEdit *m_startDate;
    QTimeEdit *m_startTime;
    QDateEdit *m_endDate;
    QTimeEdit *m_endTime;
    QCheckBox *m_allDay;
    QCheckBox *m_reminder;
    QComboBox *m_lead;
    QComboBox *m_state;
    QPlainTextEdit *m_message;
    QPushButton *m_delete;
    QPushButton *m_recurrence;
};

} // namespace lorvan::ui::scheduler
