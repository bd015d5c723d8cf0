/*
 * Draws the notes grid's two 48×48 icons with QPainter on transparent pixmaps. Each icon is built
 * once, on the first call, by a lambda that initialises a function-local static. Every later call
 * returns that same QIcon.
 */
#include "app/cards/NoteIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lorvan::app {

QIcon NoteIcons::sticky()
{
    static const QIcon icon = [] {
        QPixmap pm(48, 48);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x8a, 0x6d, 0x00), 2.5));
        p.setBrush(QColor(0xff, 0xe0, 0x3d));
        // The outline runs clockwise from (6,6), and the lower-right corner is cut off by the edge
        // from (42,32) to (32,42).
        QPainterPath note;
        note.moveTo(6, 6);
        note.lineTo(42, 6);
        note.lineTo(42, 32);
        note.lineTo(32, 42);
        note.lineTo(6, 42);
        note.closeSubpath();
        p.drawPath(note);
        // A darker yellow triangle is filled over the cut corner with the same outline pen, so the
        // corner reads as a fold.
        p.setBrush(QColor(0xe6, 0xc2, 0x00));
        QPainterPath fold;
        fold.moveTo(42, 32);
        fold.lineTo(32, 32);
        fold.lineTo(32, 42);
        fold.closeSubpath();
        p.drawPath(fold);
        return QIcon(pm);
    }();
    return icon;
}

QIcon NoteIcons::document()
{
    static const QIcon icon = [] {
        QPixmap pm(48, 48);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2.5));
        p.setBrush(Qt::white);
        // The page's upper-right corner is cut from (30,4) to (40,14). The two lines after the
        // path draw the fold's inner edges, down to (30,14) and across to (40,14).
        QPainterPath page;
        page.moveTo(10, 4);
        page.lineTo(30, 4);
        page.lineTo(40, 14);
        page.lineTo(40, 44);
        page.lineTo(10, 44);
        page.closeSubpath();
        p.drawPath(page);
        p.drawLine(QPointF(30, 4), QPointF(30, 14));
        p.drawLine(QPointF(30, 14), QPointF(40, 14));
        p.setPen(QPen(QColor(0x5a, 0x7a, 0xa8), 2));
        // Draws four blue text lines, at y = 20, 26, 32 and 38, each running from x = 15 to x =
        // 35.
        for (int y = 20; y <= 38; y += 6)
            p.drawLine(QPointF(15, y), QPointF(35, y));
        return QIcon(pm);
    }();
    return icon;
}

} // namespace lorvan::app
