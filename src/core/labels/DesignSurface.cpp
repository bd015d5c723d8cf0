/*
 * Geometry for items on the on-screen label, computed only from sizes and counts. It gives the
 * surface size from the template's exact sheet, default corners and rectangles for new card-field
 * items, a search for a free spot among taken rectangles, and clamping and grid snapping.
 */
#include "core/labels/DesignSurface.h"

#include "core/labels/Units.h"

#include <algorithm>
#include <cmath>

namespace lorvan::labels {

QSize DesignSurface::size(const LabelTemplate &labelTemplate, double pixelsPerMillimetre)
{
    const ExactSheet sheet = labelTemplate.sheet();
    return QSize(Units::millimetresToPixels(ExactSheet::toMillimetres(sheet.labelWidth), pixelsPerMillimetre),
                 Units::millimetresToPixels(ExactSheet::toMillimetres(sheet.labelHeight), pixelsPerMillimetre));
}

QList<QPoint> DesignSurface::placeItems(int surfaceHeight, int count)
{
    QList<QPoint> corners;
    if (count <= 0)
        return corners;
    corners.reserve(count);
    int top = kFirstOffset;
    int left = kFirstOffset;
    // Trace with height 50: the tops 10, 28, 46 and 64 stay in the first column. The fifth item
    // sees 64 > 50, restarts at 10, shifts left to 20 and then steps down to 28.
    for (int k = 0; k < count; ++k) {
        if (surfaceHeight < top) {
            top = kFirstOffset;
            left += kWrapShift;
        }
        if (k > 0)
            top += kItemStep;
        corners.append(QPoint(left, top));
    }
    return corners;
}

QList<QRect> DesignSurface::stackItems(QSize surface, int count, int itemHeight)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    const int width = newItemWidth(surface.width());
    // How many items of this height stand one under another inside the label.
    const int room = surface.height() - kFirstOffset - itemHeight;
    // A height of 100 with items 16 high leaves a room of 74, so 74 / 18 + 1 = 5 items fit (tops
    // 10 to 82); a negative room still gives one.
    const int perColumn = room < 0 ? 1 : room / kItemStep + 1;
    if (count <= perColumn) {
        for (const QPoint &corner : placeItems(surface.height(), count))
            rects.append(QRect(corner, QSize(width, itemHeight)));
        return rects;
    }
    const int columns = (count + perColumn - 1) / perColumn;
    // Seven such items on a surface 200 wide make 2 columns, each (200 - 30) / 2 = 85 wide, the
    // second starting at 105.
    const int columnWidth = std::max(1, (surface.width() - kFirstOffset * (columns + 1)) / columns);
    for (int k = 0; k < count; ++k) {
        const int column = k / perColumn;
        const int row = k % perColumn;
        rects.append(QRect(kFirstOffset + column * (columnWidth + kFirstOffset), kFirstOffset + row * kItemStep,
                           columnWidth, itemHeight));
    }
    return rects;
}

std::optional<QPointF> DesignSurface::freePlace(QSizeF surface, const QList<QRectF> &taken, QSizeF item,
                                                QPointF preferred)
{
    if (item.width() > surface.width() || item.height() > surface.height())
        return std::nullopt;
    const auto isFree = [&](QPointF corner) {
        const QRectF rect(corner, item);
        return std::none_of(taken.begin(), taken.end(), [&](const QRectF &other) { return other.intersects(rect); });
    };
    // The area where the top-left corner may lie with the item still inside.
    const QRectF room(QPointF(0, 0), QSizeF(surface.width() - item.width(), surface.height() - item.height()));
    if (room.contains(preferred) && isFree(preferred))
        return preferred;
    // Candidates: the preferred corner's lines and the right and bottom edges of every taken
    // rectangle (plus a pixel of air), the label's own edge last; an item that fits anywhere fits
    // with its top-left corner on one of them.
    QList<double> xs{preferred.x()};
    QList<double> ys{preferred.y()};
    for (const QRectF &other : taken) {
        xs.append(other.right() + 1);
        ys.append(other.bottom() + 1);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // The zero edges are added after sorting, so each row tries them last.
    xs.append(0);
    ys.append(0);
    for (double y : std::as_const(ys)) {
        for (double x : std::as_const(xs)) {
            const QPointF corner(x, y);
            // Rows are tried top to bottom, and each row's candidates left to right.
            if (x <= room.right() && y <= room.bottom() && isFree(corner))
                return corner;
        }
    }
    return std::nullopt;
}

QRectF DesignSurface::keptInside(const QRectF &rect, QSizeF surface)
{
    QRectF out = rect;
    // min keeps the far edge inside and max then the near one: a rect at 90, 20 wide, on a surface
    // 100 wide moves to 80; a rect wider than the surface ends at 0.
    const double left = std::max(0.0, std::min(rect.left(), surface.width() - rect.width()));
    const double top = std::max(0.0, std::min(rect.top(), surface.height() - rect.height()));
    out.moveTopLeft(QPointF(left, top));
    return out;
}

double DesignSurface::snapped(double value, double step)
{
    if (step <= 0)
        return value;
    // 23 on a step of 5 gives 25; std::round takes halves away from zero, so 22.5 also gives 25.
    return std::round(value / step) * step;
}

} // namespace lorvan::labels
