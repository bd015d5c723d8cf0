/*
 * Draws the event area for the chosen layout and turns mouse input into signals. Time-grid layouts
 * show one column per day and one row per time-scale step, the timeline lays the whole period
 * along x, and month and year show one cell per date. boxes computes a rectangle for each visible
 * line of an occurrence from the layout, days, scale and widget size; painting, hit-testing and
 * dragging all rely on it. A drag keeps a preview start and finish and emits occurrenceMoved only
 * on release and only when the times changed, while setOccurrences cancels any drag in progress.
 */
#include "ui/scheduler/SchedulerView.h"

#include "core/agenda/SchedulerTexts.h"
#include "ui/scheduler/EventLabels.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lorvan::ui::scheduler {

namespace {

// Header height, width of the left ruler, height of one scale step, height of a month-view line,
// and the distance from a box's end within which a press resizes.
constexpr qreal kHeader = 22;
constexpr qreal kRuler = 48;
constexpr qreal kRowHeight = 18;
constexpr qreal kLine = 16;
constexpr qreal kEdge = 4;

// Day and month names are always shown in Turkish, whatever the system locale.
QLocale turkish() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

// dayOfWeek gives 1 for Monday, so a Sunday (7) goes back 6 days.
QDate mondayOf(const QDate &d) { return d.addDays(1 - d.dayOfWeek()); }

// Minutes from the start of day to time, as a wall clock shows it.
qint64 minutesInto(const QDate &day, const QDateTime &time)
{
    // For a time on the next day at 01:30 this gives 1440 + 90 = 1530; times on earlier days give
    // negative values.
    return qint64(day.daysTo(time.date())) * 1440 + time.time().hour() * 60 + time.time().minute();
}

} // namespace

SchedulerView::SchedulerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OlayAlani"));
    setMouseTracking(false);
    // paintArea fills the whole rect first, so Qt is told not to erase the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setDays({QDate::currentDate()});
}

void SchedulerView::setLayout(Layout layout)
{
    m_layout = layout;
    // On the 30-minute scale: 48 rows give 22 + 48 × 18 = 886 pixels; other layouts have no
    // minimum.
    setMinimumHeight(isTimeGrid() ? int(kHeader + rowCount() * kRowHeight) : 0);
    update();
}

void SchedulerView::setDays(const QList<QDate> &days)
{
    m_days = days;
    // Sorted and without duplicates, so first and last are the earliest and latest days; an empty
    // list becomes today, so first() always has a day.
    std::sort(m_days.begin(), m_days.end());
    m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
    if (m_days.isEmpty())
        m_days = {QDate::currentDate()};
    update();
}

void SchedulerView::setTimeScale(int minutes)
{
    // Clamped to 5–60 minutes, then setLayout recomputes the minimum height for the new row count.
    m_scale = std::clamp(minutes, 5, 60);
    setLayout(m_layout);
}

// Integer division: 60 gives 24 rows and 6 gives 240.
int SchedulerView::rowCount() const { return 1440 / m_scale; }

QList<QDate> SchedulerView::columnDays() const
{
    // Only Week widens to Monday through Sunday of the first day; other layouts use the chosen
    // days as they are.
    if (m_layout != Layout::Week)
        return m_days;
    QList<QDate> out;
    const QDate monday = mondayOf(m_days.first());
    for (int i = 0; i < 7; ++i)
        out << monday.addDays(i);
    return out;
}

QList<QDate> SchedulerView::monthDays() const
{
    QList<QDate> out;
    if (m_layout == Layout::Year) {
        // Year: every day of the first chosen day's year, 365 or 366 of them.
        for (QDate d(m_days.first().year(), 1, 1); d.year() == m_days.first().year(); d = d.addDays(1))
            out << d;
        return out;
    }
    // Otherwise whole weeks, from the Monday of the first chosen day to the Sunday of the last
    // one's week.
    const QDate first = mondayOf(m_days.first());
    const QDate last = mondayOf(m_days.last()).addDays(6);
    for (QDate d = first; d <= last; d = d.addDays(1))
        out << d;
    return out;
}

