/*
 * Turns a catalogue sheet's layout, kept in hundredths of a millimetre, into the wizard's list
 * title and into a template of whole millimetres that still carries the exact sheet. fromLayout()
 * derives the right and bottom margins from the other lengths.
 */
#include "core/labels/CatalogueSheet.h"

#include "core/labels/Units.h"

namespace lorvan::labels {

QString CatalogueSheet::title() const
{
    QString text = QStringLiteral("%1 %2 - %3 etiket, %4 x %5 mm (%6)")
                       .arg(maker, code)
                       .arg(qint64(columns) * rows)
                       .arg(Units::hundredthsText(sheet.labelWidth), Units::hundredthsText(sheet.labelHeight), paper);
    if (!description.isEmpty())
        text += QStringLiteral(", ") + description;
    if (!unsupported.isEmpty())
        text += QStringLiteral(" [basılamaz: ") + unsupported + QLatin1Char(']');
    return text;
}

LabelTemplate CatalogueSheet::toTemplate() const
{
    // 6350 hundredths is 63.5 mm and becomes 64; 3810 becomes 38.
    const auto whole = [](qint64 hundredths) { return Units::roundToEvenInt(double(hundredths) / 100.0); };
    LabelTemplate t;
    t.name = QStringLiteral("%1 %2").arg(maker, code).trimmed();
    t.leftMargin = whole(sheet.leftMargin);
    t.rightMargin = whole(sheet.rightMargin);
    t.topMargin = whole(sheet.topMargin);
    t.bottomMargin = whole(sheet.bottomMargin);
    t.pageWidth = whole(sheet.pageWidth);
    t.pageHeight = whole(sheet.pageHeight);
    t.labelWidth = whole(sheet.labelWidth);
    t.labelHeight = whole(sheet.labelHeight);
    t.horizontalGap = whole(sheet.horizontalGap);
    t.verticalGap = whole(sheet.verticalGap);
    t.columnCount = columns;
    t.exact = sheet;
    return t;
}

CatalogueSheet CatalogueSheet::fromLayout(qint64 pageWidth, qint64 pageHeight, int columns, int rows, qint64 labelWidth,
                                          qint64 labelHeight, qint64 left, qint64 top, qint64 horizontalGap,
                                          qint64 verticalGap)
{
    CatalogueSheet s;
    s.columns = columns;
    s.rows = rows;
    s.sheet.pageWidth = pageWidth;
    s.sheet.pageHeight = pageHeight;
    s.sheet.labelWidth = labelWidth;
    s.sheet.labelHeight = labelHeight;
    s.sheet.leftMargin = left;
    s.sheet.topMargin = top;
    s.sheet.horizontalGap = horizontalGap;
    s.sheet.verticalGap = verticalGap;
    // Example: a page 21000 wide with left margin 720, three 6350 labels and two 254 gaps leaves
    // 21000 - 720 - 19050 - 508 = 722.
    s.sheet.rightMargin = pageWidth - left - columns * labelWidth - (columns - 1) * horizontalGap;
    // Every row counts with its gap: a page 29700 high with top margin 1510 and seven 3810 rows
    // without a gap leaves 1520.
    s.sheet.bottomMargin = pageHeight - top - rows * (labelHeight + verticalGap);
    return s;
}

} // namespace lorvan::labels
