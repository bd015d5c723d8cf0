/*
 * Builds a popup frame holding a month calendar in the Turkish locale and two buttons. Each way of
 * choosing is one hide-then-signal step: a clicked or activated day and "Bugün" emit datePicked,
 * and "Temizle" emits clearRequested. popUp() selects a date, sizes the frame, places it under a
 * widget and shows it.
 */
#include "ui/CalendarPopup.h"

#include "core/Clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorvan::ui {

CalendarPopup::CalendarPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup),
      m_calendar(new QCalendarWidget(this)),
      m_today(new QPushButton(QStringLiteral("Bugün"), this)),
      m_clear(new QPushButton(QStringLiteral("Temizle"), this))
{
    setObjectName(QStringLiteral("calendarPopup"));
    setFrameShape(QFrame::Box);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_today->setObjectName(QStringLiteral("calendarToday"));
    m_clear->setObjectName(QStringLiteral("calendarClear"));
    // The day names come from the locale, not from the machine the program runs on.
    m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::LongDayNames);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_today);
    buttons->addStretch();
    buttons->addWidget(m_clear);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);

    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        // Hidden before the signal, so a receiver that opens the popup again is not undone by a
        // hide that comes afterwards.
        hide();
        emit datePicked(date);
    });
    // activated also covers Enter on the selected day, and takes the same path as a click.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        hide();
        emit datePicked(date);
    });
    connect(m_today, &QPushButton::clicked, this, [this] {
        hide();
        emit datePicked(Clock::today());
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        hide();
        emit clearRequested();
    });
}

void CalendarPopup::popUp(QWidget *below, const QDate &date)
{
    // An invalid date, such as the null QDate of an empty box, falls back to today.
    m_calendar->setSelectedDate(date.isValid() ? date : Clock::today());
    adjustSize();
    if (below)
        move(below->mapToGlobal(QPoint(0, below->height())));
    show();
    m_calendar->setFocus();
}

} // namespace lorvan::ui
