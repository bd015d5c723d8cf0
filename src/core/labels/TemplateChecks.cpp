#include "core/labels/TemplateChecks.h"

#include "core/labels/LabelGrid.h"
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

Result<void> TemplateChecks::firstPage(const LabelTemplate &labelTemplate)
{
    if (text::Trim::blanksAndControls(labelTemplate.name).isEmpty())
        return Error{QStringLiteral("Lütfen Şablon Adını Yazınız.."), {}};
    if (!labelTemplate.fitsAcross())
        return Error{QStringLiteral("Etiket Eni ve Sayısı Sayfaya Sığmıyor"), {}};
    return success();
}

Result<void> TemplateChecks::printable(const LabelTemplate &labelTemplate)
{
    if (labelTemplate.pageWidth <= 0 || labelTemplate.pageHeight <= 0)
        return notPrintable(labelTemplate, QStringLiteral("Sayfa Eni ve Sayfa Boyu sıfırdan büyük olmalıdır."));
    if (labelTemplate.columnCount <= 0)
        return notPrintable(labelTemplate, QStringLiteral("Kolon Sayısı sıfırdan büyük olmalıdır."));
    if (labelTemplate.rowPitch() <= 0)
        return notPrintable(labelTemplate,
                            QStringLiteral("Etiket Boyu ile Dikey Ara Mesafe toplamı sıfırdan büyük olmalıdır."));
    if (LabelGrid(labelTemplate).rowsPerPage() == 0)
        return notPrintable(labelTemplate,
                            QStringLiteral("Sayfaya hiç etiket satırı sığmıyor. Sayfa Boyu, Üst ve Alt Boşluk ile "
                                           "Etiket Boyu ve Dikey Ara Mesafe değerlerini kontrol ediniz."));
    return success();
}

} // namespace lorvan::labels
