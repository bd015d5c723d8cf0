#pragma once

#include "core/Result.h"
#include "headless/cardio/VCard.h"

#include <QByteArray>
#include <QList>

namespace lorvan::cardio {

// Reads vCard files as phones and mail programs write them: versions 2.1, 3.0 and 4.0, folded
// lines, quoted-printable values with soft line breaks, 2.1's base64 blocks, and the character
// sets of old phones (CHARSET=UTF-8, WINDOWS-1254, ISO-8859-9, ISO-8859-1; a value without one is
// UTF-8 when it is valid UTF-8 and Windows-1254 otherwise). Line ends may be CRLF or LF.
class VCardParser {
public:
    static constexpr qsizetype MaxFileBytes = 512LL * 1024 * 1024;
    static constexpr qsizetype MaxLineBytes = 16LL * 1024 * 1024;

    // The cards of a file's content. A broken file (no card, a card without its END, a line past
    // the limit) is refused as a whole with a Turkish message naming the line.
    static Result<QList<VCard>> parse(const QByteArray &content);
    static Result<QList<VCard>> parseFile(const QString &path);

    // Text of bytes in a vCard character set; false in *known when the set is not one we read.
    static QString decode(const QByteArray &bytes, const QString &charset, bool *known = nullptr);
};

} // namespace lorvan::cardio
