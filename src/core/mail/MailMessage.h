#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace lorvan::mail {

// One plain-text mail as it goes over the wire: RFC 5322 headers and a UTF-8 body in
// quoted-printable, so that it passes any server (7-bit or not) and every reader shows the
// Turkish letters. Nothing else (no receipt request, no attachments).
class MailMessage {
public:
    QString from;
    QString replyTo;
    QString to;
    QString subject;
    QDateTime date;
    // The body, one entry per line; an entry holding line breaks continues on the following lines.
    QStringList bodyLines;

    // The whole message with CRLF line ends. messageId is the part before "@" of the Message-ID.
    QByteArray render(const QString &messageId) const;

    // The body text as it is sent (before the transfer encoding): lines joined with CRLF.
    QString bodyText() const;

    // Pieces, public for their own tests.
    static QByteArray dateHeader(const QDateTime &date);
    static QByteArray encodeHeaderText(const QString &text);
    static QByteArray quotedPrintable(const QByteArray &utf8Text);
};

} // namespace lorvan::mail
