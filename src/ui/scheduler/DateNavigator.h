#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class QCalendarWidget;

namespace lorvan::ui::scheduler {

// Four month calendars one under the other, Turkish day and month names, weeks from Monday. A click
// chooses a day; the chosen days are marked in every calendar.
class DateNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DateNavigator(QWidget *parent = nullptr);

    void selectDays(const QList<QDate> &days);
    const QList<QDate> &selectedDays() const { return m_days; }
    // The first month shown; the other three follow it.
    void showMonth(const QDate &anyDayOfMonth);
    QCalendarWidget *calendar(int index) const { return m_calendars.value(index); }

signals:
    void daysChosen(const QList<QDate> &days);

private:
    void mark();

    QList<QCalendarWidget *> m_calendars;
    QList<QDate> m_days;
    QDate m_firstMonth;
};

} // namespace lorvan::ui::scheduler