QDateTime SchedulerView::periodStart() const
{
    switch (m_layout) {
    case Layout::Week:
    case Layout::Day:
    case Layout::TimeLine:
        return columnDays().first().startOfDay();
    case Layout::Month:
    case Layout::Year:
        return monthDays().first().startOfDay();
    }
    // Reached only for a Layout value no case names.
    return {};
}

QDateTime SchedulerView::periodEnd() const
{
    if (m_layout == Layout::Month || m_layout == Layout::Year)
        return monthDays().last().addDays(1).startOfDay();
    return columnDays().last().addDays(1).startOfDay();
}

void SchedulerView::setOccurrences(const QList<agenda::Occurrence> &occurrences)
{
    m_occurrences = occurrences;
    // Drag state holds indices into the old list, so it is dropped with it.
    m_drag = Drag::None;
    m_dragged = -1;
    update();
}

QRectF SchedulerView::gridArea() const
{
    const QRectF all(0, 0, width(), height());
    if (isTimeGrid())
        return all.adjusted(kRuler, kHeader, 0, 0);
    if (m_layout == Layout::Year)
        return all.adjusted(kRuler, kHeader, 0, 0);
    return all.adjusted(0, kHeader, 0, 0);
}

QRectF SchedulerView::dayCell(const QDate &day) const
{
    const QRectF g = gridArea();
    if (m_layout == Layout::Year) {
        // 31 columns by day of month and 12 rows by month, so shorter months leave their last
        // cells empty.
        const qreal w = g.width() / 31;
        const qreal h = g.height() / 12;
        return QRectF(g.left() + (day.day() - 1) * w, g.top() + (day.month() - 1) * h, w, h);
    }
    const QDate first = mondayOf(m_days.first());
    // Counts the weeks from the first to the last Monday inclusive: days in one week give 1,
    // Mondays 14 days apart give 3.
    const int weeks = int((first.daysTo(mondayOf(m_days.last())) + 7) / 7);
    const qint64 i = first.daysTo(day);
    const qreal w = g.width() / 7;
    const qreal h = g.height() / std::max(1, weeks);
    return QRectF(g.left() + qreal(i % 7) * w, g.top() + qreal(i / 7) * h, w, h);
}

QRectF SchedulerView::slotRect(const QDateTime &time) const
{
    const QRectF g = gridArea();
    const QList<QDate> cols = columnDays();
    // A date outside the columns gives an invalid rect, which the preview drawing skips.
    const qsizetype c = cols.indexOf(time.date());
    if (c < 0)
        return {};
    const qreal w = g.width() / qreal(cols.size());
    const qreal y = g.top() + qreal(time.time().hour() * 60 + time.time().minute()) / m_scale * kRowHeight;
    return QRectF(g.left() + qreal(c) * w, y, w, kRowHeight);
}

