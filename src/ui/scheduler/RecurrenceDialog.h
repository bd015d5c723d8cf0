#pragma once

#include "ui/scheduler/RecurrencePattern.h"

#include <QDateTime>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

namespace lorvan::ui::scheduler {

// "Olay Yineleme": the event's time, the pattern (daily, weekly, monthly, quarterly, yearly) and the
// range of a series. Returns Accepted with a pattern, Removed when the series becomes a plain event.
class RecurrenceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int Removed = 2;

    RecurrenceDialog(const QDateTime &start, const QDateTime &finish, const QString &recurrenceInfo,
                     QWidget *parent = nullptr);

    void setPattern(const RecurrencePattern &pattern);
    RecurrencePattern pattern() const;
    QDateTime start() const;
    QDateTime finish() const;
    // The day-beyond-the-month note, when the pattern names such a day; empty otherwise.
    QString shortMonthsNote() const;

    void accept() override;

private:
    QWidget *buildDaily();
    QWidget *buildWeekly();
    QWidget *buildMonthly();
    QWidget *buildYearly();
    void showKind(int kind);

    QDate m_firstDay;
    qint64 m_length = 0;
    QTimeEdit *m_startTime;
    QTimeEdit *m_endTime;
    QLabel *m_duration;
    QButtonGroup *m_kinds;
    QStackedWidget *m_pages;
    // daily
    QRadioButton *m_dailyEvery = nullptr;
    QRadioButton *m_dailyWeekday = nullptr;
    QSpinBox *m_dailyInterval = nullptr;
    // weekly
    QSpinBox *m_weeklyInterval = nullptr;
    QList<QCheckBox *> m_weekDays;
    // monthly and quarterly
    QRadioButton *m_monthlyDay = nullptr;
    QRadioButton *m_monthlyThe = nullptr;
    QSpinBox *m_monthlyDayNumber = nullptr;
    QSpinBox *m_monthlyInterval = nullptr;
    QComboBox *m_monthlyPosition = nullptr;
    QComboBox *m_monthlyDayKind = nullptr;
    QSpinBox *m_monthlyInterval2 = nullptr;
    // yearly
    QRadioButton *m_yearlyEvery = nullptr;
    QRadioButton *m_yearlyThe = nullptr;
    QComboBox *m_yearlyMonth = nullptr;
    QSpinBox *m_yearlyDay = nullptr;
    QComboBox *m_yearlyPosition = nullptr;
    QComboBox *m_yearlyDayKind = nullptr;
    QComboBox *m_yearlyMonth2 = nullptr;
    // range
    QDateEdit *m_rangeStart;
    QRadioButton *m_noEnd;
    QRadioButton *m_endAfter;
    QRadioButton *m_endBy;
    QSpinBox *m_count;
    QDateEdit *m_until;
};

} // namespace lorvan::ui::scheduler
