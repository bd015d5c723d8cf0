#pragma once

#include <QString>

namespace lorvan::settings {

// Internet.ini: where the feedback and sign-up mails go and where the banners and the web site are.
//   [POSTA]  SUNUCU  PORT  GONDEREN  YANIT  ALICI
//   [WEB]    SITE  REKLAM_SUNUCUSU  BILGI_POSTASI
// The shipped values are placeholders under ".invalid", a name that never reaches a real host.
// A missing file, key or a value that makes no sense gives the placeholder (the port: 25).
// The values are never shown or logged.
class InternetSettings {
public:
    QString smtpServer = QStringLiteral("smtp.velmor.invalid");
    int smtpPort = 25;
    QString sender = QStringLiteral("lorvan@velmor.invalid");
    QString replyTo = QStringLiteral("lorvan@velmor.invalid");
    QString recipient = QStringLiteral("yorum@velmor.invalid");
    QString webSite = QStringLiteral("http://www.velmor.invalid/");
    QString bannerServer = QStringLiteral("http://www.velmor.invalid");
    QString infoMail = QStringLiteral("bilgi@velmor.invalid");

    // <program>/IniFile/Internet.ini
    static QString defaultPath();
    static InternetSettings read(const QString &iniPath);

    // A bare mail address: something@host, printable ASCII, no blanks or brackets (nothing that
    // could end a header line or add a recipient).
    static bool isMailAddress(const QString &text);
};

} // namespace lorvan::settings
