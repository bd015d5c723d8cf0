#include "core/labels/DesignSurface.h"

#include "core/labels/Units.h"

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

} // namespace lorvan::labels
