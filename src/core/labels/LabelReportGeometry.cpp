#include "core/labels/LabelReportGeometry.h"

#include "core/labels/CardFields.h"
#include "core/labels/TemplateChecks.h"
#include "core/labels/Units.h"

#include <cmath>

namespace lorvan::labels {

QString LabelReportGeometry::dataExpression(const QString &column)
{
    return QLatin1Char('[') + cardSourceName() + QLatin1String(".\"") + column + QLatin1String("\"]");
}

Result<LabelReportGeometry> LabelReportGeometry::build(const LabelTemplate &labelTemplate,
                                                       const QList<TemplateItem> &items, double pixelsPerMillimetre,
                                                       bool withOutline)
{
    if (auto printable = TemplateChecks::printable(labelTemplate); !printable)
        return printable.error();
    if (!std::isfinite(pixelsPerMillimetre) || pixelsPerMillimetre <= 0.0)
        return Error{QStringLiteral("Ekran çözünürlüğü geçersiz; etiket öğeleri yerleştirilemez."), {}};

    LabelReportGeometry g;
    g.paperHeightMm = labelTemplate.pageHeight;
    g.paperWidthMm = labelTemplate.pageWidth;
    g.topMarginMm = labelTemplate.topMargin;
    g.leftMarginMm = labelTemplate.leftMargin;
    g.rightMarginMm = labelTemplate.rightMargin;
    g.bottomMarginMm = labelTemplate.bottomMargin;

    g.columnGap = Units::millimetresToReport(labelTemplate.horizontalGap);
    g.columns = labelTemplate.columnCount;
    g.columnWidth = Units::millimetresToReport(labelTemplate.labelWidth);
    // Label and gap converted apart and then added, as the layout has always done.
    g.bandHeight =
        Units::millimetresToReport(labelTemplate.labelHeight) + Units::millimetresToReport(labelTemplate.verticalGap);

    if (withOutline) {
        g.hasOutline = true;
        g.outlineWidth = Units::millimetresToReport(labelTemplate.labelWidth);
        g.outlineHeight = Units::millimetresToReport(labelTemplate.labelHeight);
    }

    g.boxes.reserve(items.size());
    for (const TemplateItem &item : items) {
        if (item.kind == TemplateItem::Kind::CardField && !CardFields::isColumnName(item.text))
            return Error{QStringLiteral("Şablondaki \"%1\" alanı bir kart alanı değil; şablonu silip yeniden "
                                        "oluşturunuz.")
                             .arg(item.text),
                         {}};
        LabelTextBox box;
        box.width = Units::pixelsToReport(item.width, pixelsPerMillimetre);
        box.height = Units::pixelsToReport(item.height, pixelsPerMillimetre);
        box.top = Units::pixelsToReport(item.top, pixelsPerMillimetre);
        box.left = Units::pixelsToReport(item.left, pixelsPerMillimetre);
        box.fontSize = item.fontSize;
        box.bold = item.bold;
        box.italic = item.italic;
        box.isDataExpression = item.kind == TemplateItem::Kind::CardField;
        box.text = box.isDataExpression ? dataExpression(item.text) : item.text;
        g.boxes.append(box);
    }
    return g;
}

} // namespace lorvan::labels
