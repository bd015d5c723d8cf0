#pragma once

#include "core/Result.h"
#include "core/labels/LabelTemplate.h"

#include <QString>

namespace lorvan::labels {

// The wizard's first page as typed: eleven decimal fields and the name. Leaving the page rounds
// them to whole millimetres, the template's stored columns, and keeps the lengths to 0.01 mm as the
// template's exact sheet, which the fit rule, the previews and the printout use.
struct TemplateInput {
    QString name = QStringLiteral("SABLON");
    double leftMargin = 7;
    double rightMargin = 7;
    double topMargin = 15;
    double bottomMargin = 15;
    double pageWidth = 210;
    double pageHeight = 297;
    double labelWidth = 63;
    double labelHeight = 38;
    double horizontalGap = 3;
    double verticalGap = 3;
    double columnCount = 3;

    // Rounds each value to the nearest whole number, ties to even, and trims the name; the ten
    // lengths are also kept to the nearest 0.01 mm.
    // A value that no integer column can hold (or that is not a number) is refused, naming its field,
    // rather than being cut silently.
    Result<LabelTemplate> rounded() const;
};

} // namespace lorvan::labels
