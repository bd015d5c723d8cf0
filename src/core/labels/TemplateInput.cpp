#include "core/labels/TemplateInput.h"

#include "core/labels/Units.h"
#include "core/text/Trim.h"

#include <cmath>
#include <limits>

namespace lorvan::labels {

namespace {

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
        int LabelTemplate::*target;
        const char *caption;
    };
    const Field fields[] = {
        {leftMargin, &LabelTemplate::leftMargin, "Sol Boşluk"},
        {rightMargin, &LabelTemplate::rightMargin, "Sağ Boşluk"},
        {topMargin, &LabelTemplate::topMargin, "Üst Boşluk"},
        {bottomMargin, &LabelTemplate::bottomMargin, "Alt Boşluk"},
        {pageWidth, &LabelTemplate::pageWidth, "Sayfa Eni"},
        {pageHeight, &LabelTemplate::pageHeight, "Sayfa Boyu"},
        {labelWidth, &LabelTemplate::labelWidth, "Etiket Eni"},
        {labelHeight, &LabelTemplate::labelHeight, "Etiket Boyu"},
        {horizontalGap, &LabelTemplate::horizontalGap, "Yatay Ara Mesafe"},
        {verticalGap, &LabelTemplate::verticalGap, "Dikey Ara Mesafe"},
        {columnCount, &LabelTemplate::columnCount, "Kolon Sayısı"},
    };

    LabelTemplate result;
    result.name = text::Trim::blanksAndControls(name);
    for (const Field &field : fields) {
        if (!roundInto(field.typed, result.*field.target))
            return outOfRange(field.caption);
    }
    return result;
}

} // namespace lorvan::labels
