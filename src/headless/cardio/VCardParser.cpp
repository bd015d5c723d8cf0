/*
 * Turns raw vCard bytes into VCard objects in two passes. contentLines first splits the bytes into
 * logical content lines, undoing folding, quoted-printable soft breaks and unindented base64
 * continuations, and refuses any line past MaxLineBytes. parse then splits each line at colonOf,
 * reads its header with parseHeader, and tracks BEGIN/END depth so that only lines directly inside
 * an outermost card become properties. Values are base64-decoded into bytes or, after optional
 * quoted-printable decoding, turned into text by decode using the CHARSET parameter. parseFile
 * adds existence and size checks and puts the path in front of every message.
 */
#include "headless/cardio/VCardParser.h"

#include "core/text/Windows1254.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace lorvan::cardio {

namespace {

// One logical content line after unfolding, with the physical line it started on, kept so messages
// can name it.
struct RawLine {
    QByteArray bytes;
    int number = 0; // first physical line, 1-based
};

// The part of a content line before its value's ":" (quotes in parameter values respected);
// -1 when the line has none.
qsizetype colonOf(const QByteArray &line)
{
    // For `NOTE;X="a:b":hi` the first colon is skipped because it lies inside quotes, so the index
    // returned is that of the colon before "hi".
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

// Only the header is searched, so a value that merely contains the word does not count. The match
// is a substring of the upper-cased header, so "ENCODING=BASE64" and a bare "base64" both match. A
// line starting with ':' has no header and gives false.
bool headerSays(const QByteArray &line, const char *word)
{
    const qsizetype colon = colonOf(line);
    return colon > 0 && line.left(colon).toUpper().contains(word);
}

// Decodes once and throws the text away, only to learn whether any byte sequence was invalid
// UTF-8. An isolated high byte makes it fail.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Either case counts, so 'b' and 'B' both give 11; -1 for anything else lets the caller leave the
// "=" alone.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "=C4=B0" into its bytes; an "=" not followed by two hex digits stays as it is.
QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        // Two more bytes must follow the "=". "=3D" gives 3*16+13 = 61 and skips both digits,
        // while "=G1", or an "=" among the last two bytes, is copied unchanged.
        if (c == '=' && i + 2 < in.size()) {
            const int high = hexValue(in.at(i + 1));
            const int low = hexValue(in.at(i + 2));
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Physical lines joined into content lines: folded lines (a leading blank), quoted-printable soft
// line breaks ("=" at the end) and 2.1 base64 blocks whose lines carry no leading blank.
Result<QList<RawLine>> contentLines(const QByteArray &content)
{
    QList<RawLine> lines;
    qsizetype pos = 0;
    int number = 0;
    // Stays true after a line whose header names BASE64, so the following unindented lines without
    // a colon are taken as more of its data; an empty line ends the block.
    bool base64Block = false;
    while (pos < content.size()) {
        qsizetype end = content.indexOf('\n', pos);
        if (end < 0)
            end = content.size();
        QByteArray line = content.mid(pos, end - pos);
        pos = end + 1;
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        // The UTF-8 byte order mark is dropped only from the first physical line; left in place,
        // it would keep that line's "BEGIN" from being recognised.
        if (number == 1 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        // Exactly one leading space or tab is removed, so "NOTE:ab" followed by " cd" gives
        // "NOTE:abcd". A continuation with no earlier line falls through and starts a line of its
        // own, blank included.
        const bool continuation = !line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t');
        if (continuation && !lines.isEmpty()) {
            lines.last().bytes += line.mid(1);
        } else if (base64Block && !lines.isEmpty() && !line.isEmpty() && colonOf(line) < 0) {
            lines.last().bytes += line;
        } else if (line.isEmpty()) {
            base64Block = false;
            continue;
        } else {
            lines.append({line, number});
            base64Block = headerSays(line, "BASE64");
        }
        // A quoted-printable value goes on after a line that ends in "=".
        while (headerSays(lines.last().bytes, "QUOTED-PRINTABLE") && lines.last().bytes.endsWith('=')
               && pos < content.size()) {
            // The next physical line is taken whole, without the continuation test, and the
            // trailing "=" is chopped before joining, so "NOTE;ENCODING=QUOTED-PRINTABLE:ab="
            // followed by "cd" becomes "…:abcd". number advances so later lines keep their
            // numbering.
            end = content.indexOf('\n', pos);
            if (end < 0)
                end = content.size();
            QByteArray next = content.mid(pos, end - pos);
            pos = end + 1;
            ++number;
            if (next.endsWith('\r'))
                next.chop(1);
            lines.last().bytes.chop(1);
            lines.last().bytes += next;
        }
        // The limit is checked on the joined line each time a physical line is added, and the
        // message names the line where the content line began; 16 MB shows as 16.
        if (lines.last().bytes.size() > VCardParser::MaxLineBytes)
            return Error{QStringLiteral("Satır %1 çok uzun (en çok %2 MB).")
                             .arg(lines.last().number)
                             .arg(VCardParser::MaxLineBytes / (1024 * 1024)),
                         {}};
    }
    return lines;
}

// Strips one pair of surrounding double quotes; a lone '"' or an unbalanced value is returned as
// it is.
QString unquote(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

// "item1.TEL;TYPE=work,voice;PREF=1" into group, name and parameters.
void parseHeader(const QByteArray &header, VCardProperty &p)
{
    // Semicolons inside quotes do not split, so a quoted parameter value may hold ';'.
    QList<QByteArray> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (header.at(i) == '"')
            quoted = !quoted;
        else if (header.at(i) == ';' && !quoted) {
            parts << header.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << header.mid(start);
    QString name = QString::fromUtf8(parts.takeFirst()).trimmed();
    // Uses the last dot, so "item1.TEL" gives group "item1" and name "TEL"; without a dot the
    // group is left as it was.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        p.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    p.name = name.toUpper();
    for (const QByteArray &raw : std::as_const(parts)) {
        const QString param = QString::fromUtf8(raw).trimmed();
        if (param.isEmpty())
            continue;
        // A parameter without "=" is the 2.1 bare form. Encodings become ENCODING so that parse's
        // ENCODING lookup finds them; every other word becomes a TYPE.
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        if (eq < 0) {
            // 2.1: "TEL;CELL;VOICE", "PHOTO;BASE64", "NOTE;QUOTED-PRINTABLE".
            const QString bare = param.toUpper();
            if (bare == QLatin1String("QUOTED-PRINTABLE") || bare == QLatin1String("BASE64")
                || bare == QLatin1String("B"))
                p.params.append({QStringLiteral("ENCODING"), bare});
            else
                p.params.append({QStringLiteral("TYPE"), bare});
            continue;
        }
        // Keys are upper-cased and values trimmed, but values other than TYPE keep their case;
        // TYPE values are upper-cased one by one, so TYPE="work,Voice" yields WORK and VOICE.
        const QString key = param.left(eq).trimmed().toUpper();
        const QString value = param.mid(eq + 1).trimmed();
        // TYPE=a,b and TYPE="a,b" both name two types.
        if (key == QLatin1String("TYPE")) {
            for (const QString &t : unquote(value).split(QLatin1Char(','), Qt::SkipEmptyParts))
                p.params.append({key, t.trimmed().toUpper()});
        } else {
            p.params.append({key, unquote(value)});
        }
    }
}

} // namespace

QString VCardParser::decode(const QByteArray &bytes, const QString &charset, bool *known)
{
    // *known starts true and turns false only when Qt has no decoder for the set either. In that
    // case the bytes are guessed the same way as for an empty charset.
    if (known)
        *known = true;
    const QString set = charset.trimmed().toUpper();
    // Valid UTF-8 wins, so plain ASCII also reads as UTF-8; anything else is taken as
    // Windows-1254.
    if (set.isEmpty())
        return isUtf8(bytes) ? QString::fromUtf8(bytes) : text::Windows1254::decode(bytes);
    if (set == QLatin1String("UTF-8") || set == QLatin1String("UTF8") || set == QLatin1String("US-ASCII"))
        return QString::fromUtf8(bytes);
    if (set == QLatin1String("WINDOWS-1254") || set == QLatin1String("CP1254") || set == QLatin1String("CP-1254"))
        return text::Windows1254::decode(bytes);
    if (set == QLatin1String("ISO-8859-9") || set == QLatin1String("ISO8859-9") || set == QLatin1String("LATIN5")) {
        // The same letters as Windows-1254 from 0xA0 up; 0x80–0x9F are control codes there.
        QString out;
        out.reserve(bytes.size());
        for (const char c : bytes) {
            // Each byte in 0x80–0x9F keeps its own code point, e.g. 0x85 gives U+0085 instead of
            // the Windows-1254 character at that position.
            const auto b = static_cast<unsigned char>(c);
            out += (b >= 0x80 && b < 0xA0) ? QChar(b) : QChar(text::Windows1254::charFor(b));
        }
        return out;
    }
    if (set == QLatin1String("ISO-8859-1") || set == QLatin1String("LATIN1"))
        return QString::fromLatin1(bytes);
    // Any other name is handed to Qt as an encoding name; isValid is false when Qt does not know
    // it.
    QStringDecoder decoder(set.toLatin1().constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    if (known)
        *known = false;
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : text::Windows1254::decode(bytes);
}

Result<QList<VCard>> VCardParser::parse(const QByteArray &content)
{
    // The size is checked before any splitting, and errors from contentLines are passed on
    // unchanged.
    if (content.size() > MaxFileBytes)
        return Error{QStringLiteral("Dosya çok büyük (en çok %1 MB).").arg(MaxFileBytes / (1024 * 1024)), {}};
    Result<QList<RawLine>> lines = contentLines(content);
    if (!lines)
        return lines.error();
    QList<VCard> cards;
    VCard *current = nullptr;
    int depth = 0; // a 2.1 AGENT may hold a whole card: its lines are not the outer card's
    for (const RawLine &line : lines.value()) {
        // A line without a colon is reported only when it lies directly inside a card; outside any
        // card, or inside a nested one, it is dropped silently.
        const qsizetype colon = colonOf(line.bytes);
        if (colon < 0) {
            if (current && depth == 1)
                current->problems << QStringLiteral("Satır %1 okunamadı: \"%2\"")
                                         .arg(line.number)
                                         .arg(QString::fromUtf8(line.bytes.left(40)));
            continue;
        }
        VCardProperty p;
        parseHeader(line.bytes.left(colon), p);
        QByteArray raw = line.bytes.mid(colon + 1);
        // BEGIN:VCARD and END:VCARD match in any case, with surrounding blanks ignored. Only the
        // outermost BEGIN opens a card; nested ones only raise depth.
        if (p.name == QLatin1String("BEGIN") && raw.trimmed().toUpper() == "VCARD") {
            if (depth++ == 0) {
                cards.append(VCard());
                // current points into cards. It is set only right after the append and is cleared
                // when the outer card ends, before any further append.
                current = &cards.last();
                current->line = line.number;
            }
            continue;
        }
        if (p.name == QLatin1String("END") && raw.trimmed().toUpper() == "VCARD") {
            // An END with no open card refuses the whole file instead of being skipped.
            if (depth == 0)
                return Error{QStringLiteral("Satır %1: başlamamış bir kartın sonu (END:VCARD).").arg(line.number), {}};
            if (--depth == 0)
                current = nullptr;
            continue;
        }
        if (!current || depth != 1)
            continue;
        // VERSION is stored on the card, not as a property.
        if (p.name == QLatin1String("VERSION")) {
            current->version = QString::fromUtf8(raw).trimmed();
            continue;
        }
        // Only the first ENCODING value counts; "B" and "BASE64" both mean binary.
        const QString encoding = p.param(QStringLiteral("ENCODING")).value(0).toUpper();
        if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
            // Blanks are removed first because joined base64 lines may still hold them; the
            // property then has no text value.
            QByteArray compact = raw;
            compact.replace(' ', QByteArray()).replace('\t', QByteArray());
            p.binary = QByteArray::fromBase64(compact);
            p.isBinary = true;
        } else {
            // Quoted-printable is undone before the charset is applied, so the charset reads the
            // decoded bytes, not the "=XX" text.
            if (encoding == QLatin1String("QUOTED-PRINTABLE"))
                raw = decodeQuotedPrintable(raw);
            bool known = true;
            p.value = decode(raw, p.param(QStringLiteral("CHARSET")).value(0), &known);
            // An unknown charset still yields a value, guessed as for no charset, and the card
            // records a problem naming the property and the set.
            if (!known)
                current->problems << QStringLiteral("%1: karakter kümesi tanınmadı (%2)")
                                         .arg(p.name, p.param(QStringLiteral("CHARSET")).value(0));
        }
        current->properties.append(std::move(p));
    }
    // A card still open at the end refuses the file, naming the line where that outermost card
    // began. cards.last() exists here because depth can only be positive after a BEGIN has
    // appended a card.
    if (depth != 0)
        return Error{QStringLiteral("Satır %1'de başlayan kartın sonu (END:VCARD) yok.").arg(cards.last().line), {}};
    // A file with text but no BEGIN:VCARD is refused as well.
    if (cards.isEmpty())
        return Error{QStringLiteral("Dosyada vCard bulunamadı."), {}};
    return cards;
}

Result<QList<VCard>> VCardParser::parseFile(const QString &path)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.exists())
        return Error{QStringLiteral("%1 bulunamadı.").arg(shown), {}};
    // The file's size is checked before reading, so an oversized file is never loaded; parse
    // checks the bytes again.
    if (file.size() > MaxFileBytes)
        return Error{QStringLiteral("%1 okunamadı: dosya çok büyük (en çok %2 MB).")
                         .arg(shown)
                         .arg(MaxFileBytes / (1024 * 1024)),
                     {}};
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1 okunamadı: %2").arg(shown, file.errorString()), {}};
    const QByteArray content = file.readAll();
    Result<QList<VCard>> cards = parse(content);
    // Parse errors get the native path in front, e.g. "C:\kisiler.vcf: Dosyada vCard bulunamadı."
    if (!cards)
        return Error{shown + QStringLiteral(": ") + cards.error().message, {}};
    return cards;
}

} // namespace lorvan::cardio
