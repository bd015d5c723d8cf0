#pragma once

#include "core/agenda/AgendaEvent.h"
#include "ui/scheduler/SchedulerView.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;

namespace lorvan::agenda {
class AgendaStorage;
}

namespace lorvan::ui::scheduler {

class DateNavigator;

// The agenda's scheduler: the date navigator of four months beside the event area, the right-click
// menus of the area and of an event, and the commands behind them. Every change goes through the
// storage, which commits it at once; afterwards only the changed rows are read again.
class Scheduler : public QWidget {
    Q_OBJECT
public:
    explicit Scheduler(agenda::AgendaStorage *storage, QWidget *parent = nullptr);

    SchedulerView *view() const { return m_view; }
    DateNavigator *navigator() const { return m_navigator; }
    QMenu *areaMenu() const { return m_areaMenu; }
    QMenu *eventMenu() const { return m_eventMenu; }
    // Items the program adds at the end of the area's menu, after a separator.
    void addAreaActions(const QList<QAction *> &actions);

    // The chosen days and the layout that shows them.
    void showDays(const QList<QDate> &days);
    void setLayoutKind(SchedulerView::Layout layout);
    QList<QDate> selectedDays() const;
    // Today's date chosen in the navigator.
    void selectToday();
    // Every day of the month of the first chosen day (the month view's choice).
    void selectMonthOfFirstDay();

    // Reads the rows of the period on screen again.
    void reload();

    // Commands of the menus (public for the page and for tests).
    bool newEvent(const QDateTime &at, bool allDay, bool recurring);
    bool openOccurrence(int occurrence, bool series = false);
    bool deleteOccurrence(int occurrence);
    bool moveOccurrence(int occurrence, const QDateTime &start, const QDateTime &finish);
    bool setOccurrenceState(int occurrence, int state);
    bool setOccurrenceLabel(int occurrence, int labelIndex);
    void goToDate();

    // The occurrence the event menu was opened on, the time the area menu was opened at.
    int menuOccurrence() const { return m_menuOccurrence; }
    void prepareEventMenu(int occurrence);
    void prepareAreaMenu(const QDateTime &time);

signals:
    // After a change was stored (and committed) or failed: the program may show the error.
    void stored();

private:
    void buildMenus();
    void rowStored(int id);
    void rowRemoved(int id);
    void expand();
    bool changeTimes(int occurrence, const std::function<void(agenda::AgendaEvent &)> &change);

    QPointer<agenda::AgendaStorage> m_storage;
    DateNavigator *m_navigator;
    SchedulerView *m_view;
    QMenu *m_areaMenu;
    QMenu *m_eventMenu;
    QMenu *m_stateMenu = nullptr;
    QMenu *m_labelMenu = nullptr;
    QAction *m_editSeries = nullptr;
    QActionGroup *m_scales = nullptr;
    QList<agenda::AgendaEvent> m_rows;
    QDateTime m_from;
    QDateTime m_to;
    int m_menuOccurrence = -1;
    QDateTime m_menuTime;
};

} // namespace lorvan::ui::scheduler
