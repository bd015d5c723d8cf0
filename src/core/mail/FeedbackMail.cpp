/*
 * Builds the feedback mail's body: a heading, the date and time, a hyphen rule from MailLines,
 * then one labelled line per form field.
 */
#include "core/mail/FeedbackMail.h"

#include "core/mail/MailLines.h"

namespace lorvan::mail {

QStringList FeedbackMail::bodyLines() const
{
    // Every label is nine characters before its colon, so the colons line up; each value follows
    // its colon with no space.
    return {QStringLiteral("Lorvan 2.0 Programından İletilen Yorum."),
            QStringLiteral("Tarih    :") + dateText,
            QStringLiteral("Saat     :") + timeText,
            MailLines::rule(),
            QStringLiteral("Konu     :") + konu,
            QStringLiteral("Ad Soyad :") + adSoyad,
            QStringLiteral("Firma    :") + firma,
            QStringLiteral("Mail     :") + mail,
            QStringLiteral("Telefon  :") + telefon,
            QStringLiteral("Yorumu   :") + yorum};
}

} // namespace lorvan::mail
