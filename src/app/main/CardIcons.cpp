/*
 * Paints each card-list icon once into a transparent 48 × 48 pixmap and caches it in a
 * function-local static QIcon. Later calls return that same icon without painting again. Every
 * icon starts with the dark outline pen and the light fill that drawn sets. Each lambda changes
 * the brush only where it wants white or no fill.
 */
#include "app/main/CardIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace lorvan::app {

namespace {

const QColor kInk(0x0b, 0x55, 0x66);
const QColor kFill(0x35, 0xb3, 0xcf);

// Drawn on a 48 × 48 canvas; smaller sizes are scaled from it.
QIcon drawn(const std::function<void(QPainter &)> &paint)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(kFill);
    paint(p);
    // The painter is ended before the pixmap is copied into the icon, so the icon gets the
    // finished picture.
    p.end();
    return QIcon(pm);
}

} // namespace

QIcon CardIcons::person()
{
    static const QIcon icon = drawn([](QPainter &p) {
        // The head is a circle of radius 9. The shoulders are a curve from x 8 to x 40, closed
        // along the bottom at y 44.
        p.drawEllipse(QPointF(24, 15), 9, 9);
        QPainterPath body;
        body.moveTo(8, 44);
        body.cubicTo(8, 26, 40, 26, 40, 44);
        body.closeSubpath();
        p.drawPath(body);
    });
    return icon;
}

QIcon CardIcons::firm()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.drawRect(QRectF(9, 8, 30, 36));
        // The windows are white 5-pixel squares in three rows of three, spaced 9 pixels apart from
        // (13, 12). The last rect is the door at the base.
        p.setBrush(Qt::white);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(13 + col * 9, 12 + row * 9, 5, 5));
        p.drawRect(QRectF(20, 36, 8, 8));
    });
    return icon;
}

QIcon CardIcons::telephone()
{
    static const QIcon icon = drawn([](QPainter &p) {
        // A filled body, a handset bar above it and a white dial at the body's centre.
        p.drawRoundedRect(QRectF(6, 22, 36, 20), 4, 4);
        p.drawRoundedRect(QRectF(4, 10, 40, 9), 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 32), 6, 6);
    });
    return icon;
}

QIcon CardIcons::fax()
{
    static const QIcon icon = drawn([](QPainter &p) {
        // The white paper is drawn first, so the body covers its lower part. The two lines at y 10
        // and y 15 still fall on the visible part of the paper.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 4, 20, 18));
        p.setBrush(kFill);
        p.drawRoundedRect(QRectF(4, 20, 40, 22), 3, 3);
        p.drawLine(QPointF(18, 10), QPointF(30, 10));
        p.drawLine(QPointF(18, 15), QPointF(30, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 26, 28, 6));
    });
    return icon;
}

QIcon CardIcons::mobile()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.drawRoundedRect(QRectF(14, 3, 20, 42), 4, 4);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(17, 8, 14, 24));
        p.drawEllipse(QPointF(24, 38), 2.5, 2.5);
    });
    return icon;
}

QIcon CardIcons::mail()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 11, 40, 27));
        p.drawLine(QPointF(4, 11), QPointF(24, 27));
        p.drawLine(QPointF(44, 11), QPointF(24, 27));
    });
    return icon;
}

QIcon CardIcons::web()
{
    static const QIcon icon = drawn([](QPainter &p) {
        p.drawEllipse(QPointF(24, 24), 19, 19);
        // With no brush, the meridian ellipse and the cross lines do not cover the filled globe.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 8, 19);
        p.drawLine(QPointF(5, 24), QPointF(43, 24));
        p.drawLine(QPointF(24, 5), QPointF(24, 43));
    });
    return icon;
}

} // namespace lorvan::app
