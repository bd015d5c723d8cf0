#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan::cardio {

// CSV text as spreadsheets write it: fields separated by a comma, semicolon or tab, quoted with
// double quotes where they hold the separator, a quote or a line end (a quote inside doubled),
// lines ended by CRLF or LF. The encoding is UTF-8 (a byte order mark is skipped) or Windows-1254.
class CsvFile {
public:
    enum class Encoding { Utf8, Windows1254 };
    static constexpr qsizetype MaxFileBytes = 512LL * 1024 * 1024;

    struct Format {
        Encoding encoding = Encoding::Utf8;
        QChar separator = QLatin1Char(',');
    };

    // The encoding (UTF-8 when the bytes are valid UTF-8, else Windows-1254) and the separator
    // (the one of comma, semicolon and tab found most often outside quotes in the first line).
    static Format detect(const QByteArray &content);
    static QString decode(const QByteArray &content, Encoding encoding);

    // Rows of fields; each row also says the line it starts on (1-based). A quote left open at
    // the end is refused with the line where its field began.
    struct Row {
        QStringList fields;
        int line = 0;
    };
    static Result<QList<Row>> parse(const QString &text, QChar separator);

    // One line of fields (without its line end), quoted where needed.
    static QString line(const QStringList &fields, QChar separator);
    // The whole text in an encoding: UTF-8 with a byte order mark (spreadsheets need it to tell
    // UTF-8), or Windows-1254, which refuses a character it cannot hold, naming its row and column.
    static Result<QByteArray> encode(const QList<QStringList> &rows, Format format);

    static QString encodingName(Encoding encoding);
    static QString separatorName(QChar separator);
};

} // namespace lorvan::cardio
