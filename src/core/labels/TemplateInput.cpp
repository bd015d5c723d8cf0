/*
 * Turns the wizard's typed decimals into a LabelTemplate. A table pairs each typed field with its
 * integer column, its exact-sheet length and its caption, and one loop rounds, range-checks and
 * copies each. The first field that no int can hold fails the whole conversion, naming that field.
 * The exact sheet is kept only if all ten lengths fit in hundredths.
 */
#include "core/labels/TemplateInput.h"

#include "core/labels/Units.h"
#include "core/text/Trim.h"

#include <cmath>
#include <limits>

namespace lorvan::labels {

namespace {

// NaN and infinity stay non-finite after roundToEven and are refused. On failure target is left
// untouched. For example, 2.5 gives 2 and 3.5 gives 4.
bool roundInto(double typed, int &target)
{
    const double rounded = Units::roundToEven(typed);
    if (!std::isfinite(rounded) || rounded > double(std::numeric_limits<int>::max())
        || rounded < double(std::numeric_limits<int>::min()))
        return false;
    target = int(rounded);
    return true;
}

Error outOfRange(const char *caption)
{
    return Error{
        QStringLiteral("\"%1\" değeri geçersiz ya da çok büyük. Lütfen Değiştiriniz..").arg(QString::fromUtf8(caption)),
        {}};
}

} // namespace

Result<LabelTemplate> TemplateInput::rounded() const
{
    struct Field {
        double typed;
        // Member pointers let one loop fill both structs.
        int LabelTemplate::*target;
        qint64 ExactSheet::*exact; // none for the column count
        const char *caption;
    };
    const Field fields[] = {
        {leftMargin, &LabelTemplate::leftMargin, &ExactSheet::leftMargin, "Sol Boşluk"},
        {rightMargin, &LabelTemplate::rightMargin, &ExactSheet::rightMargin, "Sağ Boşluk"},
        {topMargin, &LabelTemplate::topMargin, &ExactSheet::topMargin, "Üst Boşluk"},
        {bottomMargin, &LabelTemplate::bottomMargin, &ExactSheet::bottomMargin, "Alt Boşluk"},
        {pageWidth, &LabelTemplate::pageWidth, &ExactSheet::pageWidth, "Sayfa Eni"},
        {pageHeight, &LabelTemplate::pageHeight, &ExactSheet::pageHeight, "Sayfa Boyu"},
        {labelWidth, &LabelTemplate::labelWidth, &ExactSheet::labelWidth, "Etiket Eni"},
        {labelHeight, &LabelTemplate::labelHeight, &ExactSheet::labelHeight, "Etiket Boyu"},
        {horizontalGap, &LabelTemplate::horizontalGap, &ExactSheet::horizontalGap, "Yatay Ara Mesafe"},
        {verticalGap, &LabelTemplate::verticalGap, &ExactSheet::verticalGap, "Dikey Ara Mesafe"},
        {columnCount, &LabelTemplate::columnCount, nullptr, "Kolon Sayısı"},
    };

    LabelTemplate result;
    result.name = text::Trim::blanksAndControls(name);
    ExactSheet exact;
    bool exactHeld = true;
    for (const Field &field : fields) {
        // Fields are checked in table order, so the first failing one is the field reported.
        if (!roundInto(field.typed, result.*field.target))
            return outOfRange(field.caption);
        // The column count has no exact counterpart and skips this branch.
        if (field.exact) {
            // Lengths of kilometres, which only the whole-millimetre columns hold, keep those alone.
            const std::optional<qint64> hundredths = Units::toHundredths(field.typed);
            exactHeld = exactHeld && hundredths.has_value();
            // The 0 is only a placeholder; the exact sheet is discarded whenever any length
            // failed.
            exact.*field.exact = hundredths.value_or(0);
        }
    }
    if (exactHeld)
        result.exact = exact;
    return result;
}

} // namespace lorvan::labels
