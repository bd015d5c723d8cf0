/*
 * Reads the mail and web addresses from Internet.ini, keeping a stored value only when it passes a
 * shape check and otherwise leaving the field's built-in value. A failed load is ignored, so the
 * result falls back to the built-in values.
 */
#include "core/settings/InternetSettings.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFolder.h"

#include <QUrl>

namespace lorvan::settings {

namespace {

bool isHostName(const QString &text)
{
    // Allows ASCII letters, digits, '.', '-' and ':' up to 253 characters, so
    // "mail.example.org:587" passes but a name holding a blank or a slash does not.
    if (text.isEmpty() || text.size() > 253)
        return false;
    for (QChar c : text) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u':')
            return false;
    }
    return true;
}

bool isHttpAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace

QString InternetSettings::defaultPath() { return ProgramFolder::iniFile(QStringLiteral("Internet.ini")); }

bool InternetSettings::isMailAddress(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    // Needs exactly one '@' that is neither first nor last, in at most 254 characters: "a@b"
    // passes, while "@b", "a@" and "a@b@c" do not.
    if (at <= 0 || at != text.lastIndexOf(u'@') || at == text.size() - 1 || text.size() > 254)
        return false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u <= 0x20 || u >= 0x7F || c == u'<' || c == u'>' || c == u',' || c == u';' || c == u'"' || c == u'('
            || c == u')' || c == u'\\')
            return false;
    }
    return true;
}

InternetSettings InternetSettings::read(const QString &iniPath)
{
    IniFile ini;
    (void)ini.load(iniPath);
    InternetSettings s;
    const QString mail = QStringLiteral("POSTA");
    const QString web = QStringLiteral("WEB");
    // Each value is trimmed and checked before it replaces the built-in one; a value that fails
    // the check is dropped without notice.
    auto take = [&ini](const QString &section, const char *key, QString &target, auto valid) {
        const QString value = ini.value(section, QString::fromLatin1(key)).trimmed();
        if (valid(value))
            target = value;
    };
    take(mail, "SUNUCU", s.smtpServer, isHostName);
    take(mail, "GONDEREN", s.sender, isMailAddress);
    take(mail, "YANIT", s.replyTo, isMailAddress);
    take(mail, "ALICI", s.recipient, isMailAddress);
    take(web, "SITE", s.webSite, isHttpAddress);
    take(web, "REKLAM_SUNUCUSU", s.bannerServer, isHttpAddress);
    take(web, "BILGI_POSTASI", s.infoMail, isMailAddress);
    bool ok = false;
    const int port = ini.value(mail, QStringLiteral("PORT")).trimmed().toInt(&ok);
    // The port stays 25 unless the text reads as a number from 1 to 65535.
    if (ok && port > 0 && port < 65536)
        s.smtpPort = port;
    return s;
}

} // namespace lorvan::settings
