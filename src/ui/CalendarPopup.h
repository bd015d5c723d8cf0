#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QPushButton;

namespace lorvan::ui {

// The drop-down of a date box: a month calendar with Turkish day names (Monday first) and the
// buttons "Bugün" and "Temizle".
class CalendarPopup : public QFrame {
    Q_OBJECT
public:
    explicit CalendarPopup(QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *todayButton() const { return m_today; }
    QPushButton *clearButton() const { return m_clear; }

    // Shows the popup under the widget with the date selected (today when the date is not valid).
    void popUp(QWidget *below, const QDate &date);

signals:
    void datePicked(const QDate &date);
    void clearRequested();

private:
    QCalendarWidget *m_calendar;
    QPushButton *m_today;
    QPushButton *m_clear;
};

} // namespace lorvan::ui
