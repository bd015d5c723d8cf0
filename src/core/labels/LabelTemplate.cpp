/*
 * Holds a label template's stored fields in whole millimetres and derives from them the exact
 * sheet in hundredths that placement uses. One table ties each stored column to its member, so
 * fromFields and fieldValues read and write the same columns in the same order. acrossOverrun
 * measures the width in 128-bit integers so that even extreme stored values compare exactly, and
 * only then clamps the result.
 */
#include "core/labels/LabelTemplate.h"
#include "core/text/Trim.h"

#include <algorithm>
#include <limits>

namespace lorvan::labels {

namespace {

// Products of two ints and their sums can pass 2^63; the fit rule must stay exact for them.
__extension__ using Wide = __int128;

// A stored column name and the int member it fills, used for both reading and writing.
struct Column {
    const char *name;
    int LabelTemplate::*member;
};

// In the table's column order.
constexpr Column kColumns[] = {
    {"SOL_BOSLUK", &LabelTemplate::leftMargin},      {"SAG_BOSLUK", &LabelTemplate::rightMargin},
    {"UST_BOSLUK", &LabelTemplate::topMargin},       {"ALT_BOSLUK", &LabelTemplate::bottomMargin},
    {"SAYFA_ENI", &LabelTemplate::pageWidth},        {"SAYFA_BOYU", &LabelTemplate::pageHeight},
    {"ETIKET_ENI", &LabelTemplate::labelWidth},      {"ETIKET_BOYU", &LabelTemplate::labelHeight},
    {"YATAY_MESAFE", &LabelTemplate::horizontalGap}, {"DIKEY_MESAFE", &LabelTemplate::verticalGap},
    {"KOLON_SAYISI", &LabelTemplate::columnCount},
};

} // namespace

// Whole millimetres on A4: three 63 mm columns with 3 mm gaps take 195 mm of the 196 mm between
// the 7 mm margins.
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

LabelTemplate LabelTemplate::fromFields(const FieldLookup &field)
{
    LabelTemplate t;
    // Id and name are read apart from the table. A numeric column that is missing or not a number
    // reads as 0 through QVariant::toInt.
    t.id = field(QStringLiteral("SABLON_ID")).toInt();
    t.name = field(QStringLiteral("SABLON_ADI")).toString();
    for (const Column &column : kColumns)
        t.*column.member = field(QLatin1String(column.name)).toInt();
    return t;
}

FieldValues LabelTemplate::fieldValues() const
{
    FieldValues values;
    // SABLON_ID is not written, and the name is written as text::Trim::blanksAndControls returns
    // it.
    values.append({QStringLiteral("SABLON_ADI"), text::Trim::blanksAndControls(name)});
    for (const Column &column : kColumns)
        values.append({QLatin1String(column.name), this->*column.member});
    return values;
}

ExactSheet LabelTemplate::sheet() const
{
    // A template with an exact sheet uses it unchanged. Otherwise each whole millimetre becomes
    // 100 hundredths, widened to qint64 first so large ints cannot overflow the product.
    if (exact)
        return *exact;
    ExactSheet s;
    s.leftMargin = qint64(leftMargin) * 100;
    s.rightMargin = qint64(rightMargin) * 100;
    s.topMargin = qint64(topMargin) * 100;
    s.bottomMargin = qint64(bottomMargin) * 100;
    s.pageWidth = qint64(pageWidth) * 100;
    s.pageHeight = qint64(pageHeight) * 100;
    s.labelWidth = qint64(labelWidth) * 100;
    s.labelHeight = qint64(labelHeight) * 100;
    s.horizontalGap = qint64(horizontalGap) * 100;
    s.verticalGap = qint64(verticalGap) * 100;
    return s;
}

qint64 LabelTemplate::acrossOverrun() const
{
    const ExactSheet s = sheet();
    // A positive result is how many hundredths the columns need beyond the room between the
    // margins. The defaults give 19500 - 19600 = -100, fitting with 1 mm to spare.
    const Wide usable = Wide(s.pageWidth) - (Wide(s.leftMargin) + Wide(s.rightMargin));
    const Wide needed = Wide(s.labelWidth) * columnCount + (Wide(columnCount) - 1) * s.horizontalGap;
    const Wide overrun = needed - usable;
    constexpr Wide kMost = std::numeric_limits<qint64>::max();
    // Clamped so that a result outside the qint64 range still compares with the correct sign.
    return qint64(std::clamp(overrun, -kMost, kMost));
}

// An overrun of exactly 0 fits, with the columns filling the room completely.
bool LabelTemplate::fitsAcross() const { return acrossOverrun() <= 0; }

} // namespace lorvan::labels
