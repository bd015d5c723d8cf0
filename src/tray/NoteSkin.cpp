/*
 * Paints every note picture with QPainter, with no image files. The large sheet and the small tab
 * are drawn over a pure red surround. The same shape, drawn alone at ratio 1 onto red, gives the
 * window region as the set of its non-red pixels. picture() draws at any device pixel ratio
 * through draw(), which clips the details to that region, while image() works at ratio 1 and clips
 * to the pixels it has just drawn. The button glyphs go through smallPicture onto a transparent
 * pixmap.
 */
#include "tray/NoteSkin.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>

namespace lorvan::tray {

namespace {

// The cut-out colour. regionWithoutRed compares only the RGB bits against it, so no sheet colour
// may equal it.
const QColor kCutOut(255, 0, 0);
const QColor kSheet(252, 240, 110);
const QColor kStrip(246, 226, 80);
const QColor kEdge(206, 178, 40);
const QColor kCurl(232, 204, 70);
const QColor kMark(150, 120, 20);

// The sheet's outline: the lower-right corner is folded away.
QPolygon sheetOutline()
{
    // The outline is 152 x 151, matching size(Large). The edge from (152,133) to (134,151) is the
    // fold, and drawDetails lays its curl along that same edge.
    return QPolygon({QPoint(0, 0), QPoint(152, 0), QPoint(152, 133), QPoint(134, 151), QPoint(0, 151)});
}

// Only the outline decides the shape; it is filled without smoothing so that the cut-out edge is
// the same at every ratio.
void drawShape(QPainter &p, NoteSkin::Kind kind)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kSheet);
    if (kind == NoteSkin::Kind::Large) {
        p.drawPolygon(sheetOutline());
    } else {
        // The first rect covers rows 2 to 24 at full width and the second covers rows 0 and 1 from
        // x 2 to 45. Each top corner therefore keeps a 2 x 2 red square that the mask cuts away.
        p.drawRect(0, 2, 48, 23);
        p.drawRect(2, 0, 44, 2);
    }
}

void drawDetails(QPainter &p, NoteSkin::Kind kind)
{
    // Smoothing is allowed here because the caller has already clipped to the shape, so blended
    // edge pixels never fall on red.
    p.setRenderHint(QPainter::Antialiasing, true);
    if (kind == NoteSkin::Kind::Large) {
        // The top strip with its thin line.
        p.fillRect(QRectF(0, 0, 152, 19), kStrip);
        p.setPen(QPen(kEdge, 1));
        // The half-pixel y puts the 1-pixel line exactly on row 19, just below the strip's last
        // row, 18.
        p.drawLine(QPointF(3, 19.5), QPointF(149, 19.5));
        // The small close mark at the top right (the close button lies on it).
        p.setPen(QPen(kMark, 1.5));
        p.drawLine(QPointF(133, 7), QPointF(140, 14));
        p.drawLine(QPointF(140, 7), QPointF(133, 14));
        // The curled corner.
        QPainterPath curl;
        curl.moveTo(152, 133);
        curl.lineTo(134, 151);
        // The curve bends back to the fold's start, so the curl is bounded by the fold edge and
        // this curve.
        curl.quadTo(137, 138, 152, 133);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(kCurl);
        p.drawPath(curl);
        // A soft edge along the sheet.
        p.setPen(QPen(kEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(0.5, 150.5), QPointF(133.5, 150.5)}));
        p.drawPolyline(QPolygonF({QPointF(151.5, 0.5), QPointF(151.5, 133)}));
    } else {
        p.setPen(QPen(kEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(1, 24.5), QPointF(47, 24.5));
    }
}

void draw(QPainter &p, NoteSkin::Kind kind)
{
    // The whole logical rectangle is filled red first, so the pixmap needs no transparent fill.
    // Everything outside the shape stays red and is hidden by the window mask.
    const QSize s = NoteSkin::size(kind);
    p.fillRect(QRect(QPoint(0, 0), s), kCutOut);
    drawShape(p, kind);
    // The details stay inside the shape: a smoothed edge never mixes with the red.
    p.setClipRegion(NoteSkin::region(kind));
    drawDetails(p, kind);
}

