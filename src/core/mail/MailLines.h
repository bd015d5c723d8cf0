#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace lorvan::mail {

// Pieces shared by both mails' bodies.
class MailLines {
public:
    // 46 hyphens between the heading and the fields.
    static QString rule() { return QString(46, u'-'); }

    // The date in the locale's short format and the time in its long format. The long time format
    // of a locale may carry the time zone ("t"); the clock line of the mail never did.
    static QString dateText(const QDateTime &moment, const QLocale &locale = QLocale());
    static QString timeText(const QDateTime &moment, const QLocale &locale = QLocale());
};

} // namespace lorvan::mail
