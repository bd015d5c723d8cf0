/*
 * Reads and writes spreadsheet CSV: detect guesses encoding and separator from the raw bytes,
 * decode turns the bytes into text, parse splits the text into rows of fields with their starting
 * lines, and line and encode go back the other way for export. parse is one pass with a quote
 * state, and line quotes fields so that parse reads them back as written.
 */
#include "headless/cardio/CsvFile.h"

#include "core/text/Windows1254.h"

#include <QStringDecoder>

namespace lorvan::cardio {

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

CsvFile::Format CsvFile::detect(const QByteArray &content)
{
    Format f;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(content);
    Q_UNUSED(decoded);
    // The whole content is checked: one invalid sequence anywhere makes it Windows-1254, and plain
    // ASCII counts as UTF-8.
    f.encoding = utf8.hasError() ? Encoding::Windows1254 : Encoding::Utf8;
    int comma = 0;
    int semicolon = 0;
    int tab = 0;
    bool quoted = false;
    // Counting runs on raw bytes and stops at the first line end outside quotes, so separators
    // inside quoted fields do not count.
    for (const char c : content) {
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == '\n')
            break;
        comma += c == ',';
        semicolon += c == ';';
        tab += c == '\t';
    }
    // Tab must beat both others and comma wins ties: "Ad;Soyad,Tel" gives comma, "Ad;Soyad;Tel"
    // semicolon.
    if (tab > comma && tab > semicolon)
        f.separator = QLatin1Char('\t');
    else if (semicolon > comma)
        f.separator = QLatin1Char(';');
    else
        f.separator = QLatin1Char(',');
    return f;
}

QString CsvFile::decode(const QByteArray &content, Encoding encoding)
{
    if (encoding == Encoding::Windows1254)
        return text::Windows1254::decode(content);
    // Only UTF-8 strips the byte order mark.
    return QString::fromUtf8(content.startsWith(kBom) ? content.mid(3) : content);
}

Result<QList<CsvFile::Row>> CsvFile::parse(const QString &text, QChar separator)
{
    QList<Row> rows;
    Row row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int quoteLine = 0;
    row.line = 1;
    auto endField = [&] {
        row.fields << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        // A blank line is no card.
        if (!(row.fields.size() == 1 && row.fields.first().isEmpty()))
            rows << row;
        row = Row();
        // line has already passed the line end, so the next row starts on the following line.
        row.line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one literal quote; a single one closes quoting,
                // and characters after it join the same field, so "ab"c reads as abc.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line ends inside a quoted field stay in the text but advance the count, so later
                // rows keep their true line numbers.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field; one later in the field is kept as
        // text.
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return Error{QStringLiteral("Satır %1'de açılan tırnak kapanmamış.").arg(quoteLine), {}};
    // Text without a final line end still yields its last row.
    if (fieldStarted || !field.isEmpty() || !row.fields.isEmpty())
        endRow();
    return rows;
}

QString CsvFile::line(const QStringList &fields, QChar separator)
{
    QStringList out;
    for (const QString &f : fields) {
        const bool needsQuotes = f.contains(separator) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n'))
                                 || f.contains(QLatin1Char('\r')) || f.startsWith(QLatin1Char(' '))
                                 || f.endsWith(QLatin1Char(' '));
        if (!needsQuotes) {
            out << f;
            continue;
        }
        QString q = f;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out << QLatin1Char('"') + q + QLatin1Char('"');
    }
    return out.join(separator);
}

Result<QByteArray> CsvFile::encode(const QList<QStringList> &rows, Format format)
{
    QByteArray out;
    if (format.encoding == Encoding::Utf8)
        out += kBom;
    for (int r = 0; r < rows.size(); ++r) {
        const QString text = line(rows.at(r), format.separator) + QStringLiteral("\r\n");
        if (format.encoding == Encoding::Utf8) {
            out += text.toUtf8();
            continue;
        }
        Result<QByteArray> bytes = text::Windows1254::encode(text);
        if (!bytes) {
            // The message names the first field that cannot be encoded alone, rows and columns
            // counted from 1; if none is found, the encoder's own error is returned.
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!text::Windows1254::canEncode(rows.at(r).at(c)))
                    return Error{QStringLiteral("Satır %1, sütun %2: \"%3\" Windows-1254 ile yazılamaz.")
                                     .arg(r + 1)
                                     .arg(c + 1)
                                     .arg(rows.at(r).at(c)),
                                 {}};
            return bytes.error();
        }
        out += bytes.value();
    }
    return out;
}

QString CsvFile::encodingName(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1254");
}

QString CsvFile::separatorName(QChar separator)
{
    if (separator == QLatin1Char('\t'))
        return QStringLiteral("Sekme");
    if (separator == QLatin1Char(';'))
        return QStringLiteral("Noktalı virgül");
    return QStringLiteral("Virgül");
}

} // namespace lorvan::cardio
