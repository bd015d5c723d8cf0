/*
 * Dialog that edits one agenda event, or one occurrence of a recurring event, and writes it to
 * AgendaStorage. The constructor fills the widgets from the occurrence's event, and event() reads
 * them back into a copy of it. accept checks the dates and stores the result with
 * changeOccurrence, insert or update, chosen by mode and id. deleteClicked removes either the
 * occurrence or the whole row. open and openNew pick the mode from the stored row and the user's
 * choice and run the dialog, which hands itself to the shared runner instead of exec when one is
 * set. The recurrence rule text lives in m_recurrenceInfo until accept stores it.
 */
#include "ui/scheduler/EventEditor.h"

#include "core/agenda/Recurrence.h"
#include "core/agenda/SchedulerTexts.h"
#include "headless/agenda/AgendaStorage.h"
#include "ui/MessageBox.h"
#include "ui/scheduler/EventLabels.h"
#include "ui/scheduler/RecurrenceDialog.h"
#include "ui/scheduler/RecurringChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace lorvan::ui::scheduler {

namespace {

// Looks a text up in SchedulerTexts by its English key.
QString t(const char *english) { return agenda::SchedulerTexts::text(QString::fromUtf8(english)); }

// Function-local static shared by run, setRunner and clearRunner; while it is empty, run uses
// exec.
EventEditor::Runner &runner()
{
    static EventEditor::Runner r;
    return r;
}

// Puts two widgets side by side in one form row, kept to the left by the trailing stretch.
QWidget *pair(QWidget *a, QWidget *b)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(b);
    l->addStretch(1);
    return w;
}

} // namespace

// Minutes paired with captions; the captions go through t on each call, so they follow the current
// texts.
QList<QPair<int, QString>> EventEditor::reminderLeads()
{
    static const QList<QPair<int, const char *>> leads{
        {0, "0 minutes"},   {5, "5 minutes"},  {10, "10 minutes"}, {15, "15 minutes"}, {20, "20 minutes"},
        {30, "30 minutes"}, {60, "1 hour"},    {120, "2 hours"},   {180, "3 hours"},   {240, "4 hours"},
        {300, "5 hours"},   {360, "6 hours"},  {420, "7 hours"},   {480, "8 hours"},   {540, "9 hours"},
        {600, "10 hours"},  {660, "11 hours"}, {720, "12 hours"},  {1080, "18 hours"}, {1440, "1 day"},
        {2880, "2 days"},   {4320, "3 days"},  {5760, "4 days"},   {10080, "1 week"},  {20160, "2 weeks"},
    };
    QList<QPair<int, QString>> out;
    for (const auto &[minutes, english] : leads)
        out.append({minutes, t(english)});
    return out;
}

