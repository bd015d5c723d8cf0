#pragma once

#include "core/Result.h"
#include "core/labels/LabelCodeBox.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateItem.h"

#include <QList>
#include <QString>

namespace lorvan::labels {

// One text box of the label band, in report units relative to the band's top-left corner in the
// current column. Kept unrounded: rounding here would move items by up to half a unit per label.
struct LabelTextBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    // A literal text, or a data expression such as [EtiketKart."ADI_SOYADI"]; an address block
    // holds one expression per line.
    QString text;
    bool isDataExpression = false;

    // The item's own style; the defaults draw the box as before items had one.
    QString fontFamily; // empty: the layout's font
    int colour = -1; // 0xRRGGBB; -1: the layout's colour
    TemplateItem::Align align = TemplateItem::Align::Left;
    TemplateItem::Fit fit = TemplateItem::Fit::AsBefore;
    int minimumFontSize = TemplateItem::kDefaultMinimumFontSize;
    // An address block leaves out its empty lines and a line repeating the one above.
    bool dropsEmptyAndRepeatedLines = false;
};

// Everything the label print layout is given for one template: the page in millimetres, the
// multi-column band and its text boxes in report units (37.8 per centimetre).
struct LabelReportGeometry {
    // Page1, millimetres, unconverted (fractions from a template's exact sheet).
    double paperHeightMm = 0;
    double paperWidthMm = 0;
    double topMarginMm = 0;
    double leftMarginMm = 0;
    double rightMarginMm = 0;
    double bottomMarginMm = 0;

    // MasterData1: one label per column, the vertical gap being the lower part of the band.
    int columns = 0;
    double columnWidth = 0;
    double columnGap = 0;
    double bandHeight = 0;

    // The wizard's preview draws each label's outline under the items; the printout does not.
    bool hasOutline = false;
    double outlineWidth = 0;
    double outlineHeight = 0;

    QList<LabelTextBox> boxes;
    QList<LabelCodeBox> codes;

    // The name under which the card rows are known to the layout.
    static QString cardSourceName() { return QStringLiteral("EtiketKart"); }
    // [EtiketKart."COLUMN"]: prints that column of the current card.
    static QString dataExpression(const QString &column);

    // Refuses templates that cannot be printed (TemplateChecks::printable), a pixels-per-millimetre
    // that is not positive, and card-field items whose text is not a plain column name.
    static Result<LabelReportGeometry> build(const LabelTemplate &labelTemplate, const QList<TemplateItem> &items,
                                             double pixelsPerMillimetre, bool withOutline = false);
};

} // namespace lorvan::labels
