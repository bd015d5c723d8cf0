#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace lorvan::text {

// The Turkish Windows code page, the one every text of the database is stored in.
// Encoding is strict: a character the code page cannot hold is refused, never turned into "?".
class Windows1254 {
public:
    static QString decode(const char *bytes, qsizetype length);
    static QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

    // Refuses the text with a Turkish message that names the first character it cannot hold.
    static Result<QByteArray> encode(const QString &text);

    // True when every character of the text has a byte in the code page.
    static bool canEncode(const QString &text);

    // The byte of one character, or -1 when the code page has none.
    static int byteFor(char32_t codePoint);
    static char16_t charFor(unsigned char byte);
};

} // namespace lorvan::text