QList<SchedulerView::Box> SchedulerView::boxes() const
{
    QList<Box> out;
    const QRectF g = gridArea();
    if (isTimeGrid()) {
        const QList<QDate> cols = columnDays();
        const qreal w = g.width() / qreal(cols.size());
        for (int c = 0; c < cols.size(); ++c) {
            const QDate day = cols.at(c);
            // Occurrences of this day in lanes: each takes the first lane free at its start.
            QList<int> here;
            for (int i = 0; i < m_occurrences.size(); ++i) {
                const agenda::Occurrence &e = m_occurrences.at(i);
                // An occurrence with no length counts as one scale step when deciding whether it
                // touches the day.
                const QDateTime finish = e.finish > e.start ? e.finish : e.start.addSecs(60 * m_scale);
                if (e.start < day.addDays(1).startOfDay() && finish > day.startOfDay())
                    here << i;
            }
            QList<qint64> laneEnds;
            QList<int> laneOf;
            for (int i : here) {
                const agenda::Occurrence &e = m_occurrences.at(i);
                // Lanes are given in list order: the first lane whose last end is at or before the
                // start is reused. With A 09:00–10:00, B 09:30–10:30 and C 10:00–11:00, A and C
                // share lane 0 and B takes lane 1. A start on an earlier day counts as 0.
                const qint64 s = std::max<qint64>(0, minutesInto(day, e.start));
                const qint64 f = e.finish > e.start ? minutesInto(day, e.finish) : s + m_scale;
                int lane = 0;
                while (lane < laneEnds.size() && laneEnds.at(lane) > s)
                    ++lane;
                if (lane == laneEnds.size())
                    laneEnds << f;
                else
                    laneEnds[lane] = f;
                laneOf << lane;
            }
            // Every box of the day shares the width of one lane, less a 6-pixel margin: a
            // 206-pixel column with 2 lanes gives lanes of 100 pixels.
            const qreal laneWidth = (w - 6) / std::max<qsizetype>(1, laneEnds.size());
            for (int k = 0; k < here.size(); ++k) {
                const agenda::Occurrence &e = m_occurrences.at(here.at(k));
                const qint64 s = std::clamp<qint64>(minutesInto(day, e.start), 0, 1440);
                // Clamped to the day, the finish at least one minute after the start, and the box
                // at least 6 pixels tall.
                const qint64 f =
                    std::clamp<qint64>(e.finish > e.start ? minutesInto(day, e.finish) : s + m_scale, s + 1, 1440);
                const qreal top = g.top() + qreal(s) / m_scale * kRowHeight;
                const qreal bottom = g.top() + qreal(f) / m_scale * kRowHeight;
                out.append({QRectF(g.left() + c * w + 2 + laneOf.at(k) * laneWidth, top, laneWidth - 1,
                                   std::max<qreal>(bottom - top, 6)),
                            here.at(k)});
            }
        }
        return out;
    }
    if (m_layout == Layout::TimeLine) {
        const QDateTime from = periodStart();
        const qreal minutes = qreal(from.secsTo(periodEnd())) / 60;
        for (int i = 0; i < m_occurrences.size(); ++i) {
            const agenda::Occurrence &e = m_occurrences.at(i);
            // The timeline puts x in proportion to minutes from the period start and gives each
            // occurrence its own row by its index, so rows are never shared.
            const qreal s = std::max<qreal>(0, qreal(minutesInto(from.date(), e.start)));
            const qreal f = std::min(minutes, qreal(e.finish > e.start ? minutesInto(from.date(), e.finish)
                                                                       : minutesInto(from.date(), e.start) + m_scale));
            const qreal x0 = g.left() + s / minutes * g.width();
            const qreal x1 = g.left() + f / minutes * g.width();
            out.append({QRectF(x0, g.top() + 4 + i * (kLine + 4), std::max<qreal>(x1 - x0, 6), kLine), i});
        }
        return out;
    }
    // Month and year: a line per occurrence on each day it covers, as many as the day's cell holds.
    const QList<QDate> days = monthDays();
    if (days.isEmpty())
        return out;
    QList<QRectF> cells;
    cells.reserve(days.size());
    for (const QDate &d : days)
        cells << dayCell(d);
    const bool year = m_layout == Layout::Year;
    const qreal lineHeight = year ? 4 : kLine;
    const qreal firstLine = year ? 1 : kLine;
    // used counts the lines already placed in each day; room is how many lines fit in its cell.
    QList<int> used(days.size(), 0);
    QList<int> room(days.size(), 0);
    for (int k = 0; k < days.size(); ++k)
        room[k] = std::max(0, int((cells.at(k).height() - firstLine - (year ? 0 : 1)) / lineHeight));
    const QDate firstDay = days.first();
    for (int i = 0; i < m_occurrences.size(); ++i) {
        const agenda::Occurrence &e = m_occurrences.at(i);
        // Dates and times compared as shown: comparing local times asks the time zone each time.
        const QDate startDay = e.start.date();
        const bool hasLength =
            e.finish.date() > startDay || (e.finish.date() == startDay && e.finish.time() > e.start.time());
        // A finish at exactly midnight ends on the day before, so 09:00 until the next midnight
        // fills one cell; an occurrence with no length stays on its start day.
        const QDate lastDay = hasLength && e.finish.time() == QTime(0, 0) ? e.finish.date().addDays(-1)
                              : hasLength                                 ? e.finish.date()
                                                                          : startDay;
        // Limited to the days shown; an occurrence wholly outside them gets from > to and no
        // lines.
        const qint64 from = std::max<qint64>(0, firstDay.daysTo(startDay));
        const qint64 to = std::min<qint64>(days.size() - 1, firstDay.daysTo(lastDay));
        for (qint64 k = from; k <= to; ++k) {
            // Once a day's cell is full, further lines for it are dropped without any sign.
            if (used[k] >= room[k])
                continue;
            const QRectF &cell = cells.at(k);
            const int line = used[k]++;
            out.append(
                {QRectF(cell.left() + 1, cell.top() + firstLine + line * lineHeight, cell.width() - 2, lineHeight - 1),
                 i});
        }
    }
    return out;
}

