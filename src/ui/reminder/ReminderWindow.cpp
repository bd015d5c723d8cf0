/*
 * Shows the engine's due reminders in a two-column list and turns the buttons into engine calls.
 * refresh() reads m_reminders from the engine and fill() rebuilds the model from that list. Both
 * carry the selection across by matching event and occurrence, and finish in selectRows(), whose
 * updateTexts() sets the title, the start label and which buttons are enabled. Every action ends
 * in afterChange(), which reads again, hides the window once nothing is due and emits
 * remindersChanged(). While the window is shown, a 30-second timer calls fill() so the due-in
 * texts move on without asking the engine again.
 */
#include "ui/reminder/ReminderWindow.h"

#include "core/Result.h"
#include "core/agenda/SchedulerTexts.h"
#include "headless/agenda/ReminderEngine.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace lorvan::ui {

namespace {

using agenda::SchedulerTexts;

// The place number tells apart one English text used in two spots, as "&Snooze" for the label (0)
// and for the button (1).
QString tr_(const char *english, int place = 0) { return SchedulerTexts::text(QString::fromLatin1(english), place); }

// The snooze list's text for a number of minutes, from the scheduler's texts.
QString snoozeText(int minutes)
{
    constexpr int hour = 60;
    constexpr int day = 24 * hour;
    constexpr int week = 7 * day;
    QString english;
    // Tried from the largest unit down, and the ">=" guards keep 0 from counting as whole weeks:
    // 10080 gives "1 week", 2880 gives "2 days", 90 gives "90 minutes" and 0 gives "0 minutes".
    if (minutes % week == 0 && minutes >= week)
        english = minutes == week ? QStringLiteral("1 week") : QStringLiteral("%1 weeks").arg(minutes / week);
    else if (minutes % day == 0 && minutes >= day)
        english = minutes == day ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(minutes / day);
    else if (minutes % hour == 0 && minutes >= hour)
        english = minutes == hour ? QStringLiteral("1 hour") : QStringLiteral("%1 hours").arg(minutes / hour);
    else
        english = QStringLiteral("%1 minutes").arg(minutes);
    // The finished English phrase, number included, is the key the scheduler texts are looked up
    // by.
    return SchedulerTexts::text(english);
}

// A reminder is the same across reads when event and occurrence match, even if its caption or due
// text has changed.
bool sameReminder(const agenda::Reminder &a, const agenda::Reminder &b)
{
    return a.eventId == b.eventId && a.occurrenceIndex == b.occurrenceIndex;
}

} // namespace

ReminderWindow::ReminderWindow(agenda::ReminderEngine *engine, QWidget *parent) : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("ReminderWindow"));
    // Non-modal and on top, so the user can keep working while reminders stay in sight.
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(460, 300);

    m_startLabel = new QLabel(this);
    m_startLabel->setObjectName(QStringLiteral("StartLabel"));

    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({tr_("Subject"), tr_("Due in")});
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("ReminderList"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ReminderWindow::updateTexts);
    connect(m_list, &QTreeView::doubleClicked, this, &ReminderWindow::openSelected);

    // With autoDefault off, no button becomes the dialog's default just by taking the focus.
    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_dismissAll = button(tr_("Dismiss &All"), "DismissAllButton");
    m_open = button(tr_("&Open Item"), "OpenItemButton");
    m_dismiss = button(tr_("&Dismiss"), "DismissButton");
    connect(m_dismissAll, &QPushButton::clicked, this, &ReminderWindow::dismissAll);
    connect(m_open, &QPushButton::clicked, this, &ReminderWindow::openSelected);
    connect(m_dismiss, &QPushButton::clicked, this, &ReminderWindow::dismissSelected);

    auto *snoozeLabel = new QLabel(tr_("&Snooze", 0), this);
    snoozeLabel->setObjectName(QStringLiteral("SnoozeLabel"));
    m_snoozeChoice = new QComboBox(this);
    m_snoozeChoice->setObjectName(QStringLiteral("SnoozeChoice"));
    for (int minutes : agenda::ReminderEngine::snoozeChoices())
        m_snoozeChoice->addItem(snoozeText(minutes), minutes);
    // If 5 is not among the engine's choices, findData() gives -1 and the list starts with nothing
    // chosen.
    m_snoozeChoice->setCurrentIndex(m_snoozeChoice->findData(defaultSnoozeMinutes()));
    snoozeLabel->setBuddy(m_snoozeChoice);
    m_snooze = button(tr_("&Snooze", 1), "SnoozeButton");
    connect(m_snooze, &QPushButton::clicked, this, &ReminderWindow::snoozeSelected);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dismissAll);
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_dismiss);
    auto *snoozeRow = new QHBoxLayout;
    snoozeRow->addWidget(m_snoozeChoice, 1);
    snoozeRow->addWidget(m_snooze);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_startLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(snoozeLabel);
    layout->addLayout(snoozeRow);

    // fill() only redraws the current list: the engine is not asked again on each tick.
    m_dueTextTimer.setInterval(30000);
    m_dueTextTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_dueTextTimer, &QTimer::timeout, this, &ReminderWindow::fill);
    // With nothing loaded yet, the title counts 0 and every button starts disabled.
    updateTexts();
}

ReminderWindow::~ReminderWindow() = default;

