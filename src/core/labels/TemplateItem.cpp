#include "core/labels/TemplateItem.h"

#include "core/labels/LabelTemplate.h"
#include "core/text/Trim.h"

namespace lorvan::labels {

TemplateItem TemplateItem::fromFields(const FieldLookup &field)
{
    TemplateItem item;
    item.id = field(QStringLiteral("ALANLAR_ID")).toInt();
    item.templateId = field(QStringLiteral("SABLON_ID")).toInt();
    item.kind = kindFromDurum(field(QStringLiteral("DURUM")).toInt());
    item.text = field(QStringLiteral("ALAN_ADI")).toString();
    item.left = field(QStringLiteral("SOL")).toDouble();
    item.top = field(QStringLiteral("UST")).toDouble();
    item.width = field(QStringLiteral("EN")).toDouble();
    item.height = field(QStringLiteral("BOY")).toDouble();
    item.fontSize = field(QStringLiteral("FONT_SIZE")).toInt();
    item.bold = field(QStringLiteral("KOYU")).toInt() == 1;
    item.italic = field(QStringLiteral("ITALIK")).toInt() == 1;
    if (const QVariant code = field(QStringLiteral("BARKOD_TURU")); !code.isNull()) {
        item.barcode = barcode::symbologyFromNumber(code.toInt());
        item.barcodeOfCard = field(QStringLiteral("BARKOD_ICERIK")).toInt() == 1;
    }
    return item;
}

FieldValues TemplateItem::fieldValues(int owningTemplateId, const QString &owningTemplateName) const
{
    FieldValues values{
        {QStringLiteral("SABLON_ID"), owningTemplateId},
        {QStringLiteral("SABLON_ADI"), text::Trim::blanksAndControls(owningTemplateName)},
        {QStringLiteral("DURUM"), durum()},
        {QStringLiteral("SOL"), left},
        {QStringLiteral("UST"), top},
        {QStringLiteral("EN"), width},
        {QStringLiteral("BOY"), height},
        {QStringLiteral("FONT_SIZE"), fontSize},
        {QStringLiteral("ALAN_ADI"), text},
        {QStringLiteral("KOYU"), bold ? 1 : 0},
        {QStringLiteral("ITALIK"), italic ? 1 : 0},
    };
    // A text item leaves the barcode columns alone (NULL), so its row is written as it always was.
    if (barcode)
        values << FieldValues{{QStringLiteral("BARKOD_TURU"), static_cast<int>(*barcode)},
                              {QStringLiteral("BARKOD_ICERIK"), barcodeOfCard ? 1 : 0}};
    return values;
}

} // namespace lorvan::labels