QDateTime SchedulerView::timeAt(const QPointF &p) const
{
    const QRectF g = gridArea();
    if (isTimeGrid()) {
        const QList<QDate> cols = columnDays();
        const qreal w = g.width() / qreal(cols.size());
        // Points left or right of the columns map to the nearest one; the row is floored and kept
        // within the day.
        const int c = std::clamp(int((p.x() - g.left()) / w), 0, int(cols.size()) - 1);
        const int row = std::clamp(int(std::floor((p.y() - g.top()) / kRowHeight)), 0, rowCount() - 1);
        return cols.at(c).startOfDay().addSecs(qint64(row) * m_scale * 60);
    }
    if (m_layout == Layout::TimeLine) {
        const QDateTime from = periodStart();
        const qreal minutes = qreal(from.secsTo(periodEnd())) / 60;
        const qreal at = std::clamp((p.x() - g.left()) / g.width(), 0.0, 1.0) * minutes;
        // Snapped down to a multiple of the scale: 47 minutes on the 15-minute scale gives 45.
        const qint64 snapped = qint64(at / m_scale) * m_scale;
        return from.addSecs(snapped * 60);
    }
    // Month and year give 08:00 of the cell's day, or of the first chosen day when no cell holds
    // the point.
    for (const QDate &d : monthDays())
        if (dayCell(d).contains(p))
            return QDateTime(d, QTime(8, 0));
    return QDateTime(m_days.first(), QTime(8, 0));
}

int SchedulerView::occurrenceAt(const QPointF &point) const
{
    const QList<Box> all = boxes();
    // Searched from the end, so the box painted last, the one on top, wins.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->rect.contains(point))
            return it->occurrence;
    return -1;
}

void SchedulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArea(painter);
}

