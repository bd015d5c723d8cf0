#include "core/labels/LabelTemplate.h"

namespace lorvan::labels {

namespace {
// Products of two ints and their sums can pass 2^63; the fit rule must stay exact for them.
__extension__ using Wide = __int128;
}

LabelTemplate LabelTemplate::defaults()
{
    LabelTemplate t;
    t.name = QStringLiteral("SABLON");
    t.leftMargin = 7;
    t.rightMargin = 7;
    t.topMargin = 15;
    t.bottomMargin = 15;
    t.pageWidth = 210;
    t.pageHeight = 297;
    t.labelWidth = 63;
    t.labelHeight = 38;
    t.horizontalGap = 3;
    t.verticalGap = 3;
    t.columnCount = 3;
    return t;
}

QString LabelTemplate::trimmedName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && name.at(end - 1).unicode() <= 0x20)
        --end;
    return name.mid(begin, end - begin);
}

bool LabelTemplate::fitsAcross() const
{
    const Wide usable = Wide(pageWidth) - (Wide(leftMargin) + Wide(rightMargin));
    const Wide needed = Wide(labelWidth) * columnCount + (Wide(columnCount) - 1) * horizontalGap;
    return usable >= needed;
}

} // namespace lorvan::labels
