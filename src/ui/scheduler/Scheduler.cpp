/*
 * Hosts a date navigator beside a scrollable SchedulerView and turns their signals and two
 * right-click menus into storage commands. The rows of the period on screen are cached in m_rows:
 * reload reads them all again, the storage's rowStored and rowRemoved signals patch single rows,
 * and either way expand rebuilds the view's occurrences from m_rows and the period bounds.
 * Commands address an occurrence by its index in the view's current list, check that index first,
 * and emit stored after a change goes through. Menu actions act on the occurrence or time that
 * prepareEventMenu or prepareAreaMenu recorded just before the menu popped up.
 */
#include "ui/scheduler/Scheduler.h"

#include "core/agenda/OccurrenceExpander.h"
#include "core/agenda/SchedulerTexts.h"
#include "headless/agenda/AgendaStorage.h"
#include "ui/MessageBox.h"
#include "ui/scheduler/DateNavigator.h"
#include "ui/scheduler/EventEditor.h"
#include "ui/scheduler/EventLabels.h"
#include "ui/scheduler/GoToDateDialog.h"
#include "ui/scheduler/RecurringChoice.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>

namespace lorvan::ui::scheduler {

namespace {

QString t(const char *english) { return agenda::SchedulerTexts::text(QString::fromUtf8(english)); }

// Adds an action captioned caption to menu, gives it the object name and returns it for
// connecting.
QAction *item(QMenu *menu, const QString &caption, const QString &name)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

// The navigator and view start without a parent; the layout and the scroll area reparent them to
// this widget.
Scheduler::Scheduler(agenda::AgendaStorage *storage, QWidget *parent)
    : QWidget(parent),
      m_storage(storage),
      m_navigator(new DateNavigator),
      m_view(new SchedulerView),
      m_areaMenu(new QMenu(this)),
      m_eventMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("Ajanda"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_navigator);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("OlayAlaniKaydirma"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_view);
    // Stretch 1 gives the scroll area all extra width, while the navigator keeps its own size.
    layout->addWidget(scroll, 1);
    buildMenus();

