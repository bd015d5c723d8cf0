#pragma once

#include "core/agenda/Occurrence.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QWidget>

namespace lorvan::ui::scheduler {

// The event area: the agenda's occurrences of the chosen days painted as boxes in one of five
// layouts. Moving a box with the mouse or dragging its lower (time line, and the last day's line in
// the year: right) edge reports the new time; a right click or a double click reports what lies under
// the mouse.
class SchedulerView : public QWidget {
    Q_OBJECT
public:
    enum class Layout { TimeLine, Day, Week, Month, Year };

    struct Box {
        QRectF rect;
        int occurrence; // index into occurrences()
    };

    explicit SchedulerView(QWidget *parent = nullptr);

    void setLayout(Layout layout);
    Layout layoutKind() const { return m_layout; }
    // The days shown (day and time-line layouts: these days; week, month, year: the days around them).
    void setDays(const QList<QDate> &days);
    const QList<QDate> &days() const { return m_days; }
    // The period the layout shows, from its first day's start to the day after its last.
    QDateTime periodStart() const;
    QDateTime periodEnd() const;

    void setOccurrences(const QList<agenda::Occurrence> &occurrences);
    const QList<agenda::Occurrence> &occurrences() const { return m_occurrences; }

    // Minutes per row of the day and week layouts (60, 30, 15, 10, 6 or 5).
    void setTimeScale(int minutes);
    int timeScale() const { return m_scale; }

    // Where the boxes are for the current size; painting and the mouse use the same.
    QList<Box> boxes() const;
    // The time under a point (the start of its row or, in the month and year layouts, its day at 08:00).
    QDateTime timeAt(const QPointF &point) const;
    int occurrenceAt(const QPointF &point) const;
    // The rectangle of a moment in the day and week layouts (for tests and the drop preview).
    QRectF slotRect(const QDateTime &time) const;

    // Paints the whole area (the widget's paint event; also the month benchmark).
    void paintArea(QPainter &painter) const;

signals:
    void occurrenceMoved(int occurrence, const QDateTime &start, const QDateTime &finish);
    void occurrenceOpened(int occurrence);
    void areaDoubleClicked(const QDateTime &time);
    void occurrenceMenuRequested(int occurrence, const QPoint &globalPos);
    void areaMenuRequested(const QDateTime &time, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QList<QDate> columnDays() const;
    QList<QDate> monthDays() const;
    int rowCount() const;
    QRectF gridArea() const;
    QRectF dayCell(const QDate &day) const;
    bool isTimeGrid() const { return m_layout == Layout::Day || m_layout == Layout::Week; }

    Layout m_layout = Layout::Day;
    QList<QDate> m_days;
    QList<agenda::Occurrence> m_occurrences;
    int m_scale = 30;

    enum class Drag { None, Move, Resize };
    Drag m_drag = Drag::None;
    int m_dragged = -1;
    QPointF m_pressAt;
    QDateTime m_pressTime;
    QDateTime m_previewStart;
    QDateTime m_previewFinish;
};

} // namespace lorvan::ui::scheduler
