/*
 * Turns a MailMessage into the bytes sent to the server. render writes each header followed by
 * CRLF, then a blank line, then the body. The body is built by bodyText, which splits every entry
 * at any kind of line break and joins the pieces with CRLF. It is then encoded as UTF-8 in
 * quotedPrintable. Only the subject goes through encodeHeaderText, which keeps plain printable
 * ASCII as it is and otherwise writes RFC 2047 base64 words; From, Reply-To and To are written as
 * Latin-1 as they stand.
 */
#include "core/mail/MailMessage.h"

#include <QLocale>

namespace lorvan::mail {

namespace {

// The longest encoded body line, counting the '=' of a soft break.
constexpr int kMaxEncodedLine = 76;

bool isPlainHeaderText(const QString &text)
{
    if (text.isEmpty())
        return true;
    // Blanks at either end would be lost to header folding rules: such a text is encoded.
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7E)
            return false;
    }
    // A text holding "=?" could be read as the start of an encoded word, so it is encoded as well.
    return !text.contains(QLatin1String("=?"));
}

QString domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    // The part after the last '@'; with no '@' the Message-ID falls back to localhost.
    return at < 0 ? QStringLiteral("localhost") : address.mid(at + 1);
}

} // namespace

QByteArray MailMessage::dateHeader(const QDateTime &date)
{
    // RFC 5322 wants English day and month names whatever the user's language.
    const QLocale c = QLocale::c();
    // The offset in whole minutes, e.g. UTC+3 gives 180 and "+0300", and 330 minutes behind UTC
    // gives -330 and "-0530".
    const int offset = date.offsetFromUtc() / 60;
    const int absolute = offset < 0 ? -offset : offset;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QLatin1Char(offset < 0 ? '-' : '+'))
                             .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                             .arg(absolute % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(date, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray MailMessage::encodeHeaderText(const QString &text)
{
    if (isPlainHeaderText(text))
        return text.toLatin1();
    // RFC 2047 encoded words of at most 75 characters, never splitting a character's bytes.
    static const QByteArray prefix = "=?UTF-8?B?";
    static const QByteArray suffix = "?=";
    // base64 of 42 bytes is 56 characters, 68 with prefix and suffix: with "Subject: " in front the
    // line stays within 78.
    constexpr int kMaxRawBytes = 42;
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole, so no word ends between its two halves; a high
        // surrogate in the last position is taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // A character that would push the chunk past 42 bytes starts a new word. With two-byte
        // Turkish letters, 21 fill a chunk and the 22nd opens the next one.
        if (chunk.size() + bytes.size() > kMaxRawBytes) {
            words << prefix + chunk.toBase64() + suffix;
            chunk.clear();
        }
        chunk += bytes;
        i += length;
    }
    if (!chunk.isEmpty())
        words << prefix + chunk.toBase64() + suffix;
    // CRLF followed by a space continues a folded header, so each word sits on its own line.
    return words.join("\r\n ");
}

QByteArray MailMessage::quotedPrintable(const QByteArray &utf8Text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // Each piece is one line; a CR left before the split LF is dropped, so both LF and CRLF input
    // come out as CRLF.
    const QList<QByteArray> lines = utf8Text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        if (line.endsWith('\r'))
            line.chop(1);
        QByteArray encoded;
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line.at(i));
            const bool last = i == line.size() - 1;
            QByteArray piece;
            // Printable ASCII other than '=' passes through, and so do space and tab except in
            // last position, because a trailing blank may be stripped in transit. Everything else
            // becomes =XX, e.g. '=' becomes =3D.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray{"="} + hex[c >> 4] + hex[c & 15];
            // A soft line break keeps encoded lines within 76 characters.
            if (column + piece.size() > kMaxEncodedLine - 1) {
                encoded += "=\r\n";
                column = 0;
            }
            encoded += piece;
            column += int(piece.size());
        }
        out += encoded;
        // Lines are joined, not terminated: a text ending in a newline ends with one CRLF, and
        // render adds the final CRLF itself.
        if (n + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QString MailMessage::bodyText() const
{
    QStringList lines;
    for (const QString &entry : bodyLines) {
        QString text = entry;
        // CRLF is handled before a lone CR, so a CRLF never turns into two line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        lines << text.split(u'\n');
    }
    return lines.join(QLatin1String("\r\n"));
}

QByteArray MailMessage::render(const QString &messageId) const
{
    QByteArray out;
    auto header = [&out](const char *name, const QByteArray &value) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    };
    header("Date", dateHeader(date));
    header("From", from.toLatin1());
    header("Reply-To", replyTo.toLatin1());
    header("To", to.toLatin1());
    header("Subject", encodeHeaderText(subject));
    header("Message-ID", "<" + messageId.toLatin1() + "@" + domainOf(from).toLatin1() + ">");
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", "quoted-printable");
    out += "\r\n";
    out += quotedPrintable(bodyText().toUtf8());
    out += "\r\n";
    return out;
}

} // namespace lorvan::mail