    // A choice in the navigator goes through showDays, which selects the days again and reloads
    // the rows.
    connect(m_navigator, &DateNavigator::daysChosen, this, [this](const QList<QDate> &days) { showDays(days); });
    connect(m_view, &SchedulerView::occurrenceMoved, this, &Scheduler::moveOccurrence);
    connect(m_view, &SchedulerView::occurrenceOpened, this, [this](int i) { openOccurrence(i); });
    connect(m_view, &SchedulerView::areaDoubleClicked, this,
            [this](const QDateTime &at) { newEvent(at, false, false); });
    // The menu is prepared before it pops up, so its checks and the series action match this
    // occurrence and m_menuOccurrence is set before any action reads it.
    connect(m_view, &SchedulerView::occurrenceMenuRequested, this, [this](int i, const QPoint &at) {
        prepareEventMenu(i);
        m_eventMenu->popup(at);
    });
    connect(m_view, &SchedulerView::areaMenuRequested, this, [this](const QDateTime &time, const QPoint &at) {
        prepareAreaMenu(time);
        m_areaMenu->popup(at);
    });
    // Without storage no row signals are connected and every command returns false.
    if (m_storage) {
        connect(m_storage, &agenda::AgendaStorage::rowStored, this, &Scheduler::rowStored);
        connect(m_storage, &agenda::AgendaStorage::rowRemoved, this, &Scheduler::rowRemoved);
    }
    // Nothing is read before the program asks: the database may not be open yet.
    m_navigator->selectDays({QDate::currentDate()});
    m_view->setDays({QDate::currentDate()});
}

void Scheduler::buildMenus()
{
    m_areaMenu->setObjectName(QStringLiteral("OlayAlaniMenusu"));
    // Area actions read m_menuTime; if the menu was shown without prepareAreaMenu, the invalid
    // time makes newEvent fall back to the first selected day at 08:00.
    connect(item(m_areaMenu, t("&New Event"), QStringLiteral("YeniOlay")), &QAction::triggered, this,
            [this] { newEvent(m_menuTime, false, false); });
    connect(item(m_areaMenu, t("New All Day &Event"), QStringLiteral("YeniTumGunOlay")), &QAction::triggered, this,
            [this] { newEvent(m_menuTime, true, false); });
    connect(item(m_areaMenu, t("New &Recurring Event"), QStringLiteral("YeniTekrarlananOlay")), &QAction::triggered,
            this, [this] { newEvent(m_menuTime, false, true); });
    m_areaMenu->addSeparator();
    connect(item(m_areaMenu, t("T&oday"), QStringLiteral("Bugun")), &QAction::triggered, this, &Scheduler::selectToday);
    // setLayoutKind reloads once for the old days, then showDays reloads again for the one day
    // under the menu.
    connect(item(m_areaMenu, t("Go to This &Day"), QStringLiteral("BuguneGit")), &QAction::triggered, this, [this] {
        setLayoutKind(SchedulerView::Layout::Day);
        showDays({m_menuTime.date()});
    });
    connect(item(m_areaMenu, t("Go &to Date..."), QStringLiteral("TariheGit")), &QAction::triggered, this,
            &Scheduler::goToDate);
    m_areaMenu->addSeparator();
    // A QActionGroup is exclusive by default, so only one scale stays checked.
    m_scales = new QActionGroup(this);
    const QList<QPair<int, const char *>> scales{{60, "6&0 Minutes"}, {30, "&30 Minutes"}, {15, "&15 Minutes"},
                                                 {10, "10 &Minutes"}, {6, "&6 Minutes"},   {5, "&5 Minutes"}};
    for (const auto &[minutes, caption] : scales) {
        QAction *a = item(m_areaMenu, t(caption), QStringLiteral("Olcek%1").arg(minutes));
        a->setCheckable(true);
        // The first check follows the view's current scale; a scale not in this list leaves none
        // checked.
        a->setChecked(minutes == m_view->timeScale());
        a->setData(minutes);
        m_scales->addAction(a);
        // The structured binding is copied into the lambda by an init-capture, since C++17 lambdas
        // cannot capture a binding directly.
        connect(a, &QAction::triggered, this, [this, minutes = minutes] { m_view->setTimeScale(minutes); });
    }

    m_eventMenu->setObjectName(QStringLiteral("OlayMenusu"));
    connect(item(m_eventMenu, t("&Open"), QStringLiteral("Ac")), &QAction::triggered, this,
            [this] { openOccurrence(m_menuOccurrence); });
    // Kept as a member so prepareEventMenu can enable it only for occurrences of a series.
    m_editSeries = item(m_eventMenu, t("Edit Se&ries"), QStringLiteral("SeriDuzenleme"));
    connect(m_editSeries, &QAction::triggered, this, [this] { openOccurrence(m_menuOccurrence, true); });
    m_eventMenu->addSeparator();
    m_stateMenu = m_eventMenu->addMenu(t("S&how Time As"));
    m_stateMenu->setObjectName(QStringLiteral("SuModdaGoster"));
    auto *states = new QActionGroup(this);
    const char *stateTexts[] = {"&Free", "&Tentative", "&Busy", "&Out of Office"};
    // The position s is the state value itself: it is what setOccurrenceState stores and what
    // prepareEventMenu compares with row().state.
    for (int s = 0; s < 4; ++s) {
        QAction *a = item(m_stateMenu, t(stateTexts[s]), QStringLiteral("Durum%1").arg(s));
        a->setCheckable(true);
        states->addAction(a);
        connect(a, &QAction::triggered, this, [this, s] { setOccurrenceState(m_menuOccurrence, s); });
    }
    m_labelMenu = m_eventMenu->addMenu(t("&Label"));
    m_labelMenu->setObjectName(QStringLiteral("EtiketMenusu"));
    auto *labels = new QActionGroup(this);
    // One action per label in EventLabels order; its index i is passed to setOccurrenceLabel and
    // compared with EventLabels::indexOf when the menu is prepared.
    for (int i = 0; i < EventLabels::all().size(); ++i) {
        QAction *a = item(m_labelMenu, EventLabels::caption(i), QStringLiteral("Etiket%1").arg(i));
        QPixmap swatch(12, 12);
        const QColor c = EventLabels::all().at(i).color;
        // A label without a valid colour gets a white swatch.
        swatch.fill(c.isValid() ? c : QColor(Qt::white));
        a->setIcon(QIcon(swatch));
        a->setCheckable(true);
        labels->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { setOccurrenceLabel(m_menuOccurrence, i); });
    }
    m_eventMenu->addSeparator();
    connect(item(m_eventMenu, t("&Delete"), QStringLiteral("OlaySil")), &QAction::triggered, this,
            [this] { deleteOccurrence(m_menuOccurrence); });
}

// QMenu::addAction with an existing action does not take ownership of it; the caller keeps it
// alive.
void Scheduler::addAreaActions(const QList<QAction *> &actions)
{
    m_areaMenu->addSeparator();
    for (QAction *a : actions)
        m_areaMenu->addAction(a);
}

void Scheduler::prepareEventMenu(int occurrence)
{
    // The index is recorded even when out of range; the commands reject it later through their own
    // bounds check.
    m_menuOccurrence = occurrence;
    // For an index out of range the checks and the series action keep whatever the previous
    // occurrence set.
    if (occurrence < 0 || occurrence >= m_view->occurrences().size())
        return;
    const agenda::Occurrence &o = m_view->occurrences().at(occurrence);
    m_editSeries->setEnabled(o.isOfSeries());
    const QList<QAction *> states = m_stateMenu->actions();
    for (int s = 0; s < states.size(); ++s)
        states.at(s)->setChecked(s == o.row().state);
    const QList<QAction *> labels = m_labelMenu->actions();
    const int label = EventLabels::indexOf(o.row().labelColor);
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setChecked(i == label);
}