void ReminderWindow::refresh()
{
    // Read before m_reminders is replaced, because selectedReminders() maps rows through the old
    // list.
    const QList<agenda::Reminder> selected = selectedReminders();
    m_reminders = m_engine ? m_engine->dueReminders() : QList<agenda::Reminder>{};
    fill();
    QList<int> rows;
    for (int i = 0; i < m_reminders.size(); ++i)
        for (const agenda::Reminder &s : selected)
            if (sameReminder(s, m_reminders.at(i)))
                rows.append(i);
    // When none of the selected reminders is still due, the first row is taken, so a non-empty
    // list always has a selection.
    if (rows.isEmpty() && !m_reminders.isEmpty())
        rows.append(0);
    selectRows(rows);
}

void ReminderWindow::fill()
{
    // Taken before removeRows(), which drops the selection with the rows.
    const QList<agenda::Reminder> selected = selectedReminders();
    m_model->removeRows(0, m_model->rowCount());
    for (const agenda::Reminder &r : m_reminders) {
        auto *subject = new QStandardItem(r.caption.isEmpty() ? tr_("Untitled event") : r.caption);
        auto *due = new QStandardItem(agenda::ReminderEngine::dueText(r));
        m_model->appendRow({subject, due});
    }
    QList<int> rows;
    for (int i = 0; i < m_reminders.size(); ++i)
        for (const agenda::Reminder &s : selected)
            if (sameReminder(s, m_reminders.at(i)))
                rows.append(i);
    // Unlike refresh(), no first-row fallback: a timer tick must not move the user's selection.
    selectRows(rows);
}

QList<agenda::Reminder> ReminderWindow::selectedReminders() const
{
    QList<agenda::Reminder> out;
    if (!m_list || !m_list->selectionModel())
        return out;
    // selectedRows() gives one index per fully selected row; the bound check skips model rows
    // m_reminders no longer covers.
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        if (index.row() < m_reminders.size())
            out.append(m_reminders.at(index.row()));
    return out;
}

void ReminderWindow::selectRows(const QList<int> &rows)
{
    QItemSelection selection;
    for (int row : rows)
        if (row >= 0 && row < m_model->rowCount())
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    // ClearAndSelect replaces the whole selection; rows out of range were skipped above, so an
    // empty list clears it.
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current index follows the first row without touching the selection, so the keyboard
    // continues from there.
    if (!rows.isEmpty() && rows.first() < m_model->rowCount())
        m_list->selectionModel()->setCurrentIndex(m_model->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    // Called here as well because an unchanged selection emits no selectionChanged(), yet the
    // reminder count may have changed.
    updateTexts();
}

void ReminderWindow::updateTexts()
{
    const int count = int(m_reminders.size());
    setWindowTitle(count == 1 ? tr_("1 Reminder")
                              : tr_("%d Reminders").replace(QStringLiteral("%d"), QString::number(count)));
    const QList<agenda::Reminder> selected = selectedReminders();
    // One selected reminder shows its start as dd.MM.yyyy HH:mm in Turkish form; several show only
    // how many.
    if (selected.size() == 1)
        m_startLabel->setText(tr_("Start time: %s")
                                  .replace(QStringLiteral("%s"),
                                           QLocale(QLocale::Turkish, QLocale::Turkey)
                                               .toString(selected.first().start, QStringLiteral("dd.MM.yyyy HH:mm"))));
    else if (selected.size() > 1)
        m_startLabel->setText(
            tr_("%d reminders are selected").replace(QStringLiteral("%d"), QString::number(selected.size())));
    else
        m_startLabel->clear();
    // Dismiss and snooze need at least one selected reminder, open exactly one, dismiss-all any
    // due reminder.
    m_dismiss->setEnabled(!selected.isEmpty());
    m_snooze->setEnabled(!selected.isEmpty());
    m_open->setEnabled(selected.size() == 1);
    m_dismissAll->setEnabled(count > 0);
}

void ReminderWindow::afterChange()
{
    // Run after failures too: reminders handled before the failing one are already written.
    refresh();
    if (m_reminders.isEmpty())
        hide();
    emit remindersChanged();
}

void ReminderWindow::dismissSelected()
{
    if (!m_engine)
        return;
    // Stops at the first failure; earlier reminders stay dismissed, later ones are left untouched.
    for (const agenda::Reminder &r : selectedReminders())
        if (Result<void> done = m_engine->dismiss(r); !done) {
            MessageBox::showError(done.error(), this);
            break;
        }
    afterChange();
}

void ReminderWindow::dismissAll()
{
    if (!m_engine)
        return;
    if (Result<void> done = m_engine->dismissAll(); !done)
        MessageBox::showError(done.error(), this);
    afterChange();
}

void ReminderWindow::snoozeSelected()
{
    if (!m_engine)
        return;
    // The minutes stored as item data when the list was built.
    const int minutes = m_snoozeChoice->currentData().toInt();
    for (const agenda::Reminder &r : selectedReminders())
        if (Result<void> done = m_engine->snooze(r, minutes); !done) {
            MessageBox::showError(done.error(), this);
            break;
        }
    afterChange();
}

void ReminderWindow::openSelected()
{
    const QList<agenda::Reminder> selected = selectedReminders();
    // Also reached by double-click; with several rows selected it does nothing.
    if (selected.size() == 1)
        emit openEventRequested(selected.first());
}

void ReminderWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The timer runs only while the window is shown, and hideEvent() stops it.
    m_dueTextTimer.start();
}

void ReminderWindow::hideEvent(QHideEvent *event)
{
    m_dueTextTimer.stop();
    QDialog::hideEvent(event);
}

} // namespace lorvan::ui
