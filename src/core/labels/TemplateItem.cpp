/*
 * Maps ALANLAR rows to TemplateItem and back. fromFields reads each column through the lookup,
 * turning codes into kind, alignment and fit, with NULL giving the defaults. fieldValues writes
 * the base columns. styleValues writes the style columns, leaving them NULL at their defaults, and
 * hasOwnStyle decides whether they are written at all. An address block keeps its card columns in
 * ALAN_ADI joined by ';', which addressColumns splits and addressText joins.
 */
#include "core/labels/TemplateItem.h"

#include "core/labels/LabelTemplate.h"
#include "core/text/Trim.h"

#include <algorithm>

namespace lorvan::labels {

TemplateItem TemplateItem::fromFields(const FieldLookup &field)
{
    TemplateItem item;
    item.id = field(QStringLiteral("ALANLAR_ID")).toInt();
    item.templateId = field(QStringLiteral("SABLON_ID")).toInt();
    // Any non-zero DURUM reads as custom text. It may become an address block further down.
    item.kind = kindFromDurum(field(QStringLiteral("DURUM")).toInt());
    item.text = field(QStringLiteral("ALAN_ADI")).toString();
    item.left = field(QStringLiteral("SOL")).toDouble();
    item.top = field(QStringLiteral("UST")).toDouble();
    item.width = field(QStringLiteral("EN")).toDouble();
    item.height = field(QStringLiteral("BOY")).toDouble();
    item.fontSize = field(QStringLiteral("FONT_SIZE")).toInt();
    item.bold = field(QStringLiteral("KOYU")).toInt() == 1;
    item.italic = field(QStringLiteral("ITALIK")).toInt() == 1;
    item.fontFamily = field(QStringLiteral("FONT_ADI")).toString().trimmed();
    const QVariant colour = field(QStringLiteral("RENK"));
    // NULL gives -1 (black). Otherwise only the low 24 bits are kept, so a stored -1 reads as
    // 0xffffff.
    item.colour = colour.isNull() || !colour.isValid() ? -1 : (colour.toInt() & 0xffffff);
    const int align = field(QStringLiteral("YATAY_HIZA")).toInt();
    // 1 is centre and 2 is right. Anything else, NULL included, is left.
    item.align = align == 1 ? Align::Centre : align == 2 ? Align::Right : Align::Left;
    const int fit = field(QStringLiteral("SIGDIR")).toInt();
    // Only 1 to 3 map to a mode. 0, NULL and out-of-range values read as AsBefore.
    item.fit = fit >= 1 && fit <= 3 ? Fit(fit) : Fit::AsBefore;
    // A negative stored minimum is clamped to 0, meaning the default minimum.
    item.minimumFontSize = std::max(0, field(QStringLiteral("EN_KUCUK_FONT")).toInt());
    // ADRES_BLOGU counts only on a DURUM 1 row, matching how fieldValues and styleValues store an
    // address block.
    if (item.kind == Kind::CustomText && field(QStringLiteral("ADRES_BLOGU")).toInt() == 1)
        item.kind = Kind::AddressBlock;
    // BARKOD_ICERIK is read only when BARKOD_TURU is present, so a text item keeps barcodeOfCard
    // false.
    if (const QVariant code = field(QStringLiteral("BARKOD_TURU")); !code.isNull()) {
        item.barcode = barcode::symbologyFromNumber(code.toInt());
        item.barcodeOfCard = field(QStringLiteral("BARKOD_ICERIK")).toInt() == 1;
    }
    return item;
}

QStringList TemplateItem::addressColumns() const
{
    if (kind != Kind::AddressBlock)
        return {};
    QStringList columns;
    // Empty and whitespace-only parts are dropped and the rest trimmed, so "AD; ;SOYAD;" gives AD
    // and SOYAD.
    for (const QString &part : text.split(QChar(kAddressSeparator), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            columns.append(part.trimmed());
    }
    return columns;
}

QString TemplateItem::addressText(const QStringList &columns) { return columns.join(QChar(kAddressSeparator)); }

FieldValues TemplateItem::fieldValues(int owningTemplateId, const QString &owningTemplateName) const
{
    // durum() writes an address block as 1; its kind survives only through ADRES_BLOGU in
    // styleValues.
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

bool TemplateItem::hasOwnStyle() const
{
    // Any field off its default counts. An address block always does, because its ADRES_BLOGU flag
    // lives among the style columns.
    return kind == Kind::AddressBlock || !fontFamily.isEmpty() || colour >= 0 || align != Align::Left
           || fit != Fit::AsBefore || minimumFontSize > 0;
}

FieldValues TemplateItem::styleValues() const
{
    // Each code written here reads back to the same value in fromFields: align 1 or 2, fit 1 to 3,
    // colour masked to 24 bits.
    return {
        // Defaults stay NULL, so that an item without a style of its own reads back as before.
        {QStringLiteral("FONT_ADI"), fontFamily.isEmpty() ? QVariant() : QVariant(fontFamily)},
        {QStringLiteral("RENK"), colour < 0 ? QVariant() : QVariant(colour & 0xffffff)},
        {QStringLiteral("YATAY_HIZA"), align == Align::Left ? QVariant() : QVariant(int(align))},
        {QStringLiteral("SIGDIR"), fit == Fit::AsBefore ? QVariant() : QVariant(int(fit))},
        {QStringLiteral("EN_KUCUK_FONT"), minimumFontSize <= 0 ? QVariant() : QVariant(minimumFontSize)},
        {QStringLiteral("ADRES_BLOGU"), kind == Kind::AddressBlock ? QVariant(1) : QVariant()},
    };
}

} // namespace lorvan::labels