EventEditor::EventEditor(agenda::AgendaStorage &storage, const agenda::Occurrence &occurrence, bool asOccurrence,
                         QWidget *parent)
    : QDialog(parent), m_storage(storage), m_occurrence(occurrence), m_asOccurrence(asOccurrence)
{
    setObjectName(QStringLiteral("OlayDuzenleyici"));
    const agenda::AgendaEvent e = occurrence.event();
    setWindowTitle(e.caption.isEmpty() ? t("Untitled") + QStringLiteral(" - ") + t("Event")
                                       : e.caption + QStringLiteral(" - ") + t("Event"));
    // Only a series edited as a whole carries its rule in the dialog; an occurrence or a plain
    // event starts with an empty rule.
    m_recurrenceInfo = e.isPattern() && !asOccurrence ? e.recurrenceInfo : QString();

    auto *form = new QFormLayout;
    m_subject = new QLineEdit(e.caption);
    m_subject->setObjectName(QStringLiteral("Baslik"));
    m_location = new QLineEdit(e.location);
    m_location->setObjectName(QStringLiteral("Yer"));
    m_label = new QComboBox;
    m_label->setObjectName(QStringLiteral("Etiket"));
    for (int i = 0; i < EventLabels::all().size(); ++i) {
        QPixmap swatch(12, 12);
        // An invalid label colour gets a white swatch; the item data is the stored value that
        // event() reads back.
        swatch.fill(EventLabels::all().at(i).color.isValid() ? EventLabels::all().at(i).color : QColor(Qt::white));
        m_label->addItem(QIcon(swatch), EventLabels::caption(i), EventLabels::storedValue(i));
    }
    m_label->setCurrentIndex(EventLabels::indexOf(e.labelColor));
    m_startDate = new QDateEdit(e.start.date());
    m_startDate->setObjectName(QStringLiteral("BaslangicTarihi"));
    m_startDate->setCalendarPopup(true);
    m_startTime = new QTimeEdit(e.start.time());
    m_startTime->setObjectName(QStringLiteral("BaslangicSaati"));
    // All-day events are stored ending at the start of the day after their last day, so one day is
    // taken off for display: 3 May 00:00 to 5 May 00:00 shows an end date of 4 May. The finish >
    // start test keeps a zero-length event from showing its end before its start.
    const QDateTime shownEnd = e.isAllDay() && e.finish > e.start ? e.finish.addDays(-1) : e.finish;
    m_endDate = new QDateEdit(shownEnd.date());
    m_endDate->setObjectName(QStringLiteral("BitisTarihi"));
    m_endDate->setCalendarPopup(true);
    m_endTime = new QTimeEdit(shownEnd.time());
    m_endTime->setObjectName(QStringLiteral("BitisSaati"));
    for (QDateEdit *d : {m_startDate, m_endDate})
        d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 30));
    m_allDay = new QCheckBox(t("&All day event"));
    m_allDay->setObjectName(QStringLiteral("TumGun"));
    m_allDay->setChecked(e.isAllDay());
    m_reminder = new QCheckBox;
    m_reminder->setObjectName(QStringLiteral("Hatirlatma"));
    m_reminder->setChecked(e.hasReminder());
    m_lead = new QComboBox;
    m_lead->setObjectName(QStringLiteral("HatirlatmaSuresi"));
    for (const auto &[minutes, caption] : reminderLeads())
        m_lead->addItem(caption, minutes);
    // A stored lead that is not in the list gets its own item, e.g. 45 becomes "45 minutes", so
    // findData below finds it and the value is kept.
    if (m_lead->findData(e.reminderMinutes) < 0)
        m_lead->addItem(QStringLiteral("%1 %2").arg(e.reminderMinutes).arg(t("minutes")), e.reminderMinutes);
    m_lead->setCurrentIndex(m_lead->findData(e.reminderMinutes));
    m_lead->setEnabled(m_reminder->isChecked());
    connect(m_reminder, &QCheckBox::toggled, m_lead, &QWidget::setEnabled);
    m_state = new QComboBox;
    m_state->setObjectName(QStringLiteral("Durum"));
    for (const char *s : {"Free", "Tentative", "Busy", "Out of office"})
        m_state->addItem(t(s));
    // Clamped because the combo box has exactly four states, 0 to 3.
    m_state->setCurrentIndex(std::clamp(e.state, 0, 3));
    m_message = new QPlainTextEdit(e.message);
    m_message->setObjectName(QStringLiteral("Aciklama"));

    form->addRow(t("&Subject:"), m_subject);
    form->addRow(t("&Location:"), m_location);
    form->addRow(t("La&bel:"), m_label);
    form->addRow(t("S&tart time:"), pair(m_startDate, m_startTime));
    form->addRow(t("&End time:"), pair(m_endDate, m_endTime));
    form->addRow(QString(), m_allDay);
    form->addRow(t("Reminder:"), pair(m_reminder, m_lead));
    form->addRow(t("Sho&w time as:"), m_state);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(t("&OK"));
    ok->setObjectName(QStringLiteral("Tamam"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(t("&Cancel"));
    cancel->setObjectName(QStringLiteral("Iptal"));
    m_delete = new QPushButton(t("&Delete"));
    m_delete->setObjectName(QStringLiteral("Sil"));
    // Only an event already stored (id other than 0) can be deleted.
    m_delete->setEnabled(e.id != 0);
    m_recurrence = new QPushButton(t("&Recurrence"));
    m_recurrence->setObjectName(QStringLiteral("Yinele"));
    // One occurrence keeps the series' rule; a changed occurrence has none of its own.
    m_recurrence->setEnabled(!asOccurrence && !e.isException());
    connect(ok, &QPushButton::clicked, this, &EventEditor::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &EventEditor::deleteClicked);
    connect(m_recurrence, &QPushButton::clicked, this, &EventEditor::editRecurrence);
    connect(m_allDay, &QCheckBox::toggled, this, &EventEditor::allDayToggled);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_recurrence);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);
    // Called once by hand because toggled fires only on a change, so an all-day event would
    // otherwise start with its time edits visible.
    allDayToggled(m_allDay->isChecked());
    resize(520, 460);
}