QPixmap smallPicture(QSize size, qreal ratio, const std::function<void(QPainter &)> &paint)
{
    // The physical size is the logical size times the ratio: 15 x 13 at ratio 2 gives a 30 x 26
    // pixmap that reports 15 x 13 once its ratio is set.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // Unlike the note pictures, the glyphs sit on transparency, so the strip painted under the
    // button shows around them.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p);
    return pixmap;
}

} // namespace

QSize NoteSkin::size(Kind kind) { return kind == Kind::Large ? QSize(152, 151) : QSize(48, 25); }

QImage NoteSkin::image(Kind kind)
{
    // The pixel format has no alpha, so red rather than transparency marks the cut-out.
    QImage img(size(kind), QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), kCutOut);
    drawShape(p, kind);
    // The first painter must end before a second one opens on the same image; the clip then comes
    // from the pixels just drawn.
    p.end();
    // The details are drawn inside the shape only.
    QPainter q(&img);
    q.setClipRegion(regionWithoutRed(img));
    drawDetails(q, kind);
    return img;
}

QPixmap NoteSkin::picture(Kind kind, qreal devicePixelRatio)
{
    QPixmap pixmap(size(kind) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    draw(p, kind);
    return pixmap;
}

QRegion NoteSkin::regionWithoutRed(const QImage &image)
{
    // RGB32 lets each scan line be read as QRgb words. The top byte is masked off on both sides,
    // so only the colour counts.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb cut = kCutOut.rgb() & 0xffffff;
    QRegion region;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            // Each row splits into runs: red pixels are skipped, then each run of non-red pixels
            // becomes one rectangle one pixel high. For a row read as red, red, sheet, sheet,
            // sheet, red, the region gains QRect(2, y, 3, 1).
            while (x < rgb.width() && (line[x] & 0xffffff) == cut)
                ++x;
            const int from = x;
            while (x < rgb.width() && (line[x] & 0xffffff) != cut)
                ++x;
            if (x > from)
                region += QRect(from, y, x - from, 1);
        }
    }
    return region;
}

QRegion NoteSkin::region(Kind kind)
{
    // Only the shape is drawn, without details, at ratio 1 in logical pixels. The region is
    // therefore the same at every device pixel ratio.
    QImage img(size(kind), QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), kCutOut);
    drawShape(p, kind);
    p.end();
    return regionWithoutRed(img);
}

QPixmap NoteSkin::dashPicture(qreal devicePixelRatio)
{
    // Both glyphs share the 15 x 13 rounded plate in the strip colour; only the mark drawn on it
    // differs.
    return smallPicture(QSize(15, 13), devicePixelRatio, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kStrip);
        p.drawRoundedRect(QRectF(0.5, 0.5, 14, 12), 2, 2);
        p.setPen(QPen(kMark, 2));
        p.drawLine(QPointF(4, 9), QPointF(11, 9));
    });
}

QPixmap NoteSkin::closePicture(qreal devicePixelRatio)
{
    return smallPicture(QSize(15, 13), devicePixelRatio, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kStrip);
        p.drawRoundedRect(QRectF(0.5, 0.5, 14, 12), 2, 2);
        p.setPen(QPen(kMark, 1.6));
        p.drawLine(QPointF(4.5, 3.5), QPointF(10.5, 9.5));
        p.drawLine(QPointF(10.5, 3.5), QPointF(4.5, 9.5));
    });
}

QPixmap NoteSkin::restorePicture(qreal devicePixelRatio)
{
    return smallPicture(QSize(12, 12), devicePixelRatio, [](QPainter &p) {
        p.setPen(QPen(kMark, 1.2));
        p.setBrush(Qt::NoBrush);
        // The back frame is unfilled and the front frame is filled with the sheet colour, so the
        // front hides part of the back. The extra line just under the front frame's top edge
        // thickens it.
        p.drawRect(QRectF(3.5, 1.5, 7, 6));
        p.setBrush(kSheet);
        p.drawRect(QRectF(1.5, 4.5, 7, 6));
        p.drawLine(QPointF(1.5, 5.5), QPointF(8.5, 5.5));
    });
}

} // namespace lorvan::tray