// Only records the time; the area menu's actions use it when triggered.
void Scheduler::prepareAreaMenu(const QDateTime &time) { m_menuTime = time; }

QList<QDate> Scheduler::selectedDays() const { return m_navigator->selectedDays(); }

void Scheduler::showDays(const QList<QDate> &days)
{
    m_navigator->selectDays(days);
    m_view->setDays(days);
    reload();
}

void Scheduler::setLayoutKind(SchedulerView::Layout layout)
{
    m_view->setLayout(layout);
    reload();
}

void Scheduler::selectToday() { showDays({QDate::currentDate()}); }

void Scheduler::selectMonthOfFirstDay()
{
    const QList<QDate> chosen = selectedDays();
    // Uses the month of the first selected day, or today when none is selected; a February of a
    // leap year gives 29 days.
    const QDate any = chosen.isEmpty() ? QDate::currentDate() : chosen.first();
    QList<QDate> days;
    // The loop ends once addDays crosses into the next month.
    for (QDate d(any.year(), any.month(), 1); d.month() == any.month(); d = d.addDays(1))
        days << d;
    showDays(days);
}

void Scheduler::reload()
{
    // The period comes from the view, so it matches its layout and days; m_rows is emptied first
    // so a failed read leaves an empty view after the error.
    m_from = m_view->periodStart();
    m_to = m_view->periodEnd();
    m_rows.clear();
    if (m_storage) {
        Result<QList<agenda::AgendaEvent>> rows = m_storage->rowsMeeting(m_from, m_to);
        if (rows)
            m_rows = rows.value();
        else
            MessageBox::showError(rows.error(), this);
    }
    expand();
}

// Works from the cached rows only; the storage is not read here.
void Scheduler::expand() { m_view->setOccurrences(agenda::OccurrenceExpander::expand(m_rows, m_from, m_to)); }

void Scheduler::rowStored(int id)
{
    // Without storage the result is an error and nothing changes.
    Result<agenda::AgendaEvent> row = m_storage ? m_storage->row(id) : Result<agenda::AgendaEvent>(Error{});
    if (!row)
        return;
    if (row->isPattern()) {
        // A changed rule takes the occurrences that had rows of their own with it.
        reload();
        return;
    }
    // Every cached row with this id is replaced; a row not yet cached is appended, with no check
    // against the period.
    bool replaced = false;
    for (agenda::AgendaEvent &e : m_rows) {
        if (e.id == id) {
            e = row.value();
            replaced = true;
        }
    }
    if (!replaced)
        m_rows.append(row.value());
    expand();
}

void Scheduler::rowRemoved(int id)
{
    // Removing a series pattern also drops the rows whose parentId points at it.
    m_rows.removeIf([id](const agenda::AgendaEvent &e) { return e.id == id || e.parentId == id; });
    expand();
}

bool Scheduler::newEvent(const QDateTime &at, bool allDay, bool recurring)
{
    if (!m_storage)
        return false;
    // An invalid time falls back to the first selected day, or today, at 08:00.
    const QDateTime start = at.isValid() ? at : QDateTime(selectedDays().value(0, QDate::currentDate()), QTime(8, 0));
    agenda::AgendaEvent e = allDay ? agenda::AgendaEvent::newAllDayEvent(start.date(), start.date())
                                   : agenda::AgendaEvent::newEvent(start, start.addSecs(60 * m_view->timeScale()));
    EventEditor editor(*m_storage, agenda::Occurrence{e, 0, -1}, false, this);
    editor.setRecurrenceFirst(recurring);
    // The default rule repeats weekly on the start's weekday: dayOfWeek runs from 1 for Monday to
    // 7 for Sunday, so a Wednesday (3) picks index 2, WE.
    if (recurring)
        editor.setRecurrenceInfo(
            QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=%1")
                .arg(QStringList{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"), QStringLiteral("TH"),
                                 QStringLiteral("FR"), QStringLiteral("SA"), QStringLiteral("SU")}
                         .at(start.date().dayOfWeek() - 1)));
    editor.run();
    if (editor.changedStorage())
        emit stored();
    return editor.changedStorage();
}