void EventEditor::allDayToggled(bool on)
{
    m_startTime->setVisible(!on);
    m_endTime->setVisible(!on);
}

agenda::AgendaEvent EventEditor::event() const
{
    // Starts from the stored event so fields the dialog does not show are kept unchanged.
    agenda::AgendaEvent e = m_occurrence.event();
    e.caption = m_subject->text();
    e.location = m_location->text();
    e.labelColor = m_label->currentData().toInt();
    e.setAllDay(m_allDay->isChecked());
    if (e.isAllDay()) {
        e.start = m_startDate->date().startOfDay();
        // The inclusive end date shown becomes the start of the following day, the reverse of the
        // constructor's display rule.
        e.finish = m_endDate->date().addDays(1).startOfDay();
    } else {
        e.start = QDateTime(m_startDate->date(), m_startTime->time());
        e.finish = QDateTime(m_endDate->date(), m_endTime->time());
    }
    e.setReminder(m_reminder->isChecked());
    e.reminderMinutes = m_lead->currentData().toInt();
    e.state = m_state->currentIndex();
    e.message = m_message->toPlainText();
    // The rule and type are written only when a plain or series row is edited as a whole;
    // occurrences and exceptions keep their own. An empty rule makes the event Plain.
    if (!m_asOccurrence && !e.isException()) {
        e.recurrenceInfo = m_recurrenceInfo;
        e.type = m_recurrenceInfo.isEmpty() ? agenda::EventType::Plain : agenda::EventType::Pattern;
    }
    return e;
}

void EventEditor::accept()
{
    const agenda::AgendaEvent e = event();
    // An all-day event ends at the start of the day after its last: compare the days as shown.
    if (e.finish < e.start || m_endDate->date() < m_startDate->date()) {
        MessageBox::show({QStringLiteral(".::!::."), t("The end date you entered occurs before the start date."),
                          MessageBox::Icon::Warning, MessageBox::Buttons::Ok},
                         this);
        return;
    }
    // Three store paths: an occurrence goes through changeOccurrence, an event with id 0 is
    // inserted as new, and anything else is updated in place.
    if (m_asOccurrence) {
        Result<int> id = m_storage.changeOccurrence(m_occurrence, e);
        if (!id) {
            MessageBox::showError(id.error(), this);
            return;
        }
        m_storedId = id.value();
    } else if (e.id == 0) {
        Result<int> id = m_storage.insert(e);
        if (!id) {
            MessageBox::showError(id.error(), this);
            return;
        }
        m_storedId = id.value();
    } else {
        // A changed rule drops the occurrences changed or deleted on their own: ask first.
        if (m_occurrence.row().isPattern() && e.recurrenceInfo != m_occurrence.row().recurrenceInfo) {
            // The warning appears only when the lookup succeeds and finds replaced occurrences; a
            // failed lookup goes on to update without asking.
            Result<QSet<int>> replaced = m_storage.replacedOccurrences(e.id);
            if (replaced && !replaced->isEmpty()
                && MessageBox::show({QStringLiteral(".::?::."),
                                     t("Any exceptions associated with this recurring event will be lost. Is this OK?"),
                                     MessageBox::Icon::Question, MessageBox::Buttons::YesNo},
                                    this)
                       != MessageBox::Answer::Yes)
                return;
        }
        if (Result<void> stored = m_storage.update(e); !stored) {
            MessageBox::showError(stored.error(), this);
            return;
        }
        m_storedId = e.id;
    }
    // Set only after storage succeeded, so changedStorage reports true only when something was
    // written.
    m_changed = true;
    QDialog::accept();
}

