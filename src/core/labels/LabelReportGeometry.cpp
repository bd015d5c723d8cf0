/*
 * Turns a stored template and its designer items into what the label print layout needs: page
 * margins in millimetres, a band one label high per column, and text and barcode boxes in report
 * units. Items are placed in screen pixels, so each box is converted with the screen's pixels per
 * millimetre. Card columns become data expressions under one source name. Any item naming
 * something other than a card column refuses the whole geometry instead of printing part of it.
 */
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

    // The exact sheet where the template has one: a label of 63.5 mm prints 63.5 mm wide.
    const ExactSheet sheet = labelTemplate.sheet();
    const auto mm = [](qint64 hundredths) { return ExactSheet::toMillimetres(hundredths); };
    LabelReportGeometry g;
    g.paperHeightMm = mm(sheet.pageHeight);
    g.paperWidthMm = mm(sheet.pageWidth);
    g.topMarginMm = mm(sheet.topMargin);
    g.leftMarginMm = mm(sheet.leftMargin);
    g.rightMarginMm = mm(sheet.rightMargin);
    g.bottomMarginMm = mm(sheet.bottomMargin);
    // The printer offset moves the whole printout; the room between the margins stays as it is, so
    // the labels per sheet do not change.
    const double offsetX = labelTemplate.offsetX / 10.0;
    const double offsetY = labelTemplate.offsetY / 10.0;
    // The offsets are in tenths of a millimetre: offsetX 15 is 1.5 mm, added to the left margin
    // and taken from the right, so the sum of the two margins stays the same.
    g.leftMarginMm += offsetX;
    g.rightMarginMm -= offsetX;
    g.topMarginMm += offsetY;
    g.bottomMarginMm -= offsetY;

    // Column width and gap are the label's own, so each column of the band holds one label and the
    // gap to its neighbour.
    g.columnGap = Units::millimetresToReport(mm(sheet.horizontalGap));
    g.columns = labelTemplate.columnCount;
    g.columnWidth = Units::millimetresToReport(mm(sheet.labelWidth));
    // Label and gap converted apart and then added, as the layout has always done.
    g.bandHeight =
        Units::millimetresToReport(mm(sheet.labelHeight)) + Units::millimetresToReport(mm(sheet.verticalGap));

    if (withOutline) {
        // The outline is the label alone, without the vertical gap the band adds below it.
        g.hasOutline = true;
        g.outlineWidth = Units::millimetresToReport(mm(sheet.labelWidth));
        g.outlineHeight = Units::millimetresToReport(mm(sheet.labelHeight));
    }

    g.boxes.reserve(items.size());
    for (const TemplateItem &item : items) {
        // This check runs before the barcode branch, so a barcode taken from a card field also
        // needs a valid column. Any failing item refuses the whole geometry.
        if (item.kind == TemplateItem::Kind::CardField && !CardFields::isColumnName(item.text))
            return Error{QStringLiteral("Şablondaki \"%1\" alanı bir kart alanı değil; şablonu silip yeniden "
                                        "oluşturunuz.")
                             .arg(item.text),
                         {}};
        // Barcodes go into codes and skip the text-box settings below. A code of the whole card
        // keeps empty text, a code from a card field prints that column, and any other code prints
        // its text as it stands.
        if (item.isBarcode()) {
            LabelCodeBox code;
            code.left = Units::pixelsToReport(item.left, pixelsPerMillimetre);
            code.top = Units::pixelsToReport(item.top, pixelsPerMillimetre);
            code.width = Units::pixelsToReport(item.width, pixelsPerMillimetre);
            code.height = Units::pixelsToReport(item.height, pixelsPerMillimetre);
            code.symbology = *item.barcode;
            code.ofCard = item.barcodeOfCard;
            if (!code.ofCard)
                code.text = item.kind == TemplateItem::Kind::CardField ? dataExpression(item.text) : item.text;
            g.codes.append(code);
            continue;
        }
        const QStringList addressColumns = item.addressColumns();
        // Every column of an address block is checked before its box is built.
        if (item.kind == TemplateItem::Kind::AddressBlock) {
            for (const QString &column : addressColumns) {
                if (!CardFields::isColumnName(column))
                    return Error{QStringLiteral("Şablondaki adres bloğunda \"%1\" bir kart alanı değil; şablonu "
                                                "silip yeniden oluşturunuz.")
                                     .arg(column),
                                 {}};
            }
        }
        LabelTextBox box;
        box.width = Units::pixelsToReport(item.width, pixelsPerMillimetre);
        box.height = Units::pixelsToReport(item.height, pixelsPerMillimetre);
        box.top = Units::pixelsToReport(item.top, pixelsPerMillimetre);
        box.left = Units::pixelsToReport(item.left, pixelsPerMillimetre);
        box.fontSize = item.fontSize;
        box.bold = item.bold;
        box.italic = item.italic;
        // Any kind but custom text is read as data, so card fields and address blocks print the
        // current card's values.
        box.isDataExpression = item.kind != TemplateItem::Kind::CustomText;
        if (item.kind == TemplateItem::Kind::AddressBlock) {
            QStringList lines;
            for (const QString &column : addressColumns)
                lines.append(dataExpression(column));
            // One expression per line; with dropsEmptyAndRepeatedLines set, the layout leaves out
            // lines that are empty for this card or repeat the line above.
            box.text = lines.join(QLatin1Char('\n'));
            box.dropsEmptyAndRepeatedLines = true;
        } else {
            box.text = box.isDataExpression ? dataExpression(item.text) : item.text;
        }
        box.fontFamily = item.fontFamily;
        box.colour = item.colour;
        box.align = item.align;
        box.fit = item.fit;
        // A minimum of zero or less means none was set, so the default minimum is used.
        box.minimumFontSize = item.minimumFontSize > 0 ? item.minimumFontSize : TemplateItem::kDefaultMinimumFontSize;
        g.boxes.append(box);
    }
    return g;
}

} // namespace lorvan::labels
