/*
 * Validates templates with the Turkish messages the user sees. firstPage requires a name and one
 * row fitting across. printable checks, in order, paper size, column count, row pitch and at least
 * one row per page. Each later check may rely on the ones before it. notPrintable prefixes the
 * trimmed template name.
 */
#include "core/labels/TemplateChecks.h"

#include "core/labels/LabelGrid.h"
#include "core/labels/Units.h"
#include "core/text/Trim.h"

namespace lorvan::labels {

namespace {

Error notPrintable(const LabelTemplate &labelTemplate, const QString &reason)
{
    return Error{QStringLiteral("\"%1\" şablonu ile etiket basılamaz: %2")
                     .arg(text::Trim::blanksAndControls(labelTemplate.name), reason),
                 {}};
}

} // namespace

// Units::hundredthsText prints with a decimal comma, so an overrun of 250 reads "2,5 mm".
QString TemplateChecks::doesNotFitMessage(qint64 overrunHundredths)
{
    return QStringLiteral("Etiket Eni ve Sayısı Sayfaya Sığmıyor (bir sıra etiket %1 mm fazla geliyor)")
        .arg(Units::hundredthsText(overrunHundredths));
}

Result<void> TemplateChecks::firstPage(const LabelTemplate &labelTemplate)
{
    // A name of only blanks or control characters counts as missing.
    if (text::Trim::blanksAndControls(labelTemplate.name).isEmpty())
        return Error{QStringLiteral("Lütfen Şablon Adını Yazınız.."), {}};
    // An overrun of zero or less means the row fits; exact equality passes.
    if (const qint64 overrun = labelTemplate.acrossOverrun(); overrun > 0)
        return Error{doesNotFitMessage(overrun), {}};
    return success();
}

Result<void> TemplateChecks::printable(const LabelTemplate &labelTemplate)
{
    const ExactSheet sheet = labelTemplate.sheet();
    if (sheet.pageWidth <= 0 || sheet.pageHeight <= 0)
        return notPrintable(labelTemplate, QStringLiteral("Sayfa Eni ve Sayfa Boyu sıfırdan büyük olmalıdır."));
    if (labelTemplate.columnCount <= 0)
        return notPrintable(labelTemplate, QStringLiteral("Kolon Sayısı sıfırdan büyük olmalıdır."));
    // The label grid is built only after page, columns and row pitch are known to be positive.
    if (labelTemplate.rowPitch() <= 0)
        return notPrintable(labelTemplate,
                            QStringLiteral("Etiket Boyu ile Dikey Ara Mesafe toplamı sıfırdan büyük olmalıdır."));
    // A sheet holding no row is refused here rather than left to the print layout.
    if (LabelGrid(labelTemplate).rowsPerPage() == 0)
        return notPrintable(labelTemplate,
                            QStringLiteral("Sayfaya hiç etiket satırı sığmıyor. Sayfa Boyu, Üst ve Alt Boşluk ile "
                                           "Etiket Boyu ve Dikey Ara Mesafe değerlerini kontrol ediniz."));
    return success();
}

} // namespace lorvan::labels