void EventEditor::deleteClicked()
{
    // In occurrence mode only that occurrence is deleted; otherwise the whole row, the series
    // included, goes by its id.
    Result<void> removed =
        m_asOccurrence ? m_storage.deleteOccurrence(m_occurrence) : m_storage.remove(m_occurrence.row().id);
    if (!removed) {
        MessageBox::showError(removed.error(), this);
        return;
    }
    m_changed = true;
    QDialog::accept();
}

void EventEditor::editRecurrence()
{
    // Built from the current widgets so the recurrence dialog starts from unsaved edits.
    const agenda::AgendaEvent e = event();
    RecurrenceDialog dialog(e.start, e.finish, m_recurrenceInfo, this);
    const int result = dialog.exec();
    // Removed clears the rule; a plain cancel leaves both the rule and the dates as they were.
    if (result == RecurrenceDialog::Removed) {
        m_recurrenceInfo.clear();
    } else if (result == QDialog::Accepted) {
        m_recurrenceInfo = dialog.pattern().toInfo();
        // For an all-day event the shown end date is inclusive, so the span in days is added back
        // to the dialog's finish date: shown 3 to 5 May gives days = 2.
        const qint64 days = m_startDate->date().daysTo(m_endDate->date());
        m_startDate->setDate(dialog.start().date());
        m_startTime->setTime(dialog.start().time());
        m_endDate->setDate(dialog.finish().date().addDays(m_allDay->isChecked() ? days : 0));
        m_endTime->setTime(dialog.finish().time());
    }
}

bool EventEditor::open(QWidget *parent, agenda::AgendaStorage &storage, int eventId, int occurrenceIndex)
{
    // A row that cannot be read is reported, and nothing is opened.
    Result<agenda::AgendaEvent> row = storage.row(eventId);
    if (!row) {
        MessageBox::showError(row.error(), parent);
        return false;
    }
    agenda::Occurrence occurrence{row.value(), 0, -1};
    bool asOccurrence = false;
    // An exception row always opens as the occurrence of its parent series, at its own recurrence
    // index.
    if (row->isException()) {
        occurrence.patternId = row->parentId;
        occurrence.index = row->recurrenceIndex;
        asOccurrence = true;
    } else if (row->isPattern() && occurrenceIndex >= 0) {
        const RecurringChoice::Answer answer =
            RecurringChoice::ask(parent, RecurringChoice::Purpose::Open, row->caption);
        if (answer == RecurringChoice::Answer::Cancel)
            return false;
        if (answer == RecurringChoice::Answer::Occurrence) {
            Result<agenda::Recurrence> recurrence = agenda::Recurrence::parse(row->recurrenceInfo);
            // When the rule does not parse or gives no valid start, the series is edited as a
            // whole instead.
            const QDateTime start = recurrence ? recurrence->startOf(row->start, occurrenceIndex) : QDateTime();
            if (start.isValid()) {
                occurrence.patternId = row->id;
                occurrence.index = occurrenceIndex;
                // The occurrence keeps the series' duration: a 9:00 to 10:30 row whose occurrence
                // starts 14 May 9:00 ends at 10:30 that day.
                occurrence.finish = start.addSecs(row->start.secsTo(row->finish));
                occurrence.start = start;
                asOccurrence = true;
            }
        }
    }
    EventEditor editor(storage, occurrence, asOccurrence, parent);
    editor.run();
    return editor.changedStorage();
}

bool EventEditor::openNew(QWidget *parent, agenda::AgendaStorage &storage, const agenda::AgendaEvent &event)
{
    // A new event always opens in series mode, with no occurrence of a stored pattern.
    EventEditor editor(storage, agenda::Occurrence{event, 0, -1}, false, parent);
    editor.run();
    return editor.changedStorage();
}

int EventEditor::run()
{
    if (!runner()) {
        // With m_recurrenceFirst set, the recurrence dialog comes up before the editor is shown.
        if (m_recurrenceFirst)
            editRecurrence();
        return exec();
    }
    // Preset to Rejected, so a runner that neither accepts nor rejects counts as cancelled; the
    // runner drives the dialog instead of exec and editRecurrence is not called first.
    setResult(QDialog::Rejected);
    runner()(*this);
    return result();
}

void EventEditor::setRunner(Runner r) { runner() = std::move(r); }
void EventEditor::clearRunner() { runner() = nullptr; }

} // namespace lorvan::ui::scheduler
