/*
 * Stacks four calendars that show consecutive months. Only the top one has a navigation bar, and
 * its page changes move all four through showMonth. A click in any calendar replaces the chosen
 * days with that one day and emits daysChosen. selectDays stores the days, scrolls so the first of
 * them is visible and has mark repaint the highlight in every calendar. m_firstMonth holds the
 * first day of the top month.
 */
#include "ui/scheduler/DateNavigator.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace lorvan::ui::scheduler {

DateNavigator::DateNavigator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TarihGezgini"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCalendarWidget;
        c->setObjectName(QStringLiteral("Takvim%1").arg(i + 1));
        c->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        c->setFirstDayOfWeek(Qt::Monday);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setNavigationBarVisible(i == 0);
        c->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        // A click always replaces the whole selection with the single clicked day.
        connect(c, &QCalendarWidget::clicked, this, [this](QDate d) {
            selectDays({d});
            emit daysChosen(m_days);
        });
        // Only the top calendar shows a navigation bar, so only its page changes move the other
        // three.
        if (i == 0)
            connect(c, &QCalendarWidget::currentPageChanged, this,
                    [this](int year, int month) { showMonth(QDate(year, month, 1)); });
        layout->addWidget(c);
        m_calendars << c;
    }
    layout->addStretch(1);
    showMonth(QDate::currentDate());
}

void DateNavigator::showMonth(const QDate &anyDayOfMonth)
{
    // Normalised to the first of the month so any day of an already shown top month returns early.
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    if (first == m_firstMonth)
        return;
    m_firstMonth = first;
    for (int i = 0; i < m_calendars.size(); ++i) {
        const QDate month = first.addMonths(i);
        // Blocked so that setting calendar 0's page does not fire currentPageChanged and re-enter
        // showMonth.
        QSignalBlocker block(m_calendars.at(i));
        m_calendars.at(i)->setCurrentPage(month.year(), month.month());
    }
}

void DateNavigator::selectDays(const QList<QDate> &days)
{
    m_days = days;
    if (!m_days.isEmpty()) {
        const QDate first = m_days.first();
        // Scrolls only when the first day lies outside the four shown months: with March on top,
        // addMonths(4) is 1 July, so a June day stays put and a July day moves July to the top.
        if (first < m_firstMonth || first >= m_firstMonth.addMonths(4))
            showMonth(first);
        for (QCalendarWidget *c : m_calendars) {
            QSignalBlocker block(c);
            // Only the calendar that shows the first day's month gets it as its selected date.
            if (c->yearShown() == first.year() && c->monthShown() == first.month())
                c->setSelectedDate(first);
        }
    }
    mark();
}

void DateNavigator::mark()
{
    QTextCharFormat chosen;
    chosen.setBackground(palette().highlight());
    chosen.setForeground(palette().highlightedText());
    for (QCalendarWidget *c : m_calendars) {
        // A null date clears every date's format, so days from an earlier selection lose their
        // highlight before the current days are marked.
        c->setDateTextFormat(QDate(), QTextCharFormat());
        for (const QDate &d : m_days)
            c->setDateTextFormat(d, chosen);
    }
}

} // namespace lorvan::ui::scheduler