void SchedulerView::paintArea(QPainter &painter) const
{
    const QLocale tr = turkish();
    painter.fillRect(rect(), palette().base());
    const QRectF g = gridArea();
    painter.setPen(palette().mid().color());
    if (isTimeGrid()) {
        const QList<QDate> cols = columnDays();
        const qreal w = g.width() / qreal(cols.size());
        for (int r = 0; r < rowCount(); ++r) {
            const qreal y = g.top() + r * kRowHeight;
            painter.drawLine(QPointF(g.left(), y), QPointF(g.right(), y));
            // Hours are labelled only on rows at a full hour: every row on the 60-minute scale,
            // every fourth on the 15-minute one.
            if ((r * m_scale) % 60 == 0)
                painter.drawText(QRectF(0, y, kRuler - 4, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                                 QStringLiteral("%1:00").arg(r * m_scale / 60, 2, 10, QLatin1Char('0')));
        }
        for (int c = 0; c < cols.size(); ++c) {
            const QRectF head(g.left() + c * w, 0, w, kHeader);
            painter.drawRect(head);
            painter.drawText(head, Qt::AlignCenter, tr.toString(cols.at(c), QStringLiteral("d MMMM dddd")));
            painter.drawLine(QPointF(head.left(), g.top()), QPointF(head.left(), g.bottom()));
        }
    } else if (m_layout == Layout::TimeLine) {
        const QList<QDate> cols = columnDays();
        const qreal hours = qreal(cols.size()) * 24;
        // One line per hour; up to 48 hours every hour is labelled, beyond that only every sixth,
        // in a rect six hours wide. The label is the hour of the day.
        for (int h = 0; h < int(hours); ++h) {
            const qreal x = g.left() + h / hours * g.width();
            painter.drawLine(QPointF(x, g.top()), QPointF(x, g.bottom()));
            if (hours <= 48 || h % 6 == 0)
                painter.drawText(QRectF(x, 0, g.width() / hours * (hours <= 48 ? 1 : 6), kHeader), Qt::AlignCenter,
                                 QString::number(h % 24));
        }
    } else {
        const QList<QDate> days = monthDays();
        if (m_layout == Layout::Month)
            for (int i = 0; i < 7; ++i)
                painter.drawText(QRectF(g.left() + i * g.width() / 7, 0, g.width() / 7, kHeader), Qt::AlignCenter,
                                 tr.dayName(i + 1));
        else
            for (int m = 1; m <= 12; ++m)
                painter.drawText(QRectF(0, g.top() + (m - 1) * g.height() / 12, kRuler - 2, g.height() / 12),
                                 Qt::AlignVCenter | Qt::AlignRight, tr.monthName(m, QLocale::ShortFormat));
        for (const QDate &d : days) {
            const QRectF cell = dayCell(d);
            // Chosen days get the alternate base colour.
            if (m_days.contains(d))
                painter.fillRect(cell, palette().alternateBase());
            painter.drawRect(cell);
            if (m_layout == Layout::Month)
                painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignTop | Qt::AlignRight,
                                 d.day() == 1 ? tr.toString(d, QStringLiteral("d MMM")) : QString::number(d.day()));
        }
    }
    for (const Box &box : boxes()) {
        const agenda::Occurrence &e = m_occurrences.at(box.occurrence);
        QColor fill = EventLabels::colorOf(e.row().labelColor);
        if (!fill.isValid())
            fill = QColor(0xE8, 0xF0, 0xFF);
        painter.fillRect(box.rect, fill);
        painter.setPen(box.occurrence == m_dragged ? palette().highlight().color() : palette().dark().color());
        painter.drawRect(box.rect);
        // Only boxes at least 10 pixels tall get a caption, so the 3-pixel year lines show none.
        if (box.rect.height() >= 10) {
            painter.setPen(palette().text().color());
            const QString caption = e.row().caption.isEmpty()
                                        ? agenda::SchedulerTexts::text(QStringLiteral("Untitled event"))
                                        : e.row().caption;
            painter.drawText(box.rect.adjusted(3, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop, caption);
        }
    }
    // The dashed preview is drawn only in the time grid, starting at the row of the preview start
    // and as tall as its length in scale steps.
    if (m_dragged >= 0 && m_previewStart.isValid() && isTimeGrid()) {
        const QRectF top = slotRect(m_previewStart);
        if (top.isValid()) {
            const qreal minutes = qreal(m_previewStart.secsTo(m_previewFinish)) / 60;
            painter.setPen(QPen(palette().highlight().color(), 2, Qt::DashLine));
            painter.drawRect(QRectF(top.left() + 2, top.top(), top.width() - 4, minutes / m_scale * kRowHeight));
        }
    }
}

void SchedulerView::mousePressEvent(QMouseEvent *event)
{
    // Any press clears the previous drag; a button other than the left one starts none.
    m_drag = Drag::None;
    m_dragged = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = event->position();
    // The loop does not stop at the first hit: the last box containing the point decides, as in
    // occurrenceAt. Month boxes never set nearEnd, so they only move.
    for (const Box &box : boxes()) {
        if (!box.rect.contains(p))
            continue;
        m_dragged = box.occurrence;
        bool nearEnd = false;
        if (m_layout == Layout::TimeLine) {
            nearEnd = p.x() >= box.rect.right() - kEdge;
        } else if (isTimeGrid()) {
            nearEnd = p.y() >= box.rect.bottom() - kEdge;
        } else if (m_layout == Layout::Year) {
            // The right end of the line on the event's last day lengthens it by whole days.
            const agenda::Occurrence &e = m_occurrences.at(box.occurrence);
            // One second before the finish, so a finish at midnight counts as the day before; only
            // the line on that last day resizes.
            const QDate lastDay = e.finish > e.start ? e.finish.addSecs(-1).date() : e.start.date();
            nearEnd = p.x() >= box.rect.right() - kEdge && timeAt(box.rect.center()).date() == lastDay;
        }
        m_drag = nearEnd ? Drag::Resize : Drag::Move;
    }
    m_pressAt = p;
    // The time under the press is the base each move is measured from.
    m_pressTime = timeAt(p);
    if (m_dragged >= 0) {
        m_previewStart = m_occurrences.at(m_dragged).start;
        m_previewFinish = m_occurrences.at(m_dragged).finish;
    }
    update();
}

void SchedulerView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || m_dragged < 0)
        return;
    const agenda::Occurrence &e = m_occurrences.at(m_dragged);
    // The shift is the difference between grid times, so it moves in whole steps: from the 09:00
    // row to the 10:30 row is 5400 seconds.
    const qint64 delta = m_pressTime.secsTo(timeAt(event->position()));
    if (m_drag == Drag::Move) {
        m_previewStart = e.start.addSecs(delta);
        m_previewFinish = e.finish.addSecs(delta);
    } else {
        m_previewStart = e.start;
        // Resizing keeps the start and leaves the finish at least one scale step after it.
        m_previewFinish = std::max(e.finish.addSecs(delta), e.start.addSecs(60 * m_scale));
    }
    update();
}

void SchedulerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag != Drag::None && m_dragged >= 0) {
        // A last move puts the preview at the release point.
        mouseMoveEvent(event);
        const agenda::Occurrence &e = m_occurrences.at(m_dragged);
        // Index and times are copied and the drag cleared before the signal, because its handlers
        // may replace the occurrence list.
        const int dragged = m_dragged;
        const QDateTime start = m_previewStart;
        const QDateTime finish = m_previewFinish;
        m_drag = Drag::None;
        m_dragged = -1;
        update();
        // A plain click leaves the times unchanged and emits nothing.
        if (start != e.start || finish != e.finish)
            emit occurrenceMoved(dragged, start, finish);
        return;
    }
    m_drag = Drag::None;
}

void SchedulerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_drag = Drag::None;
    m_dragged = -1;
    // A double click on an occurrence opens it; on empty area it reports the time at that point.
    const int i = occurrenceAt(event->position());
    if (i >= 0)
        emit occurrenceOpened(i);
    else
        emit areaDoubleClicked(timeAt(event->position()));
}

void SchedulerView::contextMenuEvent(QContextMenuEvent *event)
{
    // The widget position finds the occurrence or time; the global position is passed on for
    // placing the menu.
    const int i = occurrenceAt(event->pos());
    if (i >= 0)
        emit occurrenceMenuRequested(i, event->globalPos());
    else
        emit areaMenuRequested(timeAt(event->pos()), event->globalPos());
}

} // namespace lorvan::ui::scheduler
