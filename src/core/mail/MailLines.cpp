/*
 * Formats the date and clock lines of the mail bodies from the locale's own formats.
 */
#include "core/mail/MailLines.h"

#include <QRegularExpression>

namespace lorvan::mail {

QString MailLines::dateText(const QDateTime &moment, const QLocale &locale)
{
    return locale.toString(moment.date(), QLocale::ShortFormat);
}

QString MailLines::timeText(const QDateTime &moment, const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Each standalone run of t letters is replaced, with its surrounding blanks, by one space, so
    // "HH:mm:ss t" trims to "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return locale.toString(moment.time(), format.trimmed());
}

} // namespace lorvan::mail
