/*
 * Builds the sign-up mail's body in the same shape as the feedback mail: heading, date and time,
 * hyphen rule, then one labelled line per form field.
 */
#include "core/mail/SignupMail.h"

#include "core/mail/MailLines.h"

namespace lorvan::mail {

QStringList SignupMail::bodyLines() const
{
    // Every label is nine characters before its colon, "Doğum Tar" included, so the colons line
    // up; an empty date box leaves its line ending at the colon.
    return {QStringLiteral("Lorvan 2.0 Programından Kayıt Formu"),
            QStringLiteral("Tarih    :") + dateText,
            QStringLiteral("Saat     :") + timeText,
            MailLines::rule(),
            QStringLiteral("Ad Soyad :") + adSoyad,
            QStringLiteral("Firma    :") + firma,
            QStringLiteral("Mail     :") + mail,
            QStringLiteral("Telefon  :") + telefon,
            QStringLiteral("Cep      :") + cep,
            QStringLiteral("Doğum Tar:") + dogumTarihi,
            QStringLiteral("İlçe/İl  :") + ilceIl,
            QStringLiteral("Cinsiyet :") + cinsiyet,
            QStringLiteral("Adres    :") + adres};
}

} // namespace lorvan::mail
