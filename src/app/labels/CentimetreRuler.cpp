/*
 * Paints a centimetre scale along one axis of a scrolled surface. Each setter stores its value and
 * calls update(), and paintEvent draws only from the scale, the scroll offset and the marker.
 * Ticks and the marker are both shifted by the same offset, so they stay aligned with the scrolled
 * surface.
 */
#include "app/labels/CentimetreRuler.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

#include <cmath>

namespace lorvan::app {

CentimetreRuler::CentimetreRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation)
{
    // Only the thickness across the axis is fixed, so the layout can still stretch the ruler along
    // it.
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

void CentimetreRuler::setPixelsPerCentimetre(double pixels)
{
    // A zero, negative or non-finite scale is ignored and the old one is kept, because paintEvent
    // divides by it to find the visible millimetres.
    if (!std::isfinite(pixels) || pixels <= 0)
        return;
    m_pixelsPerCentimetre = pixels;
    update();
}

void CentimetreRuler::setMarker(double centimetres)
{
    m_marker = std::isfinite(centimetres) ? centimetres : 0;
    update();
}

void CentimetreRuler::setScrollOffset(int pixels)
{
    m_scrollOffset = pixels;
    update();
}

QSize CentimetreRuler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, kThickness) : QSize(kThickness, 200);
}

void CentimetreRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 225));
    p.setPen(Qt::black);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const double perMm = m_pixelsPerCentimetre / 10.0;

    QFont small = font();
    small.setPointSize(7);
    p.setFont(small);

    // Only the millimetres in sight are drawn: a huge label must not cost a loop over all of it.
    const long long firstMm = std::max(0LL, static_cast<long long>(std::floor(m_scrollOffset / perMm)));
    // Example at the default 96/2.54 px per cm (about 3.78 px per mm), offset 100 and length 400:
    // firstMm = floor(26.46) = 26 and lastMm = ceil(132.3) = 133. The 100000 mm cap bounds the
    // loop when the scale is tiny.
    const long long lastMm =
        std::min(firstMm + 100000, static_cast<long long>(std::ceil((m_scrollOffset + length) / perMm)));
    for (long long mm = firstMm; mm <= lastMm; ++mm) {
        const double at = mm * perMm - m_scrollOffset;
        // With a thickness of 22, a whole centimetre gets an 18 px tick, a half centimetre 11 px
        // and any other millimetre 5 px (integer division).
        const int tick = mm % 10 == 0 ? kThickness - 4 : (mm % 5 == 0 ? kThickness / 2 : kThickness / 4);
        if (horizontal)
            p.drawLine(QPointF(at, kThickness), QPointF(at, kThickness - tick));
        else
            p.drawLine(QPointF(kThickness, at), QPointF(kThickness - tick, at));
        // The label is the centimetre count, and 0 is left without a number.
        if (mm % 10 == 0 && mm > 0) {
            const QString number = QString::number(mm / 10);
            if (horizontal)
                p.drawText(QPointF(at + 2, 9), number);
            else
                p.drawText(QPointF(2, at + 10), number);
        }
    }

    // The marker: a small red triangle pointing at the surface.
    const double at = m_marker * m_pixelsPerCentimetre - m_scrollOffset;
    QPolygonF triangle;
    if (horizontal)
        triangle << QPointF(at - 4, kThickness - 7) << QPointF(at + 4, kThickness - 7) << QPointF(at, kThickness);
    else
        triangle << QPointF(kThickness - 7, at - 4) << QPointF(kThickness - 7, at + 4) << QPointF(kThickness, at);
    p.setBrush(Qt::red);
    p.setPen(Qt::darkRed);
    p.drawPolygon(triangle);
    p.setPen(Qt::gray);
    if (horizontal)
        p.drawLine(0, kThickness - 1, length, kThickness - 1);
    else
        p.drawLine(kThickness - 1, 0, kThickness - 1, length);
}

} // namespace lorvan::app