bool Scheduler::openOccurrence(int occurrence, bool series)
{
    if (!m_storage || occurrence < 0 || occurrence >= m_view->occurrences().size())
        return false;
    // A copy, since rowStored may replace the view's list while the editor is open.
    const agenda::Occurrence o = m_view->occurrences().at(occurrence);
    bool changed = false;
    // Asking for the series of an occurrence opens the pattern; a generated occurrence opens the
    // pattern at its index; any other occurrence opens its own row.
    if (o.isOfSeries() && series) {
        changed = EventEditor::open(this, *m_storage, o.patternId);
    } else if (o.isGenerated()) {
        changed = EventEditor::open(this, *m_storage, o.patternId, o.index);
    } else {
        changed = EventEditor::open(this, *m_storage, o.row().id);
    }
    if (changed)
        emit stored();
    return changed;
}

bool Scheduler::deleteOccurrence(int occurrence)
{
    if (!m_storage || occurrence < 0 || occurrence >= m_view->occurrences().size())
        return false;
    const agenda::Occurrence o = m_view->occurrences().at(occurrence);
    Result<void> removed = success();
    // For a series the user picks: Occurrence removes only this one through deleteOccurrence,
    // Series removes the pattern row. Other events are removed without a question.
    if (o.isOfSeries()) {
        const RecurringChoice::Answer answer =
            RecurringChoice::ask(this, RecurringChoice::Purpose::Delete, o.row().caption);
        if (answer == RecurringChoice::Answer::Cancel)
            return false;
        removed = answer == RecurringChoice::Answer::Occurrence ? m_storage->deleteOccurrence(o)
                                                                : m_storage->remove(o.patternId);
    } else {
        removed = m_storage->remove(o.row().id);
    }
    if (!removed) {
        MessageBox::showError(removed.error(), this);
        return false;
    }
    emit stored();
    return true;
}

// Shared by move, state and label: change edits a copy of the occurrence's event, which is then
// stored, so the view's list stays as it is until the storage reports back.
bool Scheduler::changeTimes(int occurrence, const std::function<void(agenda::AgendaEvent &)> &change)
{
    if (!m_storage || occurrence < 0 || occurrence >= m_view->occurrences().size())
        return false;
    const agenda::Occurrence o = m_view->occurrences().at(occurrence);
    agenda::AgendaEvent changed = o.event();
    change(changed);
    Result<void> done = success();
    if (o.isOfSeries()) {
        // One occurrence of a series changes on its own: it gets a row of its own.
        changed.type = agenda::EventType::Changed;
        // The id of the new row is only checked for failure.
        Result<int> id = m_storage->changeOccurrence(o, changed);
        if (!id)
            done = id.error();
    } else {
        done = m_storage->update(changed);
    }
    if (!done) {
        MessageBox::showError(done.error(), this);
        // After a failure the period is read again, so the view shows what the storage holds.
        reload();
        return false;
    }
    emit stored();
    return true;
}

bool Scheduler::moveOccurrence(int occurrence, const QDateTime &start, const QDateTime &finish)
{
    // The references stay valid because changeTimes calls the lambda before it returns.
    return changeTimes(occurrence, [&](agenda::AgendaEvent &e) {
        e.start = start;
        e.finish = finish;
    });
}

bool Scheduler::setOccurrenceState(int occurrence, int state)
{
    return changeTimes(occurrence, [state](agenda::AgendaEvent &e) { e.state = state; });
}

bool Scheduler::setOccurrenceLabel(int occurrence, int labelIndex)
{
    // EventLabels::storedValue turns the menu index into the value kept in labelColor.
    return changeTimes(occurrence,
                       [labelIndex](agenda::AgendaEvent &e) { e.labelColor = EventLabels::storedValue(labelIndex); });
}

void Scheduler::goToDate()
{
    // The dialog starts at the first selected day, or today; no value means it was cancelled.
    const std::optional<GoToDateDialog::Choice> choice =
        GoToDateDialog::ask(this, selectedDays().value(0, QDate::currentDate()));
    if (!choice)
        return;
    switch (choice->show) {
    case GoToDateDialog::Show::Day:
        // The layout is set on the view directly, so only showDays reloads.
        m_view->setLayout(SchedulerView::Layout::Day);
        showDays({choice->date});
        break;
    case GoToDateDialog::Show::Week:
        m_view->setLayout(SchedulerView::Layout::Week);
        showDays({choice->date});
        break;
    case GoToDateDialog::Show::Month:
        m_view->setLayout(SchedulerView::Layout::Month);
        showDays({choice->date});
        // showDays picks the date first, then selectMonthOfFirstDay selects every day of its month
        // and reloads again.
        selectMonthOfFirstDay();
        break;
    case GoToDateDialog::Show::WorkWeek: {
        QList<QDate> days;
        // Moves back to Monday: a Thursday (4) moves 3 days back. The work week is then shown as
        // five columns in the Day layout.
        const QDate monday = choice->date.addDays(1 - choice->date.dayOfWeek());
        for (int i = 0; i < 5; ++i)
            days << monday.addDays(i);
        m_view->setLayout(SchedulerView::Layout::Day);
        showDays(days);
        break;
    }
    }
}

} // namespace lorvan::ui::scheduler
